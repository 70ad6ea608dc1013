/*
 * Checks a single level's cell grid and the log of edits made to it, without any region file. Most
 * tests build a level by hand, allocate its cells, run a table of cases and compare both the cell
 * and the log, because an edit has to change the two in step. Bounds, missing cells and values too
 * wide for their layer are covered along with the normal cases. The last test needs a whole world,
 * since it collects the triggers that refer to a level.
 */
#include "playfield/map_level.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/heap.h"
#include "tests/game/world_fixture.h"
#include "tests/support/module_fixture.h"

namespace {

class MapLevelTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    // The levels are created directly in the tests with no world behind them, so the fixture
    // provides a heap of 1 MiB for their cells, names and logs.
    UseHeap(1u << 20);
  }

  // A level of 4 x 3 empty cells.
  static void Load(MapLevel* level) {
    level->width = 4;
    level->height = 3;
    // A failed ASSERT returns from this helper only, so the calling test carries on and may then
    // find that CellAt gives null.
    ASSERT_EQ(level->AllocateCells(), 1);
  }
  // The log as "x,y,layer=value" entries, oldest first.
  static std::string Log(const MapLevel& level) {
    std::string out;
    for (const TileEdit& e : level.edits) {
      // Values are printed in decimal as they were logged, not as the cell keeps them: an edit of
      // 0x1FF to the background of (1,2) reads "1,2,0=511".
      out += (out.empty() ? "" : " ") + std::to_string(e.x) + "," + std::to_string(e.y) + "," +
             std::to_string(e.layer) + "=" + std::to_string(e.value);
    }
    return out;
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
  // An even object number means on and an odd one off, so 2 and 4 give 1 while 1 and 3 give 0. A
  // nonzero animated object decides before the object does: object 2 with animated 1 reads 0,
  // object 1 with animated 2 reads 1. The wall state is bit 0 alone, so 0x80000002 reads 0 and 3
  // reads 1.
  const Case cases[] = {
      {1, 0, 0, 0, 0}, {2, 0, 1, 1, 1}, {3, 0, 0x80000002, 0, 0}, {4, 0, 3, 1, 1},
      {2, 1, 0, 0, 0}, {1, 2, 0, 1, 0}, {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The same cell serves all cases, so all three fields are set each time; a value left from the
    // case before could decide the result.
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
  // Each coordinate has to be checked on its own: x = 3 lies past the width of 3, yet in a flat
  // index counted row by row it would land on the first cell of the next row.
  for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {65535, 1}}) {
    EXPECT_EQ(level.CellAt(x, y), nullptr) << x << "," << y;
    EXPECT_EQ(level.GetSwitchState(x, y, 1), 0) << x << "," << y;
  }
  level.width = 100;  // the sides changing later do not widen the grid
  EXPECT_EQ(level.CellAt(50, 0), nullptr);
  level.FreeCells();
  EXPECT_EQ(level.cells, nullptr);
  // This cell read 1 before the cells were freed, so the 0 shows that the switch is no longer read
  // from old memory.
  EXPECT_EQ(level.GetSwitchState(2, 1, 1), 0);
}

TEST_F(MapLevelTest, GridsOfImpossibleSidesAreRefused) {
  const uint32_t before = HeapAllocated();
  // Zero, negative and too large sides are each refused. Every level is destroyed within its
  // round, so the heap comparison after the loop shows that a refusal leaves nothing allocated.
  for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {MapLevel::kMaxSide + 1, 1}}) {
    MapLevel level(nullptr);
    level.width = w;
    level.height = h;
    EXPECT_EQ(level.AllocateCells(), 0) << w << "x" << h;
    EXPECT_EQ(level.cells, nullptr);
  }
  EXPECT_EQ(HeapAllocated(), before);
}

TEST_F(MapLevelTest, SetCellKeepsEachLayersWidthAndLogsInsideTheLevelOnly) {
  struct Case {
    int32_t x, y;
    uint32_t layer, value;
    bool loaded;
    uint32_t stored;  // the layer's value afterwards (layers below 8)
    std::string log;
  };
  // The cell keeps as many bits as its layer holds, but the log keeps the full value: 0x12345 is
  // stored as 0x2345 in the 16-bit object layer and logged as 74565. Bounds come from the level's
  // width and height, not from the grid, so without cells (1,1) is still logged while (4,1) is
  // not.
  const Case cases[] = {
      {1, 2, kLayerBackground, 0x1FF, true, 0xFF, "1,2,0=511"},
      {1, 2, kLayerShade, 0x1C1, true, 0xC1, "1,2,3=449"},
      {3, 0, kLayerObject, 0x12345, true, 0x2345, "3,0,6=74565"},
      {3, 0, kLayerWalls, 0x82000041, true, 0x82000041, "3,0,5=2181038145"},
      {0, 0, kLayerAnimatedObject, 0x102, true, 0x02, "0,0,7=258"},
      {2, 1, 8, 5, true, 0, "2,1,8=5"},          // no such layer in a cell: logged only
      {2, 1, 15, 5, true, 0, "2,1,15=5"},
      {2, 1, 16, 5, true, 0, ""},                // the save's four bits would alias it
      {4, 0, kLayerTile, 7, true, 0, ""},        // outside
      {-1, 0, kLayerTile, 7, true, 0, ""},
      {0, 3, kLayerTile, 7, true, 0, ""},
      {65535, 1, kLayerTile, 7, true, 0, ""},
      {1, 1, kLayerTile, 7, false, 0, "1,1,1=7"},  // not loaded: logged only
      {4, 1, kLayerTile, 7, false, 0, ""},
  };
  for (const Case& c : cases) {
    MapLevel level(nullptr);
    Load(&level);
    if (!c.loaded) level.FreeCells();
    level.SetCell(c.x, c.y, c.layer, c.value, 1);
    EXPECT_EQ(Log(level), c.log) << c.x << "," << c.y << " layer " << c.layer;
    // For a cell outside the grid, or a level whose cells were freed, there is nothing to compare,
    // and the log alone decides the case.
    if (const LevelCell* cell = level.CellAt(c.x, c.y)) {
      EXPECT_EQ(CellLayerValue(*cell, c.layer), c.stored) << "layer " << c.layer;
    }
    // Repeats the edit with a different value and logging off. Replaying edits depends on this, as
    // it must not add to the log it is reading.
    level.SetCell(c.x, c.y, c.layer, c.value + 1, 0);
    EXPECT_EQ(Log(level), c.log) << "unlogged";
  }
}

TEST_F(MapLevelTest, SwitchesFlipTheirPairOnceAndLogIt) {
  struct Case {
    uint16_t object;
    uint8_t animated;
    uint32_t walls;
    int wall, state;
    int changed;
    uint16_t objectAfter;
    uint8_t animatedAfter;
    uint32_t wallsAfter;
  };
  // A switch moves between an odd number (off) and the even one above it (on), and returns 1 only
  // if something changed. Animated object 1 over object 1 becomes 2 and leaves the object alone.
  // Animated 255 would have to become 256, which a byte can't hold, so it stays and 0 is returned.
  const Case cases[] = {
      {1, 0, 0, 0, 1, 1, 2, 0, 0},   // objects pair 1 <-> 2
      {2, 0, 0, 0, 0, 1, 1, 0, 0},
      {3, 0, 0, 0, 1, 1, 4, 0, 0},   // and 3 <-> 4
      {4, 0, 0, 0, 0, 1, 3, 0, 0},
      {2, 0, 0, 0, 1, 0, 2, 0, 0},   // already on
      {3, 0, 0, 0, 0, 0, 3, 0, 0},   // already off
      {1, 1, 0, 0, 1, 1, 1, 2, 0},   // the animated object before the object
      {0, 5, 0, 0, 1, 1, 0, 6, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0},   // nothing to switch
      {0, 0, 0, 0, 1, 0, 0, 0, 0},
      {0, 255, 0, 0, 1, 0, 0, 255, 0},      // its pair 256 does not fit a byte
      {65535, 0, 0, 0, 1, 0, 65535, 0, 0},  // nor 65536 sixteen bits
      {5, 0, 0x82000040, 1, 1, 1, 5, 0, 0x82000041},  // the walls' bit 0
      {5, 0, 0x82000041, 1, 0, 1, 5, 0, 0x82000040},
      {0, 0, 0, 1, 1, 1, 0, 0, 1},   // walls 0 and 1 are valid
      {0, 0, 0, 1, 0, 0, 0, 0, 0},
      {0, 0, 6, 1, 7, 1, 0, 0, 7},   // any state but 0 is on
  };
  for (const Case& c : cases) {
    MapLevel level(nullptr);
    Load(&level);
    LevelCell* cell = level.CellAt(2, 1);
    cell->object = c.object;
    cell->animatedObject = c.animated;
    cell->walls = c.walls;
    const std::string what = std::to_string(c.object) + "/" + std::to_string(c.animated) + "/" +
                             std::to_string(c.walls) + " to " + std::to_string(c.state);
    EXPECT_EQ(level.SetSwitchState(2, 1, c.wall, c.state), c.changed) << what;
    EXPECT_EQ(cell->object, c.objectAfter) << what;
    EXPECT_EQ(cell->animatedObject, c.animatedAfter) << what;
    EXPECT_EQ(cell->walls, c.wallsAfter) << what;
    EXPECT_EQ(level.edits.Count(), c.changed) << what << ": one logged edit per change";
    if (c.changed) {
      EXPECT_EQ(level.GetSwitchState(2, 1, c.wall), c.state != 0) << what;
      // The logged value must equal what the cell now holds in the logged layer, or replaying the
      // edit after a reload would put the switch in another state.
      EXPECT_EQ(level.edits.At(0).value, CellLayerValue(*cell, level.edits.At(0).layer)) << what;
    }
  }
}

TEST_F(MapLevelTest, SwitchesWithoutACellChangeNothing) {
  MapLevel level(nullptr);
  level.width = 4;
  level.height = 3;
  // The position is inside the 4 by 3 sides but no grid is allocated. SetCell would log such an
  // edit; a switch does not, because its new value depends on the cell's present one. The empty
  // log at the end covers these two calls as well.
  EXPECT_EQ(level.SetSwitchState(1, 1, 0, 1), 0) << "no cells";
  EXPECT_EQ(level.SetSwitchState(1, 1, 1, 1), 0);
  Load(&level);
  for (const auto& [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {32767, 0}}) {
    EXPECT_EQ(level.SetSwitchState(x, y, 1, 1), 0) << x << "," << y;
    EXPECT_EQ(level.GetSwitchState(x, y, 1), 0);
  }
  EXPECT_EQ(level.edits.Count(), 0);
}

TEST_F(MapLevelTest, ArrivalSideReadsStairWallsThenStairTiles) {
  struct Case {
    uint32_t walls;
    uint8_t tile;
    int side;
  };
  // Any nonzero wall value settles the answer and the tile is not consulted: wall 2 over stair
  // tile 32 gives -1. The whole wall value is compared, so 0x80000001 is not taken for 1. Only
  // with no wall does tile 32 or 64 give 1.
  const Case cases[] = {
      {1, 0, 1},   {124, 0, 1}, {126, 0, 1}, {2, 32, -1}, {125, 64, -1}, {0x80000001, 0, -1},
      {0, 32, 1},  {0, 64, 1},  {0, 33, -1}, {0, 0, -1},
  };
  MapLevel level(nullptr);
  Load(&level);
  for (const Case& c : cases) {
    level.CellAt(0, 0)->walls = c.walls;
    level.CellAt(0, 0)->tile = c.tile;
    EXPECT_EQ(level.ArrivalSide(0, 0), c.side) << c.walls << "/" << int(c.tile);
  }
  EXPECT_EQ(level.ArrivalSide(4, 0), -1) << "outside";
  level.FreeCells();
  EXPECT_EQ(level.ArrivalSide(0, 0), -1) << "no cells";
}

TEST_F(MapLevelTest, NamesLoseTheirLeadingBlanksAndTabs) {
  MapLevel level(nullptr);
  // Only the front is trimmed; the blank after the word stays. Setting null afterwards removes the
  // name.
  level.SetName(" \t Cellar ");
  EXPECT_STREQ(level.name, "Cellar ");
  level.SetName(nullptr);
  EXPECT_EQ(level.name, nullptr);
}

using LevelTriggersTest = WorldTest;

TEST_F(LevelTriggersTest, CollectTriggersListsThoseNamingTheLevelInOrder) {
  // Triggers are listed by their position from 0, not by the number given to AddTrigger. Position
  // 0 matches by a condition, 2 by its travel action and 3 by its conditions, listed once although
  // two of them carry 70. Position 1 names level 71, and in position 4 the 70 is a plain constant,
  // not a level.
  MapLevel* level = AddLevel(70, 4, 4);
  AddTrigger(1, false, {MakeCondition(kConditionObjectSwitch, 70, 1)});
  AddTrigger(2, false, {MakeCondition(kConditionObjectSwitch, 71, 1)});
  Trigger* byAction = AddTrigger(3, true, {});
  Action* travel = MakeAction(1282, 70);
  travel->AdoptExpression(new Expression);
  byAction->actions.InsertSorted(travel, 0);
  AddTrigger(4, false, {MakeCondition(kConditionFlagSet, 70), MakeCondition(0x80 | kConditionCellEvent, 70)});
  AddTrigger(5, false, {MakeCondition(kConditionConstant, 70, 1)});
  // A stale entry that must be gone afterwards, since collecting rebuilds the list instead of
  // adding to it.
  level->triggerIndexes.Add(99);
  level->CollectTriggers();
  std::vector<int32_t> got(level->triggerIndexes.begin(), level->triggerIndexes.end());
  EXPECT_EQ(got, (std::vector<int32_t>{0, 2, 3}));
  world_->UnloadTriggers();
  level->CollectTriggers();
  EXPECT_EQ(level->triggerIndexes.Count(), 0);
}

}  // namespace
