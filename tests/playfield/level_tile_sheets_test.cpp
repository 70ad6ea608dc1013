// Preloading a level's tile sheets: exactly the sheets its cells use, each
// once, kind by kind; animated objects and empty forms load nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playfield/level_tile_sheets.h"
#include "tests/playfield/tile_fixture.h"

namespace {

class LevelTileSheetsTest : public TileTest {
 protected:
  // The cached bitmaps of tile sheets, in cache order.
  static std::vector<std::string> CachedSheets() {
    std::vector<std::string> out;
    for (int i = 0; i < gBitmapCache->Count(); ++i) {
      const char* name = gBitmapCache->KeyAt(i)->name;
      if (name != nullptr && std::string(name).rfind("tiles/", 0) == 0) out.push_back(name);
    }
    return out;
  }
  MapLevel* Furnished() {
    MapLevel* level = Level(4, 4);
    const LevelCell cells[] = {
        {1, 5, 2, 0xC2, 0xC3, 29, 55, 1},
        {1, 0, 0, 0, 0x40, 1, 0, 33},                               // trees of kind 0
        {3, 0, 0, 0, 0, 0x81000000u | 16 | 1 << 12, 0, 0},          // a quarter wall of set 1
        {1, 0, 0, 0, 0, 0x80000000u | 3, 0, 0},                     // set 0
        {1, 0, 0, 0, 0, 0x40000002u, 0, 0},                         // a form that draws nothing
        {3, 5, 2, 0xC2, 0xC3, 29, 55, 5},                           // the same sheets again
    };
    for (size_t i = 0; i < sizeof cells / sizeof cells[0]; ++i) {
      *level->CellAt(int32_t(i % 4), int32_t(i / 4)) = cells[i];
    }
    return level;
  }
};

TEST_F(LevelTileSheetsTest, EverySheetTheCellsUseOnceKindByKind) {
  ASSERT_TRUE(CachedSheets().empty());
  CollectLevelTileSheets(world_, Furnished());
  const std::vector<std::string> expected = {
      "tiles/background_0.bmp", "tiles/background_2.bmp", "tiles/tiles_1.bmp",   "tiles/tiledecors_0.bmp",
      "tiles/shade_1.bmp",      "tiles/trees_2.bmp",      "tiles/walls_0.bmp",   "tiles/walls_7.bmp",
      "tiles/walls16_0.bmp",    "tiles/walls16_1.bmp",    "tiles/objects_54.bmp"};
  EXPECT_EQ(CachedSheets(), expected);
  for (const std::string& name : expected) {
    EXPECT_EQ(gBitmapCache->KeyAt(gBitmapCache->Find(name.c_str(), 0))->refCount, 0) << name;  // kept, unused
  }
  CollectLevelTileSheets(world_, Furnished());  // nothing more: all are cached
  EXPECT_EQ(CachedSheets(), expected);
}

TEST_F(LevelTileSheetsTest, NothingIsKeptWhenTheCacheKeepsNoUnreferencedBitmaps) {
  gBitmapCache->SetKeepUnreferenced(false);
  CollectLevelTileSheets(world_, Furnished());
  EXPECT_TRUE(CachedSheets().empty());
}

TEST_F(LevelTileSheetsTest, ALevelWithoutCellsLoadsNothing) {
  CollectLevelTileSheets(world_, AddLevel(0x80, 4, 4));
  CollectLevelTileSheets(world_, nullptr);
  EXPECT_TRUE(CachedSheets().empty());
}

}  // namespace
