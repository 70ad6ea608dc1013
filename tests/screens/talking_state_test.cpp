// The "Talking" state over the demo archive: the bubble's placement, the
// pages of a reply, the topic's actions on the queue, the answers under
// the gliding highlight, suspending and resuming, and the mends of the
// dialogue left half-open.
#include "screens/talking_state.h"

#include <gtest/gtest.h>

#include "game/flag.h"
#include "game/game.h"
#include "gfx/sprite_ref_list.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/npc.h"
#include "tests/screens/talk_fixture.h"

namespace {

// The bubble rests in the middle of the screen, at (320 - 224) / 2 = 48 or (480 - 224) / 2 = 128,
// and leaves that place when the person stands close to a side. The half is chosen by sy against
// vh / 2, so on a screen 320 high 159 is still upper and 160 is already lower.
TEST(PlaceBubble, UpperOrLowerHalfNearEitherEdgeOnBothWidths) {
  struct Case {
    int32_t sx, sy, vw, vh;
    // The expected layerY is 44 less than the limits named beside the rows: 43 appears as -1, and
    // 320 - 160 + 35 = 195 appears as 151. tailX is the person's distance from the layer's left
    // edge plus 10, as in 260 - 86 + 10 = 184, so the clamps at 25 and 199 read 35 and 209.
    BubblePlacement at;
  } cases[] = {
      // centred, upper half: below the person, tail up
      {160, 100, 320, 320, {48, 106, 122, 7, false}},
      // upper half, the bottom limit VH - H + 35
      {160, 159, 320, 320, {48, 151, 122, 7, false}},
      // lower half: above the person, at least 43
      {160, 160, 320, 320, {48, -1, 122, 133, true}},
      {160, 300, 320, 320, {48, 121, 122, 133, true}},
      // near the left edge: at least 10; the tail clamped at 25
      {5, 100, 320, 320, {10, 106, 35, 7, false}},
      {40, 100, 320, 320, {15, 106, 35, 7, false}},
      // near the right edge: VW - W - 10 at most; the tail clamped at W - 25
      {310, 300, 320, 320, {86, 121, 209, 133, true}},
      {260, 100, 320, 320, {86, 106, 184, 7, false}},
      // 480 wide
      {240, 100, 480, 320, {128, 106, 122, 7, false}},
      {20, 250, 480, 320, {10, 71, 35, 133, true}},
      {470, 250, 480, 320, {246, 71, 209, 133, true}},
      // 320 x 480: the lower half starts at 240
      {160, 239, 320, 480, {48, 245, 122, 7, false}},
      {160, 0, 320, 480, {48, 6, 122, 7, false}},
  };
  for (const Case& c : cases) {
    // The expected numbers hold for a bubble of 224 by 160; another size moves the resting place
    // and the right-hand clamp.
    const BubblePlacement at = PlaceBubble(c.sx, c.sy, c.vw, c.vh, 224, 160);
    EXPECT_EQ(at.layerX, c.at.layerX) << c.sx << "," << c.sy << " on " << c.vw << "x" << c.vh;
    EXPECT_EQ(at.layerY, c.at.layerY) << c.sx << "," << c.sy << " on " << c.vw << "x" << c.vh;
    EXPECT_EQ(at.tailX, c.at.tailX) << c.sx << "," << c.sy << " on " << c.vw << "x" << c.vh;
    EXPECT_EQ(at.tailY, c.at.tailY) << c.sx << "," << c.sy;
    EXPECT_EQ(at.lower, c.at.lower) << c.sx << "," << c.sy;
  }
}

// Facings go in steps of ten: 0 left, 10 up, 20 right, 30 down, with y growing downwards. A cell
// is 32 pixels, so facing 20 takes x from 100 to 132 and leaves y alone.
TEST(PointAhead, OneCellAlongTheFacing) {
  struct Case {
    int32_t facing, x, y;
  } cases[] = {{0, 68, 100}, {10, 100, 68}, {20, 132, 100}, {30, 100, 132}};
  for (const Case& c : cases) {
    int32_t x = 0, y = 0;
    PointAhead(100, 100, c.facing, &x, &y);
    EXPECT_EQ(x, c.x) << c.facing;
    EXPECT_EQ(y, c.y) << c.facing;
  }
}

class TalkingTest : public TalkTest {};

// Phase 0 shows the reply and phase 2 works through the queued actions. The actions must stay off
// the queue until the last page is dismissed, or they would run while the person is still
// speaking. Keys 6 and 8 both turn the page.
TEST_F(TalkingTest, AFifteenLineReplyPagesSevenSevenOneThenQueuesItsActions) {
  Flag* done = AddFlag(0x601, 0);
  Flag* told = AddFlag(0x602, 0);
  const std::string reply = Lines(15);
  // Action 770 writes its second number into the flag named by its first, here 5 into 0x602. 0x601
  // is the topic's own done flag, which goes to 1 as the talk starts and needs no action.
  NpcRecord* ada = AddPerson(0x2100, {{"[main]:Hello", 0x601, 0, reply.c_str(), nullptr, nullptr,
                                       {{770, 0x602, 5}}}});
  StartTalk(ada);
  ASSERT_STREQ(Current(), "Talking");
  EXPECT_EQ(done->nValue, 1u) << "the main topic's done flag is set";
  EXPECT_EQ(Talk()->Phase(), 0);
  EXPECT_EQ(PageLines(Talk()->Page()), 7);
  Key(6);
  EXPECT_EQ(PageLines(Talk()->Page()), 7);
  Key(8);
  EXPECT_EQ(PageLines(Talk()->Page()), 1);
  // An offset of -1 means no text is left after this page, so the next key leaves the reply
  // instead of paging.
  EXPECT_EQ(Talk()->TextOffset(), -1);
  EXPECT_EQ(game_->PeekAction(), nullptr);
  Key(6);
  EXPECT_EQ(Talk()->Phase(), 2);
  ASSERT_NE(game_->PeekAction(), nullptr);
  // One tick performs the action; noticing that the queue is empty takes another.
  Ticks(1);
  EXPECT_EQ(told->nValue, 5u);
  // the queue is empty and the topic has no answers: the talk fades out
  Ticks(1);
  EXPECT_TRUE(Talk()->Closing());
  // Closing starts a fade, not the change of state itself. Once the fade is over the state is
  // Walking and both getters give null, not pointers to freed objects.
  Ticks(40);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(Talk()->TalkLayer(), nullptr);
  EXPECT_EQ(Talk()->Highlight(), nullptr);
}

// At screen x 40 the person is left of the resting place 48, so the tail is clamped at 25 and the
// layer moves to 40 - 25 = 15. 240 is in the lower half, which puts the layer 179 above it, at 61.
TEST_F(TalkingTest, TheBubbleFadesInAndPointsAtTheLivePersonOrAheadOfTheHero) {
  NpcRecord* ada = AddPerson(0x2100, {{"[main]:Hello"}});
  Npc* live = new Npc(world_, ada);
  live->PosX = 200, live->PosY = 400;  // screen 40, 240: lower half
  world_->LiveNpcs().Add(live);
  StartTalk(ada);
  Layer* layer = Talk()->TalkLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->x, 15);
  EXPECT_EQ(layer->y, 61);
  EXPECT_EQ(layer->Alpha(), 0u);
  EXPECT_EQ(Talk()->Bubble()->alpha, 0);
  // The layer, the page and the speaker's portrait share one fade and stand at 32 together, while
  // the bubble's own picture is at 25. The hero's face stays at 0 because it is not his turn.
  Ticks(32);
  EXPECT_EQ(layer->Alpha(), 32u);
  EXPECT_EQ(Talk()->Bubble()->alpha, 25);
  EXPECT_EQ(Talk()->Page()->alpha, 32);
  EXPECT_EQ(Talk()->PortraitGroup()->At(0)->sprite->alpha, 32) << "the person speaks";
  EXPECT_EQ(Talk()->HeroFace()->alpha, 0);
  game_->SwitchState("Walking", 0);

  // without the live person: one cell left of the hero (288 - 32 - 160 = 96, 128)
  world_->LiveNpcs().RemoveAt(0);
  // Facing 0 puts the fallback point to the hero's left. From 96 the tail can reach without moving
  // the bubble off its resting place 48, and 128 is in the upper half, so the layer is at 128 + 6
  // = 134.
  HeroOf()->DrawDir = 0;
  StartTalk(ada);
  EXPECT_EQ(Talk()->TalkLayer()->x, 48);
  EXPECT_EQ(Talk()->TalkLayer()->y, 134);
}

class AnswersTest : public TalkTest {
 protected:
  // Leaves the talk in phase 1, with the answers up. The follow-up contexts name topics by their
  // keys; Bye has no follow-up of its own, and Job's done flag starts at 0 so that Job is offered.
  void SetUp() override {
    TalkTest::SetUp();
    AddFlag(0x610, 0);
    ada_ = AddPerson(0x2100, {{"[main]:Hello", 0, 0, "Hi.", nullptr, "Job,Bye,Weather"},
                              {"Job", 0x610, 0, "Find my key.", "Any work?", "Job,Bye,Weather", {{770, 0x610, 2}}},
                              {"Weather", 0, 0, "Rain.", "Nice day.", "Job,Bye"},
                              {"Bye", 0, 0, "Farewell.", "Goodbye."}});
    StartTalk(ada_);
    Key(6);  // the reply's only page: no actions, the answers
  }
  // AnswerTop counts from the top of the layer, while the highlight and the pen work in screen
  // coordinates, so the layer's y is added.
  int32_t LineY(int i) { return Talk()->TalkLayer()->y + Talk()->AnswerTop(i); }

  NpcRecord* ada_ = nullptr;
};

// The lines are sorted by topic name, not by the text shown: by text, "Any work?" would stand
// above "Goodbye.", yet Bye comes first and Job second.
TEST_F(AnswersTest, AnswersAreSortedAndTheHighlightGlidesOnlyWhenArrived) {
  ASSERT_EQ(Talk()->Phase(), 1);
  ASSERT_EQ(Talk()->AnswerLines(), 3);
  EXPECT_STREQ(Talk()->AnswerMenu()->At(0)->name, "Bye");
  EXPECT_STREQ(Talk()->AnswerMenu()->At(2)->name, "Weather");
  EXPECT_EQ(Talk()->AnswerTop(0), 65);
  EXPECT_EQ(Talk()->AnswerTop(1), 80);
  EXPECT_STREQ(Current(), "Talking");
  // This pointer is used again after the choice, so the highlight must outlive the answers: it
  // shrinks to width 0 and is not deleted while the talk goes on.
  const ScreenTint* h = Talk()->Highlight();
  EXPECT_EQ(h->y, LineY(0));
  EXPECT_EQ(h->w, 204);
  EXPECT_EQ(h->h, 14);
  Key(3);
  EXPECT_EQ(Talk()->Selection(), 1);
  Key(3);  // gliding: ignored
  EXPECT_EQ(Talk()->Selection(), 1);
  Ticks(8);  // 15 pixels, two a tick
  EXPECT_TRUE(Talk()->HighlightArrived());
  Key(3);
  Key(2);
  EXPECT_EQ(Talk()->Selection(), 2) << "key 2 waits for the glide too";
  Ticks(8);
  Key(3);
  EXPECT_EQ(Talk()->Selection(), 2) << "the last line stays the last";
  Key(8);  // "Nice day." chosen
  EXPECT_EQ(Talk()->Phase(), 0);
  EXPECT_STREQ(Talk()->CurrentTopic()->reply, "Rain.");
  EXPECT_EQ(Talk()->AnswerLines(), 0);
  EXPECT_EQ(h->w, 0);
  Key(6);
  EXPECT_EQ(Talk()->AnswerLines(), 2) << "Weather's follow-up";
}

TEST_F(AnswersTest, ATapPicksALineThenChoosesItInsideTheHighlight) {
  Pen(100, LineY(1) + 5);
  EXPECT_EQ(Talk()->Selection(), 1);
  EXPECT_EQ(Talk()->Phase(), 1);
  Pen(100, LineY(1) + 1);  // on the line's top edge: no line
  EXPECT_EQ(Talk()->Selection(), 1);
  Ticks(8);
  const ScreenTint* h = Talk()->Highlight();
  Pen(h->x, h->y);  // the box's corner counts
  EXPECT_STREQ(Talk()->CurrentTopic()->reply, "Find my key.");
  EXPECT_EQ(world_->GetFlag(0x610)->nValue, 0u) << "an answer's done flag is not changed";
  Key(6);
  EXPECT_EQ(Talk()->Phase(), 2);
  // The first tick runs Job's action, which writes 2 into the flag, and the second finds the queue
  // empty and puts up the follow-up's answers.
  Ticks(2);
  EXPECT_EQ(world_->GetFlag(0x610)->nValue, 2u);
  EXPECT_EQ(Talk()->Phase(), 1);
  EXPECT_EQ(Talk()->AnswerLines(), 3) << "a done flag of 2 is still offered";
}

class SuspendTest : public TalkTest {
 protected:
  // Without a followUp the main topic has no answers, so the talk closes once its actions are
  // done. With "Bye" it goes on to phase 1.
  NpcRecord* Person(std::vector<ActionLine> actions, const char* followUp = nullptr) {
    return AddPerson(0x2100, {{"[main]:Hello", 0, 0, "Hi.", nullptr, followUp, actions},
                              {"Bye", 0, 0, "Farewell.", "Goodbye."}});
  }
  // An ASSERT needs a function returning void, and its failure leaves this helper but not the test
  // that called it.
  void ToActions(NpcRecord* person) {
    StartTalk(person);
    Key(6);
    ASSERT_EQ(Talk()->Phase(), 2);
  }
};

// The first action opens the story and the second must wait in the queue until the talk is back.
// If suspending dropped the queue, flag 0x620 would stay 0.
TEST_F(SuspendTest, AStoryTextSuspendsTheTalkAndClosesBackIntoIt) {
  AddFlag(0x620, 0);
  ToActions(Person({{513, 0, 0, 0, "#BA letter."}, {770, 0x620, 1}}, "Bye"));
  Ticks(1);
  ASSERT_STREQ(Current(), "Story");
  EXPECT_EQ(Talk()->DialogueSuspended(), 1);
  EXPECT_NE(Talk()->TalkLayer(), nullptr) << "kept in memory";
  EXPECT_EQ(Story()->Kind(), 1);
  Key(6);
  // Leaving the story takes time, so the frames run until the talk is current again and the story
  // has given up its layer.
  Frames(40);
  ASSERT_STREQ(Current(), "Talking");
  EXPECT_EQ(Story()->StoryLayer(), nullptr);
  Ticks(1);
  EXPECT_EQ(world_->GetFlag(0x620)->nValue, 1u) << "the queue goes on";
  Ticks(1);
  EXPECT_EQ(Talk()->Phase(), 1);
  EXPECT_STREQ(Talk()->AnswerMenu()->At(0)->name, "Bye");
}

TEST_F(SuspendTest, AnItemNoticeComesBackToTheSameDialogue) {
  AddItem(0x9999, "Hat");
  AddFlag(0x621, 0);
  ToActions(Person({{257, 0x9999}, {770, 0x621, 1}}));
  // Taken before the notice opens, so that the comparison below shows the layer was kept and not
  // built anew.
  const Layer* layer = Talk()->TalkLayer();
  Ticks(1);
  ASSERT_STREQ(Current(), "Item");
  EXPECT_EQ(notice_->back, "Talking");
  notice_->GoBack();
  ASSERT_STREQ(Current(), "Talking");
  EXPECT_EQ(Talk()->TalkLayer(), layer) << "the same dialogue";
  Ticks(1);
  EXPECT_EQ(world_->GetFlag(0x621)->nValue, 1u) << "the queue goes on";
}

// Action 517 hands control to the walk, so unlike a story it hides the layer as well as suspending
// the talk. Switching to Talking with 0 for the person means resume: the same layer, and still
// phase 2.
TEST_F(SuspendTest, AWalkHidesTheTalkAndEnterWithoutAPersonResumesIt) {
  ToActions(Person({{517, 0x00050005}}));
  const Layer* layer = Talk()->TalkLayer();
  Ticks(1);
  ASSERT_STREQ(Current(), "Walking");
  EXPECT_EQ(layer->visible, 0u);
  EXPECT_EQ(Talk()->DialogueSuspended(), 1);
  game_->SwitchState("Talking", 0);
  EXPECT_EQ(Talk()->TalkLayer(), layer);
  EXPECT_EQ(layer->visible, 1u);
  EXPECT_EQ(Talk()->Phase(), 2);
  Ticks(1);
  EXPECT_TRUE(Talk()->Closing()) << "queue empty, no answers";
}

// The layer is hidden by hand here, as a walk would leave it; the next tick has to notice and show
// it.
TEST_F(SuspendTest, AHiddenTalkLayerIsShownAgainWhileTalkingIsCurrent) {
  StartTalk(Person({}));
  Talk()->TalkLayer()->visible = 0;
  Ticks(1);
  EXPECT_EQ(Talk()->TalkLayer()->visible, 1u);
}

// A suspended dialogue is resumed when no person is given. Naming another person must discard it,
// or Bo's talk would start with Ada's phase and topic.
TEST_F(SuspendTest, AnotherPersonEndsTheSuspendedDialogueAndStartsItsOwn) {
  NpcRecord* ada = Person({{517, 0x00050005}});
  NpcRecord* bo = AddPerson(0x2101, {{"[main]:Yo", 0, 0, "Bo here."}}, "Bo");
  ToActions(ada);
  Ticks(1);
  ASSERT_EQ(Talk()->DialogueSuspended(), 1);
  StartTalk(bo);
  EXPECT_EQ(Talk()->DialogueSuspended(), 0);
  EXPECT_EQ(Talk()->Person(), bo);
  EXPECT_EQ(Talk()->Phase(), 0);
  EXPECT_STREQ(Talk()->CurrentTopic()->reply, "Bo here.");
}

TEST_F(SuspendTest, ATalkActionOpensTheSecondPersonsBubble) {
  NpcRecord* bo = AddPerson(0x2101, {{"[main]:Yo", 0, 0, "Bo here."}}, "Bo");
  // The action names the second person by id, so Bo must be in the world before it runs. The first
  // talk must end without hiding or freeing the bubble that the second one has just opened.
  ToActions(Person({{515, 0x2101}}));
  Ticks(1);
  ASSERT_STREQ(Current(), "Talking");
  EXPECT_EQ(Talk()->Person(), bo);
  EXPECT_NE(Talk()->TalkLayer(), nullptr);
  EXPECT_EQ(Talk()->TalkLayer()->visible, 1u);
}

// Unlike 517, action 1026 is not taken off the queue here: the talk ends for good, with nothing
// suspended, and the action is still at the head when Walking becomes current.
TEST_F(SuspendTest, TravelAtTheHeadEndsTheTalkAndLeavesTheActionToTheWalk) {
  ToActions(Person({{1026, kLevel + 1, 0x00030003}}));
  Ticks(1);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(Talk()->DialogueSuspended(), 0);
  EXPECT_EQ(Talk()->TalkLayer(), nullptr);
  ASSERT_NE(game_->PeekAction(), nullptr);
  EXPECT_EQ(game_->PeekAction()->code, 1026);
}

TEST_F(SuspendTest, UnloadingTheLevelEndsASuspendedDialogue) {
  ToActions(Person({{517, 0x00050005}}));
  Ticks(1);
  ASSERT_EQ(Talk()->DialogueSuspended(), 1);
  // The suspended talk must go with the level, or a later switch to Talking would resume it with a
  // person from the old one.
  game_->UnloadLevel();
  EXPECT_EQ(Talk()->DialogueSuspended(), 0);
  EXPECT_EQ(Talk()->TalkLayer(), nullptr);
  game_->LoadLevel();
}

TEST_F(TalkingTest, NoMainTopicOrSeveralSwitchToWalkingFreeingWhatExists) {
  NpcRecord* none = AddPerson(0x2100, {{"Job"}});
  NpcRecord* two = AddPerson(0x2101, {{"[main]:A"}, {"[main]:B"}});
  const int drawables = game_->GetView()->Drawables().Count();
  // The cast gives all three elements one type; with a bare nullptr the list's type could not be
  // deduced. None fails for want of a [main] topic, and two because equal priorities leave two
  // lines in the main menu.
  for (NpcRecord* person : {none, two, static_cast<NpcRecord*>(nullptr)}) {
    StartTalk(person);
    EXPECT_STREQ(Current(), "Walking");
    EXPECT_EQ(Talk()->TalkLayer(), nullptr);
    EXPECT_EQ(Talk()->MainMenu(), nullptr);
  }
  EXPECT_EQ(game_->GetView()->Drawables().Count(), drawables) << "nothing left in the view";
}

// Part 10 and value 256 lie just past what is accepted. The unchanged group pointer shows that a
// refused call does not even rebuild the portrait.
TEST_F(TalkingTest, PortraitPartsOutsideTheirRangesDoNothing) {
  StartTalk(AddPerson(0x2100, {{"[main]:Hello"}}));
  const int32_t before = Talk()->PortraitValue(3);
  const SpriteRefList* group = Talk()->PortraitGroup();
  Talk()->SetPortraitPart(10, 1);
  Talk()->SetPortraitPart(3, 256);
  EXPECT_EQ(Talk()->PortraitGroup(), group);
  EXPECT_EQ(Talk()->PortraitValue(3), before);
  Talk()->SetPortraitPart(3, 2);
  EXPECT_EQ(Talk()->PortraitValue(3), 2);
  EXPECT_NE(Talk()->PortraitGroup()->At(0), nullptr);
}

TEST_F(TalkingTest, EmptyTextsShowNoPageAndAnEmptyAnswerKeepsALine) {
  NpcRecord* ada = AddPerson(0x2100, {{"[main]:Hello", 0, 0, "", nullptr, "A,B"}, {"A", 0, 0, "x", ""}, {"B"}});
  StartTalk(ada);
  EXPECT_EQ(Talk()->Page(), nullptr);
  EXPECT_EQ(Talk()->TextOffset(), -1);
  Key(6);
  ASSERT_EQ(Talk()->AnswerLines(), 2);
  EXPECT_EQ(Talk()->AnswerTop(1), 65 + 10 + 5);
}

TEST_F(TalkingTest, AThreeHundredLineReplyIsPagedToItsEnd) {
  const std::string reply = Lines(300);
  StartTalk(AddPerson(0x2100, {{"[main]:Hello", 0, 0, reply.c_str()}}));
  // 42 full pages hold 294 lines, and the 43rd holds the remaining 6.
  EXPECT_EQ(PagesToEnd(), 43);
  EXPECT_EQ(PageLines(Talk()->Page()), 6);
}

TEST_F(TalkingTest, AWordTooWideForALineStillLeavesSevenLinesAPage) {
  // 120 letters without a blank take several lines that no break character
  // ends; the page is cut by the lines laid out, and no letter is lost.
  const std::string word(120, 'm');
  const std::string reply = word + "\n" + Lines(10);
  StartTalk(AddPerson(0x2100, {{"[main]:Hello", 0, 0, reply.c_str()}}));
  int32_t lines = 0;
  for (;;) {
    EXPECT_LE(PageLines(Talk()->Page()), 7);
    lines += PageLines(Talk()->Page());
    // The test comes after the count so that the last page is included, and before the key, which
    // on the last page would leave the reply.
    if (Talk()->TextOffset() == -1) break;
    Key(6);
  }
  // The text has 11 lines by its breaks, the word and ten more, so a higher count proves that the
  // word was wrapped.
  EXPECT_GT(lines, 11);
}

// While a scene is being skipped the talk needs no keys: it passes both pages of the reply, runs
// the action, takes Bye and closes by itself. The layer exists but stays hidden, and no portrait
// is built. The flag shows that skipping still performs the actions.
TEST_F(TalkingTest, ASkippedCutSceneRunsTheDialogueThrough) {
  AddFlag(0x630, 0);
  NpcRecord* ada = AddPerson(0x2100, {{"[main]:Hello", 0, 0, Lines(9).c_str(), nullptr, "Bye", {{770, 0x630, 1}}},
                                      {"Bye", 0, 0, "Farewell."}});
  game_->SetCutsceneMode(1);
  game_->OnPen(5, 121, 301);
  ASSERT_TRUE(game_->Skipping());
  StartTalk(ada);
  EXPECT_EQ(Talk()->TalkLayer()->visible, 0u);
  EXPECT_EQ(Talk()->PortraitGroup()->Count(), 0);
  Ticks(200);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(world_->GetFlag(0x630)->nValue, 1u);
}

}  // namespace
