#include "playfield/walk_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(WalkRules, DirectionOfAMove) {
  struct Case {
    int32_t dx, dy, facing;
  };
  const Case cases[] = {
      {0, 0, -1},                                         // at the target
      {-2, 1, 35},   {-3, 1, 35},  {-4, 1, 0},            // the diagonal band wins over left
      {0, -5, 10},   {4, -2, 15},  {5, 0, 20},  {0, 7, 30},  // the four axes and up-right
      {-9, 0, 0},    {3, 3, 25},   {-3, -3, 5}, {6, -3, 15},
      {1, -3, 10},   {1, 3, 30},   {2, 4, 25},  {-2, -5, 10},  // the vertical rule wins over the band
      {-100000, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectionOf(c.dx, c.dy), c.facing) << c.dx << "," << c.dy;
}

TEST(WalkRules, TurningTakesTheShorterWayAndAHalfTurnGoesDownUnlessToZero) {
  struct Case {
    int32_t from, to, step;
  };
  const Case cases[] = {{0, 20, -1}, {20, 0, 1}, {30, 10, -1}, {10, 30, -1}, {0, 5, 1},
                        {5, 0, -1},  {39, 1, 1}, {1, 39, -1},  {35, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(TurnStep(c.from, c.to), c.step) << c.from << "->" << c.to;
}

TEST(WalkRules, FramesOfFullAndReducedStrips) {
  struct Case {
    int32_t phase, facing, full, reduced;
  };
  // Strip directions: 0 down, 2 left, 4 up, 6 right; three frames each.
  const Case cases[] = {
      {0, 30, 1, 0},  {1, 30, 0, 0},  {2, 30, 1, 0}, {3, 30, 2, 0},  // down
      {0, 0, 7, 2},   {1, 1, 6, 2},   {3, 39, 8, 2},                 // left; 39 and 38 are left too
      {0, 10, 13, 4}, {0, 20, 19, 6}, {3, 25, 23, 7},                // up, right, down-right
      {0, 28, 1, 0},  {0, 34, 4, 1},  {0, 4, 10, 3}, {0, -10, 1, 0},  // a facing outside 0..39 wraps
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WalkFrame(c.phase, c.facing, 1), c.full) << c.phase << "/" << c.facing;
    EXPECT_EQ(WalkFrame(c.phase, c.facing, 0), c.reduced) << c.phase << "/" << c.facing;
  }
}

TEST(WalkRules, WalkingPhasesAndMoveLengths) {
  EXPECT_EQ(WalkPhase(0), 0);
  EXPECT_EQ(WalkPhase(79), 0);
  EXPECT_EQ(WalkPhase(80), 1);
  EXPECT_EQ(WalkPhase(240), 3);
  EXPECT_EQ(WalkPhase(320), 0);
  EXPECT_EQ(MoveLength(1, 0), 10);
  EXPECT_EQ(MoveLength(0, -1), 10);
  EXPECT_EQ(MoveLength(-1, 1), 14);
  EXPECT_EQ(MoveLength(2, 1), 22);
  EXPECT_EQ(MoveLength(0, 0), 0);
  EXPECT_EQ(NormalFacing(40), 0);
  EXPECT_EQ(NormalFacing(-1), 39);
}

}  // namespace
