/*
 * Checks the planning functions that choose which map blocks to build around a position, which to
 * keep, and where a layer starts. A table case gives a position and a set of facts to PlanBlocks
 * or LayerOriginFor, and the result is compared field by field. The numbers fit level sides in
 * cells of 32 pixels and blocks of three cells, 96 pixels.
 */
#include "game/block_window.h"

#include <gtest/gtest.h>

namespace {

// The level is square and measured in cells. The defaults describe walking on a 320 by 320 screen
// with the widest keep radii, so a case names only what it changes.
BlockFacts Facts(int32_t levelSide, bool quick = false, bool paused = false, KeepRadii radii = kKeepFar,
                 int32_t w = 320, int32_t h = 320) {
  BlockFacts f;
  f.screenW = w;
  f.screenH = h;
  f.levelW = f.levelH = levelSide;
  f.quick = quick;
  f.paused = paused;
  f.radii = radii;
  return f;
}

TEST(BlockWindowTest, WindowAndCentreAcrossLevelsAndModes) {
  struct Case {
    const char* what;
    int32_t x, y;
    BlockFacts facts;
    BlockWindow window;  // first column, first row, end column, end row
    int32_t centreColumn, centreRow;
  };
  // The end is exclusive. For "walking", (1060 - 160) / 96 gives first column 9 and (1060 + 160 +
  // 106) / 96 gives end column 13. Quick moves both sides out by 32, so the end row becomes (1220
  // + 32 + 96) / 96 = 14. The centre is 1060 / 96 = 11, held between 1 and the block count less 2,
  // hence 48 of 50.
  const Case kCases[] = {
      // 160 pixels on a 320-pixel screen: the centre's upper bound (0) wins.
      {"five cells", 80, 80, Facts(5), {0, 0, 2, 2}, 0, 0},
      {"east and south edges", 4800, 4800, Facts(150), {46, 46, 50, 50}, 48, 48},
      {"west and north edges", 0, 0, Facts(150), {0, 0, 4, 4}, 1, 1},
      // The end column reaches 106 pixels further, the end row only 96.
      {"end column +106, end row +96", 1080, 1080, Facts(150), {9, 9, 14, 13}, 11, 11},
      {"walking", 1060, 1060, Facts(150), {9, 9, 13, 13}, 11, 11},
      {"quick looks 32 further", 1060, 1060, Facts(150, true), {9, 9, 14, 14}, 11, 11},
      {"paused: a whole screen each way", 1080, 1080, Facts(150, false, true), {7, 7, 15, 15}, 11, 11},
      {"outside the tables", 9000, 9000, Facts(400), {50, 50, 50, 50}, 93, 93},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const BlockPlan plan = PlanBlocks(c.x, c.y, c.facts);
    EXPECT_EQ(plan.window.firstColumn, c.window.firstColumn);
    EXPECT_EQ(plan.window.firstRow, c.window.firstRow);
    EXPECT_EQ(plan.window.endColumn, c.window.endColumn);
    EXPECT_EQ(plan.window.endRow, c.window.endRow);
    EXPECT_EQ(plan.centreColumn, c.centreColumn);
    EXPECT_EQ(plan.centreRow, c.centreRow);
  }
}

TEST(BlockWindowTest, KeepRadiiByMemoryAndPause) {
  struct Case {
    const char* what;
    BlockFacts facts;
    KeepRadius ground, objects;  // rows, columns
  };
  // With kKeepScreen the radius follows the screen: 480 pixels are 5 blocks and 320 round up to 4,
  // plus one gives {6, 5}. The other radii stay fixed although the screen is taller.
  const Case kCases[] = {
      {"below 2 MB, 320 x 480", Facts(150, false, false, kKeepScreen, 320, 480), {6, 5}, {6, 5}},
      {"below 2 MB, 320 x 320", Facts(150, false, false, kKeepScreen), {5, 5}, {5, 5}},
      {"2 to 4 MB", Facts(150, false, false, kKeepNear, 320, 480), {8, 8}, {7, 7}},
      {"5 MB and more", Facts(150, false, false, kKeepFar, 320, 480), {9, 9}, {8, 8}},
      {"paused", Facts(150, false, true, kKeepScreen), {100, 100}, {100, 100}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const BlockPlan plan = PlanBlocks(1080, 1080, c.facts);
    EXPECT_EQ(plan.ground.rows, c.ground.rows);
    EXPECT_EQ(plan.ground.columns, c.ground.columns);
    EXPECT_EQ(plan.objects.rows, c.objects.rows);
    EXPECT_EQ(plan.objects.columns, c.objects.columns);
  }
}

TEST(BlockWindowTest, AWindowReachingTheRadiusKeepsOneBlockMore) {
  // A screen without size keeps one block each way; looking 32 pixels
  // ahead reaches the block before the centre, so both axes keep two.
  const BlockPlan plan = PlanBlocks(1080, 1080, Facts(150, true, false, kKeepScreen, 0, 0));
  EXPECT_EQ(plan.window.firstRow, 10);
  EXPECT_EQ(plan.centreRow, 11);
  EXPECT_EQ(plan.ground.rows, 2);
  EXPECT_EQ(plan.ground.columns, 2);
  EXPECT_EQ(plan.objects.rows, 2);
  EXPECT_EQ(plan.objects.columns, 2);
  // Without the look-ahead the window starts at 1080 / 96 = 11, the centre itself, so the radius
  // of one is not reached and stays.
  const BlockPlan still = PlanBlocks(1080, 1080, Facts(150, false, false, kKeepScreen, 0, 0));
  EXPECT_EQ(still.ground.rows, 1);
}

TEST(BlockWindowTest, LayerOriginBounds) {
  struct Case {
    const char* what;
    int32_t x, y, levelSide;
    LayerOrigin origin;
  };
  // A level of 50 cells is 1600 pixels, so the bounds are 1600 - 320 + 5 = 1285 and 1600 - 320 +
  // 31 = 1311. In the middle the origin trails the position by 157 and 144.
  const Case kCases[] = {
      {"narrow level: left and top bounds win", 0, 0, 5, {-5, -11}},
      {"middle", 500, 500, 50, {343, 356}},
      {"right and bottom bounds", 1600, 1600, 50, {1285, 1311}},
      {"top-left of a big level", 0, 0, 50, {-5, -11}},
      {"just inside the right bound", 1442, 1455, 50, {1285, 1311}},
      {"division toward zero", 100, 100, 50, {-5, -11}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const LayerOrigin o = LayerOriginFor(c.x, c.y, 320, 320, c.levelSide, c.levelSide);
    EXPECT_EQ(o.x, c.origin.x);
    EXPECT_EQ(o.y, c.origin.y);
  }
}

}  // namespace
