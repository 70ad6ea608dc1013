#include "playfield/map_level.h"

#include <gtest/gtest.h>

#include "engine/heap.h"
#include "tests/support/module_fixture.h"

namespace {

class MapLevelTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(1u << 20);
  }
};

TEST_F(MapLevelTest, SwitchesReadTheWallBitOrTheObjectPairs) {
  MapLevel level(nullptr);
  level.width = 4;
  level.height = 1;
  ASSERT_EQ(level.AllocateCells(), 1);
  struct Case {
    uint16_t object;
    uint8_t animated;
    uint32_t walls;
    int objectState, wallState;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0}, {2, 0, 1, 1, 1}, {3, 0, 0x80000002, 0, 0}, {4, 0, 3, 1, 1},
      {2, 1, 0, 0, 0}, {1, 2, 0, 1, 0}, {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    LevelCell* cell = level.CellAt(2, 0);
    cell->object = c.object;
    cell->animatedObject = c.animated;
    cell->walls = c.walls;
    EXPECT_EQ(level.GetSwitchState(2, 0, 0), c.objectState) << c.object << "/" << int(c.animated);
    EXPECT_EQ(level.GetSwitchState(2, 0, 1), c.wallState) << c.walls;
  }
}

TEST_F(MapLevelTest, CellsOutsideTheGridOrNotLoadedAreNone) {
  MapLevel level(nullptr);
  level.width = 3;
  level.height = 2;
  EXPECT_EQ(level.CellAt(0, 0), nullptr) << "no cells yet";
  EXPECT_EQ(level.GetSwitchState(0, 0, 1), 0);
  ASSERT_EQ(level.AllocateCells(), 1);
  level.CellAt(2, 1)->walls = 1;
  EXPECT_EQ(level.GetSwitchState(2, 1, 1), 1);
  for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {65535, 1}}) {
    EXPECT_EQ(level.CellAt(x, y), nullptr) << x << "," << y;
    EXPECT_EQ(level.GetSwitchState(x, y, 1), 0) << x << "," << y;
  }
  level.width = 100;  // the sides changing later do not widen the grid
  EXPECT_EQ(level.CellAt(50, 0), nullptr);
  level.FreeCells();
  EXPECT_EQ(level.cells, nullptr);
  EXPECT_EQ(level.GetSwitchState(2, 1, 1), 0);
}

TEST_F(MapLevelTest, GridsOfImpossibleSidesAreRefused) {
  const uint32_t before = HeapAllocated();
  for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {MapLevel::kMaxSide + 1, 1}}) {
    MapLevel level(nullptr);
    level.width = w;
    level.height = h;
    EXPECT_EQ(level.AllocateCells(), 0) << w << "x" << h;
    EXPECT_EQ(level.cells, nullptr);
  }
  EXPECT_EQ(HeapAllocated(), before);
}

TEST_F(MapLevelTest, NamesLoseTheirLeadingBlanksAndTabs) {
  MapLevel level(nullptr);
  level.SetName(" \t Cellar ");
  EXPECT_STREQ(level.name, "Cellar ");
  level.SetName(nullptr);
  EXPECT_EQ(level.name, nullptr);
}

}  // namespace
