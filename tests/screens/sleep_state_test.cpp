// The "Sleep" sequence: its tick table (the counter first, every third
// tick for the second picture, the wait past 200 in phase 3), the return
// to the walk with 2, keys and taps that change nothing, and what Leave
// takes away.
#include "screens/sleep_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/view.h"
#include "tests/screens/short_screens_fixture.h"

namespace {

class SleepTest : public ShortScreensTest {
 protected:
  SleepState* Sleep() { return static_cast<SleepState*>(game_->FindState("Sleep")); }
  int32_t FirstAlpha() { return Sleep()->FirstLayer()->At(0)->alpha; }
  int32_t SecondAlpha() { return Sleep()->SecondLayer()->At(0)->alpha; }
  // Phase, counter and both alphas after each tick until the walk.
  std::vector<std::vector<int32_t>> Run(bool poke) {
    std::vector<std::vector<int32_t>> seen;
    game_->SwitchState("Sleep", 0);
    for (int i = 0; i < 1000 && StateIsNamed(game_->CurrentState(), "Sleep"); ++i) {
      if (poke) Key(i % 12), Pen(100, 100), Sleep()->OnPen(5, 100, 100);
      seen.push_back({Sleep()->Phase(), Sleep()->Counter(), FirstAlpha(), SecondAlpha()});
      Ticks(1);
    }
    return seen;
  }
};

TEST_F(SleepTest, ThePhasesEndAtTheTicksTheirTableGives) {
  const int drawables = game_->GetView()->Drawables().Count();
  game_->SwitchState("Sleep", 0);
  EXPECT_EQ(game_->GetView()->Drawables().Count(), drawables + 3);
  EXPECT_EQ(Sleep()->FirstLayer()->At(0)->x, 0);
  struct Step {
    int ticks;
    int32_t phase, counter, first, second;
  } steps[] = {
      {32, 0, 32, 32, 0},    // the outline is in after 32 ticks
      {88, 0, 120, 32, 0},   // and stays until the counter passes 120
      {1, 1, 0, 32, 0},
      {48, 1, 48, 32, 32},   // two every third tick
      {3, 2, 0, 32, 32},     // no change at 51
      {119, 2, 119, 32, 32},
      {1, 3, 0, 32, 32},
      {48, 3, 48, 32, 0},
      {152, 3, 200, 32, 0},  // gone early, phase 3 waits
      {1, 4, 201, 32, 0},    // 201 is the first third tick past 200; the counter runs on
  };
  int n = 0;
  for (const Step& s : steps) {
    Ticks(s.ticks);
    n += s.ticks;
    EXPECT_EQ(Sleep()->Phase(), s.phase) << "after " << n;
    EXPECT_EQ(Sleep()->Counter(), s.counter) << "after " << n;
    EXPECT_EQ(FirstAlpha(), s.first) << "after " << n;
    EXPECT_EQ(SecondAlpha(), s.second) << "after " << n;
  }
}

TEST_F(SleepTest, BackToTheWalkWithTwoWhenBothHaveFaded) {
  const int drawables = game_->GetView()->Drawables().Count();
  const std::vector<std::vector<int32_t>> seen = Run(false);
  ASSERT_EQ(seen.size(), 526u) << "121 + 51 + 120 + 201 + 33 ticks";
  EXPECT_EQ(seen.back()[0], 4);
  EXPECT_EQ(seen.back()[2], 0);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(LastEnter("Walking"), "Walking.Enter 2");
  EXPECT_EQ(game_->GetView()->Drawables().Count(), drawables);
}

TEST_F(SleepTest, KeysAndTapsChangeNothing) {
  const std::vector<std::vector<int32_t>> quiet = Run(false);
  const std::vector<std::vector<int32_t>> poked = Run(true);
  EXPECT_EQ(quiet, poked);
}

TEST_F(SleepTest, OnAWideViewThePicturesStandEightyPixelsIn) {
  game_->GetView()->SetSize(480, 320);
  game_->SwitchState("Sleep", 0);
  EXPECT_EQ(Sleep()->FirstLayer()->At(0)->x, 80);
  EXPECT_EQ(Sleep()->SecondLayer()->At(0)->x, 80);
}

}  // namespace
