// The "Story" state over the demo archive: the kind table, pages and their
// centring, the fade of every page, closing back to the walk or into a
// waiting dialogue.
#include "screens/story_state.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "tests/screens/talk_fixture.h"

namespace {

TEST(StoryKinds, ThePrefixPicksKindFontBackgroundLinesMarginsAndCentring) {
  struct Case {
    const char* text;
    int32_t kind;
    const char* font;
    const char* background;
    int32_t lines, top, bottom, left, right, centred;
    const char* shown;
  } cases[] = {
      {"#Bpage", 1, "font_rpg_blk", "talk/bookbg.spr", 12, 22, 30, 30, 20, 0, "page"},
      {"#Tthought", 2, "font1", "talk/thoughtbg.spr", 3, 13, 14, 27, 25, 1, "thought"},
      {"tale", 3, "font1", "talk/storybg.spr", 15, 20, 20, 20, 20, 0, "tale"},
      {"#Ssign", 4, "font1", "talk/minibg.spr", 3, 10, 10, 10, 10, 1, "sign"},
      {"#Cscreen", 5, "comp", "talk/compbg.spr", 12, 22, 30, 30, 20, 1, "screen"},
      {"#Mintro", 6, "font1", "talk/mainbg.spr", 12, 22, 30, 30, 20, 1, "intro"},
      {"#Xwhole", 3, "font1", "talk/storybg.spr", 15, 20, 20, 20, 20, 0, "#Xwhole"},
      {"#", 3, "font1", "talk/storybg.spr", 15, 20, 20, 20, 20, 0, "#"},
      {"#b", 3, "font1", "talk/storybg.spr", 15, 20, 20, 20, 20, 0, "#b"},
  };
  for (const Case& c : cases) {
    const StoryKind& k = StoryKindOf(c.text);
    EXPECT_EQ(k.kind, c.kind) << c.text;
    EXPECT_STREQ(k.font, c.font) << c.text;
    EXPECT_STREQ(k.background, c.background) << c.text;
    EXPECT_EQ(k.lines, c.lines) << c.text;
    EXPECT_EQ(k.top, c.top) << c.text;
    EXPECT_EQ(k.bottom, c.bottom) << c.text;
    EXPECT_EQ(k.left, c.left) << c.text;
    EXPECT_EQ(k.right, c.right) << c.text;
    EXPECT_EQ(k.centred, c.centred) << c.text;
    EXPECT_STREQ(StoryTextOf(c.text, k), c.shown) << c.text;
  }
  // A null text is allowed and gets the same fallback kind.
  EXPECT_EQ(StoryKindOf(nullptr).kind, 3);
}

class StoryTest : public TalkTest {
 protected:
  // The state receives a bare pointer to the characters, so the text is kept in a member that
  // outlives the switch; a temporary's pointer would dangle after this call.
  void Show(const std::string& text) {
    text_ = text;
    game_->SwitchState("Story", intptr_t(text_.c_str()));
    ASSERT_STREQ(Current(), "Story");
  }
  // Counts the lines by the page's height, 10 pixels each; an empty page has no sprite and counts
  // as 0. This member hides the fixture's free function of the same name, which is why the tests
  // write ::Lines.
  int32_t Lines() const {
    const Sprite* page = static_cast<StoryState*>(game_->FindState("Story"))->Page();
    return page == nullptr ? 0 : page->h / 10;
  }
  std::string text_;
};

TEST_F(StoryTest, AThoughtOfSevenLinesShowsThreeThreeOneEachCentred) {
  Show("#T" + ::Lines(7));
  const Sprite* bg = Story()->Background();
  EXPECT_EQ(bg->x, (320 - bg->w) / 2);
  EXPECT_EQ(bg->y, (320 - bg->h) / 2);
  std::vector<int32_t> lines;
  // Key 6 turns the page, and an offset of -1 marks the last one, so the loop stops before a key
  // would close the story.
  for (;;) {
    const Sprite* page = Story()->Page();
    lines.push_back(Lines());
    // 27, 25, 13 and 14 are the left, right, top and bottom margins of the "#T" kind. The page is
    // centred in what they leave, each page by its own size: the last, with one line instead of
    // three, sits 10 pixels lower.
    EXPECT_EQ(page->x, bg->x + 27 + (bg->w - 27 - 25 - page->w) / 2);
    EXPECT_EQ(page->y, bg->y + 13 + (bg->h - 13 - 14 - page->h) / 2);
    if (Story()->TextOffset() == -1) break;
    Key(6);
  }
  EXPECT_EQ(lines, (std::vector<int32_t>{3, 3, 1}));
  EXPECT_STRNE(Story()->Text(), text_.c_str()) << "a copy, without its prefix";
}

TEST_F(StoryTest, ANarrationWithExactlyFifteenBreaksHasAnEmptySecondPage) {
  // Fifteen lines have 14 breaks between them, and the added one is the fifteenth. It fills the
  // page of 15 without reaching the end of the text, so an empty page follows, with no sprite, and
  // needs a key of its own before the story closes.
  Show(::Lines(15) + "\n");
  const Sprite* bg = Story()->Background();
  // This kind isn't centred: the page starts right at the margins of 20.
  EXPECT_EQ(Story()->Page()->x, bg->x + 20);
  EXPECT_EQ(Story()->Page()->y, bg->y + 20);
  EXPECT_EQ(Lines(), 15);
  EXPECT_NE(Story()->TextOffset(), -1);
  Key(8);
  EXPECT_EQ(Story()->Page(), nullptr);
  EXPECT_EQ(Story()->TextOffset(), -1);
  EXPECT_FALSE(Story()->Closing());
  Key(8);
  EXPECT_TRUE(Story()->Closing());
}

TEST_F(StoryTest, AKeyBeforeTheFadeEndsShowsTheNextPageFromAlphaZero) {
  // The "#B" kind takes 12 lines a page, so 20 lines leave 8 for the second.
  Show("#B" + ::Lines(20));
  Frames(5);
  EXPECT_EQ(Story()->StoryLayer()->Alpha(), 5u);
  EXPECT_EQ(Story()->Page()->alpha, 5);
  // A key during the fade turns the page at once instead of completing the fade, and layer and
  // page both start again from 0.
  Key(6);
  EXPECT_EQ(Story()->StoryLayer()->Alpha(), 0u);
  EXPECT_EQ(Story()->Page()->alpha, 0);
  EXPECT_EQ(Lines(), 8);
  // Alpha rises by one a frame and stops at 32, however many frames follow.
  Frames(40);
  EXPECT_EQ(Story()->StoryLayer()->Alpha(), 32u);
}

TEST_F(StoryTest, ATapClosesTheLastPageAndTheFadeReturnsToTheWalk) {
  Show("#Sshort");
  Frames(32);
  Pen(10, 10);
  ASSERT_TRUE(Story()->Closing());
  // After 31 frames the fade-out still holds the story on screen; by the 33rd the walk is back.
  Frames(31);
  EXPECT_STREQ(Current(), "Story");
  Frames(2);
  EXPECT_STREQ(Current(), "Walking");
  // The state object itself stays with the game after leaving, so it can still be asked; only its
  // layer is gone.
  EXPECT_EQ(Story()->StoryLayer(), nullptr);
}

TEST_F(StoryTest, EveryKindShowsOnItsBackground) {
  // One text for each of the six kinds, so every background and font the table names is used with
  // the demo archive.
  for (const char* text : {"#Bb", "#Tt", "plain", "#Ss", "#Cc", "#Mm"}) {
    Show(text);
    EXPECT_NE(Story()->Background(), nullptr) << text;
    EXPECT_NE(Story()->Page(), nullptr) << text;
    game_->SwitchState("Walking", 0);
  }
}

}  // namespace
