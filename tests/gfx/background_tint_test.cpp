/*
 * Drives a ScreenTint and a Background inside a 320 by 320 View and checks both the area they mark
 * dirty and the pixels they draw. The fixture builds the view, and AddTint puts a tint into it and
 * then clears the marks, so a test sees just the marks of its own calls. Drawing goes into small
 * 16-bit buffers through a DrawTarget whose rectangle is the clip, with right and bottom
 * exclusive.
 */
#include <gtest/gtest.h>

#include "gfx/background.h"
#include "gfx/screen_tint.h"
#include "gfx/view.h"
#include "tests/gfx/target_buffer.h"
#include "tests/support/module_fixture.h"

namespace {

class BackgroundTintTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(1u << 20);
    view_ = new View();
    view_->SetSize(320, 320);
  }
  void TearDown() override { delete view_; }
  ScreenTint* AddTint(uint16_t colour, int32_t level) {
    ScreenTint* tint = new ScreenTint();
    view_->AddDrawable(tint, 10);
    tint->SetColor(colour);
    tint->SetLevel(level);
    // The reset comes last because setting the colour and the level marks the view too, which
    // would hide what a test wants to measure.
    view_->ResetDirty();
    return tint;
  }
  View* view_ = nullptr;
};

TEST_F(BackgroundTintTest, AdjustLevelMovesWithinTheRangeAndMarksOnlyOnChange) {
  // Levels run from 0 to 32 and the result says whether the stored level changed. 30 + 5 stops at
  // 32 and returns 1; 32 + 5 stays at 32, returns 0 and leaves the grid unmarked.
  const struct { int32_t start, delta; int result; uint32_t level; } cases[] = {
      {30, 5, 1, 32}, {32, 5, 0, 32}, {0, -1, 0, 0}, {2, -4, 1, 0},
      {10, 2, 1, 12}, {10, 0, 0, 10}, {16, -16, 1, 0}};
  for (const auto& c : cases) {
    ScreenTint* tint = AddTint(0, c.start);
    EXPECT_EQ(tint->AdjustLevel(c.delta), c.result) << c.start << " " << c.delta;
    EXPECT_EQ(tint->Level(), c.level) << c.start << " " << c.delta;
    EXPECT_EQ(view_->Grid().DirtyArea() != 0, c.result == 1) << c.start << " " << c.delta;
    view_->DeleteDrawable(tint);
  }
}

TEST_F(BackgroundTintTest, LevelsAreClampedOnStore) {
  ScreenTint* tint = AddTint(0, 40);
  EXPECT_EQ(tint->Level(), 32u);
  tint->SetLevel(-3);
  EXPECT_EQ(tint->Level(), 0u);
}

TEST_F(BackgroundTintTest, ColourOrLevelMarksTheWholeView) {
  ScreenTint* tint = AddTint(0, 0);
  tint->SetSize(10, 10);
  // The resize is followed by a reset so that the mark measured below comes from SetColor alone.
  // It must cover 320 by 320 although the tint itself is 10 by 10.
  view_->ResetDirty();
  tint->SetColor(0xFFFF);
  EXPECT_EQ(view_->Grid().DirtyArea(), 320u * 320u);
}

TEST_F(BackgroundTintTest, SettingTheSameColourOrLevelMarksTheWholeViewAgain) {
  ScreenTint* tint = AddTint(0xFFFF, 12);
  tint->SetSize(10, 10);
  // Unlike AdjustLevel, the setters don't compare with the old value, so storing 12 over 12 still
  // marks the whole view.
  for (int call = 0; call < 2; ++call) {
    view_->ResetDirty();
    if (call == 0) tint->SetLevel(12);
    if (call == 1) tint->SetColor(0xFFFF);
    EXPECT_EQ(view_->Grid().DirtyArea(), 320u * 320u) << call;
  }
  EXPECT_EQ(tint->Level(), 12u);
}

TEST_F(BackgroundTintTest, WhiteAtSixteenHalvesBlackAndKeepsWhite) {
  ScreenTint* tint = AddTint(0xFFFF, 16);
  TargetBuffer buffer(4, 1);
  buffer.At(1, 0) = 0xFFFF;
  DrawTarget t = buffer.Target(Rect{0, 0, 4, 1});
  tint->Draw(&t);
  // Level 16 of 32 is half: red and blue give 31 * 16 / 32 = 15 and green gives 63 * 16 / 32 = 31,
  // rounded down.
  EXPECT_EQ(buffer.At(0, 0), uint16_t(15 << 11 | 31 << 5 | 15));
  EXPECT_EQ(buffer.At(1, 0), 0xFFFF);
}

TEST_F(BackgroundTintTest, BlackTintAtFullTurnsAllBlackAndAtZeroDrawsNothing) {
  ScreenTint* tint = AddTint(0, 32);
  TargetBuffer buffer(8, 8, 0x1234);
  DrawTarget t = buffer.Target(Rect{2, 2, 6, 6});
  tint->Draw(&t);
  // CountOff takes the colour wanted inside the rectangle, then the one wanted outside it, and
  // counts the pixels that differ.
  EXPECT_EQ(buffer.CountOff(Rect{2, 2, 6, 6}, 0, 0x1234), 0);  // rows outside untouched
  tint->SetLevel(0);
  TargetBuffer fresh(8, 8, 0x1234);
  DrawTarget all = fresh.Whole();
  // The view is marked dirty first, so a clean grid can't be the reason why level 0 changes no
  // pixel.
  view_->InvalidateAll();
  tint->Draw(&all);
  EXPECT_EQ(fresh.CountOff(Rect{0, 0, 8, 8}, 0x1234, 0), 0);
}

TEST_F(BackgroundTintTest, TintMatchesTheChannelFormula) {
  ScreenTint* tint = AddTint(0x07E0, 0);
  for (int level : {1, 7, 16, 31}) {
    tint->SetLevel(level);
    TargetBuffer buffer(3, 1);
    buffer.px = {0xF800, 0x0841, 0xABCD};
    const std::vector<uint16_t> before = buffer.px;
    DrawTarget t = buffer.Whole();
    tint->Draw(&t);
    for (size_t i = 0; i < before.size(); ++i) {
      const int p = before[i];
      const int r = (p >> 11) * (32 - level) / 32;
      // Both parts are summed before the one division. 0xABCD has green 30, so level 1 gives (30 *
      // 31 + 63) / 32 = 31, where dividing the parts separately would give 29 + 1 = 30.
      const int g = (((p >> 5) & 63) * (32 - level) + 63 * level) / 32;
      const int b = (p & 31) * (32 - level) / 32;
      EXPECT_EQ(buffer.px[i], uint16_t(r << 11 | g << 5 | b)) << level << " " << i;
    }
  }
}

TEST_F(BackgroundTintTest, BackgroundClearsWholeRowsOrJustTheClip) {
  Background* bg = new Background();
  view_->AddDrawable(bg, 0);
  bg->SetColor(0);
  EXPECT_EQ(bg->w, 320);
  TargetBuffer buffer(16, 6, 0x5555);
  DrawTarget whole = buffer.Target(Rect{0, 1, 16, 3});
  bg->Draw(&whole);
  EXPECT_EQ(buffer.CountOff(Rect{0, 1, 16, 3}, 0, 0x5555), 0);
  TargetBuffer narrow(16, 6, 0x5555);
  DrawTarget part = narrow.Target(Rect{3, 2, 9, 5});
  bg->Draw(&part);
  EXPECT_EQ(narrow.CountOff(Rect{3, 2, 9, 5}, 0, 0x5555), 0);
  // The two bytes of 0x001F differ, so a plain byte fill, which would do for colour 0, can't pass
  // here.
  bg->SetColor(0x001F);
  TargetBuffer blue(16, 6, 0x5555);
  DrawTarget some = blue.Target(Rect{1, 0, 15, 6});
  bg->Draw(&some);
  EXPECT_EQ(blue.CountOff(Rect{1, 0, 15, 6}, 0x001F, 0x5555), 0);
}

}  // namespace
