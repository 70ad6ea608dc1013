// Talks of the demo world, read from build/data.zip: Mira's main topic as
// her quest advances, her long tale in three pages, the small talk chosen
// at random, and the actions of her topics.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/flag.h"
#include "game/npc_record.h"
#include "game/quest.h"
#include "gfx/render_frame.h"
#include "gfx/vt_palm_surface.h"
#include "host/png_writer.h"
#include "tests/screens/talk_fixture.h"

namespace {

// Each test enters the "Talking" state with the address of Mira's record, sends keys and ticks,
// and reads the topic, page, phase and answers back through Talk(). Quest progress lives in the
// world's flags, so a test can write a flag to start at a later stage, or let a topic's actions
// set it and then read it. Opening() enters and leaves a whole talk, while ChooseAnswer() works
// only inside one whose answers are showing.
constexpr uint32_t kMira = 0x2010;
constexpr uint32_t kKeyAsked = 0x1302, kKeyReturned = 0x1303, kWellShown = 0x1305;

class DemoTalkTest : public TalkGameTest {
 protected:
  void SetUp() override {
    TalkGameTest::SetUp();
    // A failure here returns from SetUp, and GoogleTest then skips the test body, so the null
    // mira_ is not used.
    ASSERT_EQ(world_->LoadStory("Story"), 1);
    MakeGame();
    AddState("Menu");
    AddState("Walking");
    AddState("Item");
    Start();
    game_->SwitchState("Walking", 0);
    mira_ = world_->GetNpc(kMira);
  }
  // The reply is copied into a string before the switch back to "Walking", so the result does not
  // depend on the topic outliving the talk. With no current topic the result is empty, which fails
  // every prefix check made on it.
  std::string Opening() {
    game_->SwitchState("Talking", intptr_t(mira_));
    const std::string reply = Talk()->CurrentTopic() != nullptr ? Talk()->CurrentTopic()->reply : "";
    game_->SwitchState("Walking", 0);
    return reply;
  }
  // The answers must be showing already. Key 3 is pressed until the selection reaches the index of
  // the name; a name that is not in the menu sends no key and records a failure, and the test goes
  // on.
  void ChooseAnswer(const char* name) {
    const TopicList* menu = Talk()->AnswerMenu();
    for (int i = 0; i < menu->Count(); ++i) {
      if (strcmp(menu->At(i)->name, name) != 0) continue;
      while (Talk()->Selection() != i) {
        Key(3);
        Ticks(10);
      }
      Key(8);
      return;
    }
    ADD_FAILURE() << "no answer " << name;
  }

  NpcRecord* mira_ = nullptr;
};

TEST_F(DemoTalkTest, MirasMainTopicFollowsHerQuest) {
  ASSERT_NE(mira_, nullptr);
  // rfind with position 0 looks only at the start of the text, so a result of 0 means the reply
  // begins with these words.
  EXPECT_EQ(Opening().rfind("Oh, hello there", 0), 0u);
  world_->GetFlag(kKeyAsked)->nValue = 1;
  EXPECT_EQ(Opening().rfind("Any luck", 0), 0u);
  // The first flag is still 1 here, so this also shows that the later stage wins when both are
  // set.
  world_->GetFlag(kKeyReturned)->nValue = 1;
  EXPECT_EQ(Opening().rfind("Thank you again", 0), 0u);
}

TEST_F(DemoTalkTest, TheTaleTakesThreePagesThenTheAnswersOfferKeySmallTalkErrandAndBye) {
  game_->SwitchState("Talking", intptr_t(mira_));
  int pages = 1;
  // An offset of -1 marks the last page. Two turns from page 1 give the count of 3, and the next
  // key 6 opens the answers instead of turning a page.
  while (Talk()->TextOffset() != -1) {
    EXPECT_EQ(Talk()->Page()->h, 70) << "page " << pages;
    Key(6);
    ++pages;
  }
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(Talk()->Page()->h, 10);
  Key(6);
  ASSERT_EQ(Talk()->Phase(), 1);
  EXPECT_EQ(AnswerNames(), (std::vector<std::string>{"Bye", "Errand", "Key", "Weather"}));
}

TEST_F(DemoTalkTest, TheKeyTopicNotesTheQuestAndSetsItsDoneFlag) {
  game_->SwitchState("Talking", intptr_t(mira_));
  // Two keys turn the pages of the tale and the third opens the answers.
  for (int i = 0; i < 3; ++i) Key(6);
  ChooseAnswer("Key");
  // This key ends the reply and starts phase 2, in which the topic's actions run on the ticks; the
  // flag is set only by them, not by the key.
  Key(6);
  ASSERT_EQ(Talk()->Phase(), 2);
  Ticks(3);
  EXPECT_EQ(world_->GetFlag(kKeyAsked)->nValue, 1u);
  ASSERT_EQ(Talk()->Phase(), 1);
  EXPECT_STREQ(Talk()->AnswerMenu()->At(1)->name, "Where") << "answers two levels deep";
  ChooseAnswer("Where");
  Key(6);
  EXPECT_EQ(Talk()->AnswerMenu()->Count(), 1);
  game_->SwitchState("Walking", 0);
  // The flag set by the talk itself leads to the same opening as the flag written by hand in the
  // first test.
  EXPECT_EQ(Opening().rfind("Any luck", 0), 0u);
}

TEST_F(DemoTalkTest, TheWalkToTheWellAndBackKeepsTheTalkAndItsDoneFlagOfTwoKeepsTheTopic) {
  world_->GetFlag(kKeyAsked)->nValue = 1;
  game_->SwitchState("Talking", intptr_t(mira_));
  // With the key already asked for, the opening fits one page, so a single key reaches the
  // answers.
  Key(6);
  ChooseAnswer("Well");
  Key(6);
  for (int walk = 0; walk < 2; ++walk) {
    Ticks(1);
    ASSERT_STREQ(game_->CurrentState()->Name(), "Walking") << walk;
    EXPECT_EQ(Talk()->TalkLayer()->visible, 0u);
    // Argument 0 resumes the waiting talk where its actions stopped, where a record's address
    // would begin a new one. The next tick then starts the second walk.
    game_->SwitchState("Talking", 0);  // the walk is done
  }
  Ticks(2);
  EXPECT_EQ(world_->GetFlag(kWellShown)->nValue, 2u);
  ASSERT_EQ(Talk()->Phase(), 1);
  EXPECT_EQ(AnswerNames(), (std::vector<std::string>{"Bye", "Letter"}));
}

TEST_F(DemoTalkTest, TheLetterIsABookPageThenTheAnswersFollow) {
  world_->GetFlag(kKeyAsked)->nValue = 1;
  game_->SwitchState("Talking", intptr_t(mira_));
  Key(6);
  ChooseAnswer("Letter");
  Key(6);
  Ticks(1);
  ASSERT_STREQ(game_->CurrentState()->Name(), "Story");
  StoryState* story = static_cast<StoryState*>(game_->CurrentState());
  EXPECT_EQ(story->Kind(), 1);
  while (!story->Closing()) Key(6);
  // The limit of 40 ends the loop if the fade never finishes, and the state check stops ticking
  // the story once it has been left.
  for (int i = 0; i < 40 && game_->CurrentState() == story; ++i) story->FrameTick();
  ASSERT_STREQ(game_->CurrentState()->Name(), "Talking");
  Ticks(1);
  ASSERT_EQ(Talk()->Phase(), 1);
  EXPECT_STREQ(Talk()->AnswerMenu()->At(0)->name, "Bye");
}

TEST_F(DemoTalkTest, TheSmallTalkLineShowsEitherTextOfItsSubKey) {
  std::set<std::string> replies;
  // The set keeps only different replies, so the loop ends as soon as both texts were seen. If
  // both are equally likely, twenty draws miss one of them about once in 524288 runs.
  for (int i = 0; i < 20 && replies.size() < 2; ++i) {
    TopicList* menu = BuildTopicMenu(mira_, world_, "[chat]");
    ASSERT_EQ(menu->Count(), 1);
    replies.insert(menu->At(0)->topics[0]->reply);
    // The caller owns the menu; the reply is already copied into the set.
    delete menu;
  }
  EXPECT_EQ(replies.size(), 2u);
}

// The pictures are written under the build folder for a look; the check is
// that the bubble and each text cover their part of the screen.
TEST_F(DemoTalkTest, TheBubbleAndEveryKindOfTextAreDrawn) {
  auto shot = [&](const std::string& name) {
    RenderWholeFrame();
    const uint16_t* pixels = surface_->GetBackBuffer();
    const int32_t w = surface_->Width(), h = surface_->Height();
    EXPECT_TRUE(host::WritePng565(std::string(VARNOLT_BINARY_DIR) + "/talk_" + name + ".png", pixels, uint32_t(w),
                                  uint32_t(h), uint32_t(w)));
    // A copy is returned because the next frame is drawn over the same back buffer.
    return std::vector<uint16_t>(pixels, pixels + w * h);
  };
  for (int i = 0; i < 40; ++i) game_->FrameTick();
  const std::vector<uint16_t> walk = shot("walk");
  game_->SwitchState("Talking", intptr_t(mira_));
  Ticks(40);
  EXPECT_NE(shot("bubble"), walk);
  game_->SwitchState("Walking", 0);
  for (const char* text : {"#BA book page.", "#TA thought.", "A narration.", "#SA sign.", "#CA SCREEN", "#MThe intro."}) {
    game_->SwitchState("Story", intptr_t(text));
    for (int i = 0; i < 40; ++i) game_->CurrentState()->FrameTick();
    // The letter after '#' keeps the file names apart, as in "story_B"; the narration has no mark
    // and takes 'N'.
    const std::vector<uint16_t> picture = shot(std::string("story_") + (text[0] == '#' ? text[1] : 'N'));
    EXPECT_NE(picture, walk) << text;
    // One changed pixel anywhere would satisfy the comparison above, so the middle pixel is
    // checked too. On a surface of 320 by 240 its index is 120 * 320 + 160 = 38560.
    const int32_t centre = (surface_->Height() / 2) * surface_->Width() + surface_->Width() / 2;
    EXPECT_NE(picture[size_t(centre)], walk[size_t(centre)]) << text << ": the background covers the centre";
    game_->SwitchState("Walking", 0);
  }
}

}  // namespace
