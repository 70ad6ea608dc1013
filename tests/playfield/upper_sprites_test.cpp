// Trees, walls and objects of a block, and its animated objects: for each
// kind of cell value the tiles made, their places, depths, hit bits and
// tile indices, and the group records.
#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"
#include "playfield/block_cells.h"
#include "playfield/upper_sprites.h"
#include "tests/playfield/tile_fixture.h"

namespace {

// Puts one cell value into cell (1, 2) of a 3 by 3 level, builds the sprite group of the block
// that starts at cell (0, 0), and compares that group with a list of expected tiles. Build and
// ExpectTiles share group_: Build replaces it, and ExpectTiles reads whatever was built last, so
// the build must come first. Expected lists are in group order, which makes the order of creation
// part of what is checked. The last two tests also fill other cells, to check stepping of a whole
// group and the limits of a block.
constexpr uint32_t kBox = SpriteRefList::kHitBox;
// Includes the box bit, so a pixel-tested tile must carry both bits to match.
constexpr uint32_t kPixel = SpriteRefList::kHitBox | SpriteRefList::kHitPixel;
constexpr uint32_t kDiamond = SpriteRefList::kHitDiamond;
// Mask for the comparison of flags. With it an expected value of 0 means that none of the three
// hit bits is set, while other sprite flags are ignored.
constexpr uint32_t kHitBits = kBox | kPixel | kDiamond;
// The top bit selects the form with four quarter tiles, and the bits from 24 up hold the set
// number, here 1. Below them lie four 6-bit values from bit 0: upper left, upper right, lower
// left, lower right.
constexpr uint32_t kQuarters = 0x80000000u | 1u << 24;

// The cell under test is (1, 2): its top-left pixel is (32, 64).
constexpr int32_t kX = 1, kY = 2;

struct Expected {
  int kind;
  int32_t index;
  int32_t x, y, z;
  uint32_t hitBits;
};

class UpperSpritesTest : public TileTest {
 protected:
  void SetUp() override {
    TileTest::SetUp();
    level_ = Level(3, 3);
  }
  // The group is deleted before the base teardown, while layer_ can still be used for it.
  void TearDown() override {
    layer_->DeleteSpriteList(group_);
    TileTest::TearDown();
  }
  // Frees the group of the previous row, so sprite pointers taken from it must not be kept across
  // calls. Just the cell under test is overwritten; values a test put in other cells beforehand
  // stay and are built too.
  SpriteRefList* Build(const LevelCell& cell, bool animated = false, int32_t phase = 0) {
    layer_->DeleteSpriteList(group_);
    *level_->CellAt(kX, kY) = cell;
    group_ = animated ? BuildAnimObjectSprites(world_, level_, layer_, 0, 0, phase)
                      : BuildUpperSprites(world_, level_, layer_, 0, 0);
    return group_;
  }
  void ExpectTiles(const std::vector<Expected>& expected, const char* what) {
    // A wrong count ends this helper before the loop can index past the group. The calling test
    // goes on with its next row.
    ASSERT_EQ(group_->Count(), int(expected.size())) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
      const SpriteRef* r = group_->At(int(i));
      const Expected& e = expected[i];
      EXPECT_TRUE(IsTile(r->sprite, e.kind, e.index)) << what << " #" << i;
      EXPECT_EQ(r->sprite->x, e.x) << what << " #" << i;
      EXPECT_EQ(r->sprite->y, e.y) << what << " #" << i;
      EXPECT_EQ(r->sprite->z, e.z) << what << " #" << i;
      EXPECT_EQ(r->sprite->flags & kHitBits, e.hitBits) << what << " #" << i;
      EXPECT_EQ(r->sprite->layer, layer_) << what;
      EXPECT_EQ(r->a, 0u) << what;     // depth
      EXPECT_EQ(r->b, 1024u) << what;  // zoom
    }
  }
  // The initialisers go by position: walls are the sixth field of LevelCell, the object the
  // seventh and the animated object the eighth. A reordered struct would silently shift these
  // values.
  static LevelCell Walls(uint32_t w) { return LevelCell{0, 0, 0, 0, 0, w, 0, 0}; }
  static LevelCell Object(uint16_t o) { return LevelCell{0, 0, 0, 0, 0, 0, o, 0}; }

  MapLevel* level_ = nullptr;
  SpriteRefList* group_ = nullptr;
};

TEST_F(UpperSpritesTest, WallsByTheirKind) {
  // A plain wall value v gives tile v - 1, as 18 gives 17. In the quarters form set 1 also gives v
  // - 1, and set 2 adds 30, so 30 gives 59. Quarter value 16 is a top with depth 64 + 10000, value
  // 1 gets 64 + 1001, and the lower quarters at y 80 still take their depth from the cell's y of
  // 64. A lower top loses its box bit when the quarter above it is empty.
  const struct { const char* what; uint32_t walls; std::vector<Expected> tiles; } kRows[] = {
      {"kind 0", 2, {{kTileWall, 1, 32, 64, 64 + 1002, kBox}}},
      {"kind 1", 18, {{kTileWall, 17, 32, 64, 64 + 1002, kPixel}}},
      {"kind 2", 1, {{kTileWall, 0, 32, 64, 32 + 1002, 0}}},
      {"kind 4", 29, {{kTileWall, 28, 32, 64, 10000 + 64 + 1002, 0}}},
      {"other forms", 0x40000005u, {}},
      {"quarters", kQuarters | 16 | 16 << 6 | 1 << 12 | 1 << 18,
       {{kTileWall16, 15, 32, 64, 64 + 10000, kBox},
        {kTileWall16, 15, 48, 64, 64 + 10000, kBox},
        {kTileWall16, 0, 32, 80, 64 + 1001, kBox},
        {kTileWall16, 0, 48, 80, 64 + 1001, kBox}}},
      {"a lower top under an empty quarter", kQuarters | 16 << 12 | 5 << 18,
       {{kTileWall16, 15, 32, 80, 64 + 10000, 0}, {kTileWall16, 4, 48, 80, 64 + 1001, kBox}}},
      {"a lower top under a full quarter", kQuarters | 2 | 16 << 12,
       {{kTileWall16, 1, 32, 64, 64 + 1001, kBox}, {kTileWall16, 15, 32, 80, 64 + 10000, kBox}}},
      {"set 2", 0x82000000u | 30 << 6, {{kTileWall16, 30 + 29, 48, 64, 64 + 10000, kBox}}},
      {"set 0", 0x80000000u | 16 | 1 << 6, {}},
  };
  for (const auto& r : kRows) {
    Build(Walls(r.walls));
    ExpectTiles(r.tiles, r.what);
  }
}

TEST_F(UpperSpritesTest, ObjectsByTheirKind) {
  // The tile is again the value minus 1. Kind 2 drops the cell's y from the depth, giving 1002 in
  // place of 1066, and kind 4 adds 10000. A value past the table behaves like kind 0.
  const struct { const char* what; uint16_t object; Expected tile; } kRows[] = {
      {"kind 0", 3, {kTileObject, 2, 32, 64, 64 + 1002, kBox}},
      {"kind 1", 55, {kTileObject, 54, 32, 64, 64 + 1002, kPixel}},
      {"kind 2", 95, {kTileObject, 94, 32, 64, 1002, 0}},
      {"kind 3", 1, {kTileObject, 0, 32, 64, 64 + 1002, kDiamond}},
      {"kind 4", 27, {kTileObject, 26, 32, 64, 64 + 11002, 0}},
      {"beyond the table", 600, {kTileObject, 599, 32, 64, 64 + 1002, kBox}},
  };
  for (const auto& r : kRows) {
    Build(Object(r.object));
    ExpectTiles({r.tile}, r.what);
  }
  // Both tiles have depth 1066, so just their order in the group tells wall and object apart.
  LevelCell both = Walls(2);
  both.object = 3;
  Build(both);
  ExpectTiles({{kTileWall, 1, 32, 64, 1066, kBox}, {kTileObject, 2, 32, 64, 1066, kBox}}, "wall, then object");
}

TEST_F(UpperSpritesTest, TreesScatterByTheCellsSeed) {
  // The upper two bits of the byte are the count and the low bits the kind: 0xC3 is three trees of
  // kind 3, 0x42 one of kind 2. Kind 0 makes nothing even with a count of 3.
  const struct { const char* what; uint8_t trees; int32_t kind, count; uint32_t hitBits; } kRows[] = {
      {"three of kind 3", 0xC3, 3, 3, kBox},
      {"one bush, no obstacle", 0x42, 2, 1, 0},
      {"count 0", 0x03, 3, 0, 0},
      {"kind 0 with a count", 0xC0, 0, 0, 0},
  };
  for (const auto& r : kRows) {
    Build(LevelCell{0, 0, 0, 0, r.trees, 0, 0, 0});
    std::vector<Expected> tiles;
    // Seeding again after Build restarts the random sequence the builder used, so the loop below
    // can repeat its draws.
    SeedCell(kX, kY, 3);
    for (int32_t i = 0; i < r.count; ++i) {
      // The draws must stay in this order, y, then variant, then x, or the sequence no longer
      // matches the builder's.
      const int32_t ty = 64 + Rand() % 32 - 16;
      const int32_t variant = Rand() % 4;
      const int32_t tx = 32 + Rand() % 32 - 16;
      // Four variants per kind: kind 3 covers tiles 8 to 11. The depth follows the scattered y,
      // not the cell's.
      tiles.push_back({kTileTree, 4 * r.kind - 4 + variant, tx, ty, ty - TreeHeightOf(uint32_t(r.kind)) + 1000,
                       r.hitBits});
    }
    ExpectTiles(tiles, r.what);
  }
}

TEST_F(UpperSpritesTest, AnimatedObjectsShowTheirPhase) {
  // Four tiles per object, so value 33 starts at 4 * 32 = 128 and phase 2 shows 130. Phase 6 wraps
  // to 2.
  const struct { const char* what; uint8_t animated; int32_t phase; Expected tile; } kRows[] = {
      {"kind 0", 1, 0, {kTileAnimObject, 0, 32, 64, 64 + 1002, kBox}},
      {"kind 1", 33, 2, {kTileAnimObject, 128 + 2, 32, 64, 64 + 1002, kPixel}},
      {"kind 3", 5, 3, {kTileAnimObject, 16 + 3, 32, 64, 64 + 1002, kDiamond}},
      {"phase modulo 4", 1, 6, {kTileAnimObject, 2, 32, 64, 64 + 1002, kBox}},
  };
  for (const auto& r : kRows) {
    Build(LevelCell{0, 0, 0, 0, 0, 0, 0, r.animated}, true, r.phase);
    ExpectTiles({r.tile}, r.what);
  }
  // Kind 2 (flat, depth 999) is the table's entry 0, which no cell can
  // reach: value 0 is "no animated object".
  Build(LevelCell{}, true);
  EXPECT_EQ(group_->Count(), 0);
}

TEST_F(UpperSpritesTest, SetFrameAllStepsEveryAnimatedObject) {
  // Two more animated cells, filled before Build adds the third, so the group has members with
  // different values.
  level_->CellAt(0, 0)->animatedObject = 1;
  level_->CellAt(2, 1)->animatedObject = 5;
  Build(LevelCell{0, 0, 0, 0, 0, 0, 0, 33}, true);
  ASSERT_EQ(group_->Count(), 3);
  group_->SetFrameAll(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(group_->At(i)->sprite->frame, 3) << i;
  group_->SetFrameAll(4);  // a frame the strips lack
  for (int i = 0; i < 3; ++i) EXPECT_EQ(group_->At(i)->sprite->frame, 3) << i;
}

TEST_F(UpperSpritesTest, OnlyTheBlocksOwnCellsWithinTheLevel) {
  for (int32_t i = 0; i < 9; ++i) level_->CellAt(i % 3, i / 3)->object = 3;
  // The block starts at cell 3, just past the last column of the 3-wide level, so none of the nine
  // filled cells belongs to it.
  SpriteRefList* outside = BuildUpperSprites(world_, level_, layer_, 3, 0);
  EXPECT_EQ(outside->Count(), 0);
  delete outside;
  MapLevel* wide = Level(4, 1, 0x78);
  for (int32_t x = 0; x < 4; ++x) wide->CellAt(x, 0)->object = 3;
  // In a level four cells wide the block starting at cell 3 has one cell left, at 3 * 32 = 96.
  // Cells 0 to 2 belong to the block before it.
  SpriteRefList* edge = BuildUpperSprites(world_, wide, layer_, 3, 0);
  ASSERT_EQ(edge->Count(), 1);
  EXPECT_EQ(edge->At(0)->sprite->x, 96);
  layer_->DeleteSpriteList(edge);
}

}  // namespace
