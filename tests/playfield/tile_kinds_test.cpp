// The tile kinds, the place of a tile index on its sheets, and the class
// tables of walls, objects, animated objects and trees.
#include <gtest/gtest.h>

#include <string>

#include "playfield/tile_kinds.h"

namespace {

// Runs classOf over 0 to entries - 1 and counts the results equal to value, so a whole table can
// be checked by its totals.
template <class F>
int CountOf(uint32_t entries, F classOf, int value) {
  int n = 0;
  for (uint32_t v = 0; v < entries; ++v) n += classOf(v) == value ? 1 : 0;
  return n;
}

// The frame count and height fix the size of a sheet: kTileWall16 has 15 * 16 = 240 rows, ground 4
// * 32 = 128. Kinds 0 and 11 lie just outside the valid numbers and must give null, so callers
// have to check before using the result.
TEST(TileKinds, FramesAndHeightsPerKind) {
  const struct { int kind; int frames; int height; bool keyed; } kRows[] = {
      {kTileBackground, 3, 32, true}, {kTileGround, 4, 32, true},  {kTileDecoration, 2, 32, true},
      {kTileShade, 1, 32, false},     {kTileTree, 4, 32, true},    {kTileWall, 4, 32, true},
      {kTileWall16, 15, 16, false},   {kTileObject, 1, 32, true},  {kTileAnimObject, 4, 32, true},
      {kTileItem, 1, 32, true}};
  for (const auto& r : kRows) {
    const TileKindInfo* info = TileKindOf(r.kind);
    ASSERT_NE(info, nullptr) << r.kind;
    EXPECT_EQ(info->framesPerSheet, r.frames) << r.kind;
    EXPECT_EQ(info->frameHeight, r.height) << r.kind;
    EXPECT_EQ(info->keyed, r.keyed) << r.kind;
  }
  EXPECT_EQ(TileKindOf(0), nullptr);
  EXPECT_EQ(TileKindOf(11), nullptr);
}

// Background 8 at three frames a sheet gives sheet 2 frame 2, and animated object 131 at four
// gives sheet 32 frame 3. Pieces of kTileWall16 count from 1 and a set spans two sheets: piece 15
// of set 1 is the last frame of sheet 0, piece 16 opens sheet 1, and set 2 starts on sheet 2.
TEST(TileKinds, AnIndexLiesOnSheetIndexOverFramesInFrameIndexModFrames) {
  const struct { int kind; int32_t index; const char* sheet; int32_t frame; } kRows[] = {
      {kTileGround, 5, "tiles/tiles_1.bmp", 1},
      {kTileObject, 7, "tiles/objects_7.bmp", 0},  // one frame a sheet: the whole sheet
      {kTileBackground, 8, "tiles/background_2.bmp", 2},
      {kTileWall16, Wall16Index(1, 15), "tiles/walls16_0.bmp", 14},
      {kTileWall16, Wall16Index(1, 16), "tiles/walls16_1.bmp", 0},
      {kTileWall16, Wall16Index(2, 1), "tiles/walls16_2.bmp", 0},
      {kTileAnimObject, 4 * 32 + 3, "tiles/animobjects_32.bmp", 3},
      {kTileShade, 0, "tiles/shade_0.bmp", 0},
      {kTileItem, 9, "tiles/item_9.bmp", 0}};
  for (const auto& r : kRows) {
    const TilePlace place = TilePlaceOf(r.kind, r.index);
    char name[48];
    ASSERT_TRUE(TileSheetName(r.kind, place.sheet, name, sizeof name)) << r.kind;
    EXPECT_STREQ(name, r.sheet) << r.kind << " " << r.index;
    EXPECT_EQ(place.frame, r.frame) << r.kind << " " << r.index;
  }
}

// Sheet -1 marks a place that does not exist, and TileSheetName refuses it in turn.
TEST(TileKinds, NegativeIndicesAndUnknownKindsHaveNoSheet) {
  EXPECT_EQ(TilePlaceOf(kTileWall16, Wall16Index(0, 1)).sheet, -1);  // set 0
  EXPECT_EQ(TilePlaceOf(kTileTree, -4).sheet, -1);                   // trees of kind 0
  EXPECT_EQ(TilePlaceOf(0, 3).sheet, -1);
  // The old text shows that a failed call empties the buffer instead of leaving a previous name in
  // it.
  char name[48] = "stale";
  EXPECT_FALSE(TileSheetName(kTileWall, -1, name, sizeof name));
  EXPECT_STREQ(name, "");
  // The name needs 23 characters and a terminator. The array starts uninitialised, so the
  // comparison below relies on the failed call having written the empty string.
  char tiny[8];
  EXPECT_FALSE(TileSheetName(kTileAnimObject, 1, tiny, sizeof tiny));  // does not fit
  EXPECT_STREQ(tiny, "");
}

// Totals over a whole table catch a wrong range anywhere in it, including one that the single
// values tested below do not touch. Class 3 must not occur among the walls.
TEST(TileKinds, ClassCountsMatchTheRangeLists) {
  const struct { const char* table; uint32_t entries; uint8_t (*of)(uint32_t); int value; int count; } kRows[] = {
      {"walls", kWallKindEntries, WallKindOf, 1, 73},          {"walls", kWallKindEntries, WallKindOf, 2, 25},
      {"walls", kWallKindEntries, WallKindOf, 4, 28},          {"walls", kWallKindEntries, WallKindOf, 3, 0},
      {"objects", kObjectKindEntries, ObjectKindOf, 1, 207},   {"objects", kObjectKindEntries, ObjectKindOf, 2, 3},
      {"objects", kObjectKindEntries, ObjectKindOf, 3, 44},    {"objects", kObjectKindEntries, ObjectKindOf, 4, 84},
      {"animated", kAnimKindEntries, AnimObjectKindOf, 1, 114}, {"animated", kAnimKindEntries, AnimObjectKindOf, 2, 1},
      {"animated", kAnimKindEntries, AnimObjectKindOf, 3, 6},  {"trees", kTreeEntries, TreeFlagOf, 1, 10}};
  for (const auto& r : kRows) EXPECT_EQ(CountOf(r.entries, r.of, r.value), r.count) << r.table << " " << r.value;
}

// The values sit on both sides of range ends: walls turn from 0 to 1 between 17 and 18 and back to
// 0 between 352 and 353. Far larger values such as 0x3FFFFFFF must give class 0 and not read past
// a table.
TEST(TileKinds, RangeEndsAndValuesBeyondTheTables) {
  const struct { uint8_t (*of)(uint32_t); uint32_t value; uint8_t kind; } kRows[] = {
      {WallKindOf, 17, 0},        {WallKindOf, 18, 1},      {WallKindOf, 21, 1},     {WallKindOf, 0, 2},
      {WallKindOf, 1, 2},         {WallKindOf, 2, 0},       {WallKindOf, 29, 4},     {WallKindOf, 352, 1},
      {WallKindOf, 353, 0},       {WallKindOf, 359, 0},     {WallKindOf, 360, 0},    {WallKindOf, 0x3FFFFFFF, 0},
      {ObjectKindOf, 0, 2},       {ObjectKindOf, 1, 3},     {ObjectKindOf, 3, 0},    {ObjectKindOf, 27, 4},
      {ObjectKindOf, 55, 1},      {ObjectKindOf, 95, 2},    {ObjectKindOf, 322, 1},  {ObjectKindOf, 517, 4},
      {ObjectKindOf, 544, 1},     {ObjectKindOf, 545, 0},   {ObjectKindOf, 551, 0},  {ObjectKindOf, 552, 0},
      {ObjectKindOf, 65535, 0},   {AnimObjectKindOf, 0, 2}, {AnimObjectKindOf, 5, 3}, {AnimObjectKindOf, 10, 3},
      {AnimObjectKindOf, 11, 0},  {AnimObjectKindOf, 33, 1}, {AnimObjectKindOf, 252, 1}, {AnimObjectKindOf, 255, 0},
      {TreeFlagOf, 0, 1},         {TreeFlagOf, 1, 0},       {TreeFlagOf, 2, 1},      {TreeFlagOf, 7, 1},
      {TreeFlagOf, 11, 1},        {TreeFlagOf, 12, 0},      {TreeFlagOf, 22, 1},     {TreeFlagOf, 23, 0},
      {TreeFlagOf, 32, 0}};
  for (const auto& r : kRows) EXPECT_EQ(r.of(r.value), r.kind) << r.value;
}

TEST(TileKinds, TreeHeights) {
  const int8_t kHeights[] = {0, 3, 3, 1, 2, 1, 1, 6, 5, 3, 2, 16, 6, 10, 32, 7, 3, 4, 5, 2, 0, 8, 3};
  // The elements are one byte each, so sizeof is also their number, 23; with a wider type this
  // bound would run past the array. Entries from 23 on must have height 0.
  for (uint32_t k = 0; k < kTreeEntries; ++k) {
    EXPECT_EQ(TreeHeightOf(k), k < sizeof kHeights ? kHeights[k] : 0) << k;
  }
  EXPECT_EQ(TreeHeightOf(99), 0);
}

// The word holds four 6-bit pieces from bit 0 upwards, the set from bit 24 and the form in the top
// bits. Here it is 0x81781450: shifted right by 18 it gives 0x205E, whose low six bits are 30, the
// fourth piece. Without the mask the set number would leak into that piece.
TEST(TileKinds, WallFieldsOfAQuarterWall) {
  const uint32_t walls = 0x80000000u | 1u << 24 | 16 | 17u << 6 | 1u << 12 | 30u << 18;
  EXPECT_EQ(WallForm(walls), kWallQuarters);
  // With the top bits clear the same kind of word is a plain wall.
  EXPECT_EQ(WallForm(29), kWallPlain);
  EXPECT_EQ(Wall16Set(walls), 1);
  const int32_t pieces[4] = {16, 17, 1, 30};
  for (uint32_t q = 0; q < 4; ++q) EXPECT_EQ(Wall16Piece(walls, q), pieces[q]) << q;
}

}  // namespace
