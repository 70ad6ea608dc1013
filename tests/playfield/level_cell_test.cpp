/*
 * Tests the packed form of a map cell, a flag byte followed by the fields it announces, and the
 * access to a cell's fields by layer number. Byte rows written by hand are decoded and encoded
 * again, input cut short is refused, and random cells go through story::EncodeGrid and back. Cells
 * are compared and printed through CellLayerValue.
 */
#include "playfield/level_cell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "tools/story/map_writer.h"

namespace {

LevelCell Cell(uint8_t background, uint8_t tile, uint8_t decoration, uint8_t shade, uint8_t trees,
               uint32_t walls, uint16_t object, uint8_t animated) {
  LevelCell c = {};
  c.background = background;
  c.tile = tile;
  c.decoration = decoration;
  c.shade = shade;
  c.trees = trees;
  c.walls = walls;
  c.object = object;
  c.animatedObject = animated;
  return c;
}

bool SameCell(const LevelCell& a, const LevelCell& b) {
  // Compares layer by layer instead of the raw memory, so unused bytes in the struct can't make
  // equal cells differ.
  for (uint32_t layer = 0; layer < kCellLayerCount; ++layer) {
    if (CellLayerValue(a, layer) != CellLayerValue(b, layer)) return false;
  }
  return true;
}

std::string Layers(const LevelCell& c) {
  std::string out;
  for (uint32_t layer = 0; layer < kCellLayerCount; ++layer) {
    out += (layer ? " " : "") + std::to_string(CellLayerValue(c, layer));
  }
  return out;
}

TEST(PackedGrid, FlagBytesSayWhichFieldsFollowInTheirOrder) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string layers;  // background tile decoration shade trees walls object animated
  };
  // Fields wider than a byte come lowest byte first: A5 02 is 0x02A5 = 677. Decoration, flag 0x01,
  // is stored last although it is layer 2, so in the full row the 6 at the end lands in the third
  // place.
  const Case cases[] = {
      {{0x00}, "0 0 0 0 0 0 0 0"},
      {{0x09, 0x41, 0x00, 0x00, 0x82, 0x07}, "0 0 7 0 0 2181038145 0 0"},
      {{0xFF, 1, 2, 3, 4, 0x78, 0x56, 0x34, 0x12, 0x34, 0x12, 5, 6}, "1 2 6 3 4 305419896 4660 5"},
      {{0x08, 0x41, 0x00, 0x00, 0x82}, "0 0 0 0 0 2181038145 0 0"},
      {{0x06, 0xA5, 0x02, 0x09}, "0 0 0 0 0 0 677 9"},
  };
  for (const Case& c : cases) {
    LevelCell cell = {};
    // Filled with junk so that the decoder has to set fields without a flag to zero itself.
    memset(&cell, 0xEE, sizeof cell);
    EXPECT_EQ(DecodeCell(c.bytes.data(), uint32_t(c.bytes.size()), &cell), c.bytes.size());
    EXPECT_EQ(Layers(cell), c.layers) << "flags " << int(c.bytes[0]);
    std::vector<uint8_t> again(kPackedCellMaxBytes);
    again.resize(EncodeCell(cell, again.data()));
    EXPECT_EQ(again, c.bytes) << "the smallest flag byte writes the same bytes back";
  }
}

TEST(PackedGrid, ACellCutShortIsNotDecoded) {
  const uint8_t full[] = {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Tries each length from 0 to 12 of a 13-byte cell.
  for (uint32_t left = 0; left < sizeof full; ++left) {
    LevelCell cell = Cell(9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(DecodeCell(full, left, &cell), 0u) << left;
    EXPECT_EQ(cell.walls, 9u) << "untouched";
  }
  // Flag 0x08 announces four bytes of walls, but only three follow.
  const uint8_t walls[] = {0x08, 1, 2, 3};
  LevelCell cell = {};
  EXPECT_EQ(DecodeCell(walls, sizeof walls, &cell), 0u);
}

TEST(PackedGrid, RandomCellsSurviveTheEncoderAndDecoder) {
  std::mt19937 random(18);
  std::vector<LevelCell> cells;
  for (int i = 0; i < 5000; ++i) {
    // One random bit per layer, so about half the fields are zero and many different flag bytes
    // occur.
    const uint32_t keep = random();  // which layers are set
    auto value = [&](int bit, uint32_t mask) { return keep & (1u << bit) ? (random() & mask) : 0; };
    cells.push_back(Cell(uint8_t(value(0, 0xFF)), uint8_t(value(1, 0xFF)), uint8_t(value(2, 0xFF)),
                         uint8_t(value(3, 0xFF)), uint8_t(value(4, 0xFF)), value(5, 0xFFFFFFFF),
                         uint16_t(value(6, 0xFFFF)), uint8_t(value(7, 0xFF))));
  }
  const std::vector<uint8_t> grid = story::EncodeGrid(cells);
  uint32_t at = 0;
  for (const LevelCell& expected : cells) {
    LevelCell got = {};
    // Packed cells follow each other without lengths or separators. Each start comes from the size
    // of the cell before, so one wrong size would spoil all the rest.
    const uint32_t n = DecodeCell(grid.data() + at, uint32_t(grid.size()) - at, &got);
    ASSERT_EQ(n, PackedCellBytes(PackedCellFlags(expected)));
    ASSERT_TRUE(SameCell(got, expected)) << Layers(expected) << " came back " << Layers(got);
    at += n;
  }
  EXPECT_EQ(at, grid.size());
}

TEST(PackedGrid, LayersKeepTheBitsTheirFieldsHold) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {kLayerBackground, 0x1FF}, {kLayerTile, 0x1FF}, {kLayerDecoration, 0x1FF}, {kLayerShade, 0x1FF},
      {kLayerTrees, 0x1FF},      {kLayerWalls, 0x82000041}, {kLayerObject, 0x12345}, {kLayerAnimatedObject, 0x1FF},
  };
  // Indexed by layer number, not by the row of the table above. Values lose the bits above their
  // field: 0x1FF becomes 0xFF in a byte, 0x12345 becomes 0x2345 in the 16-bit object, and walls
  // keep all 32.
  const uint32_t kept[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x82000041, 0x2345, 0xFF};
  for (const auto& [layer, value] : cases) {
    LevelCell cell = {};
    SetCellLayerValue(&cell, layer, value);
    EXPECT_EQ(CellLayerValue(cell, layer), kept[layer]) << "layer " << layer;
  }
  LevelCell cell = {};
  SetCellLayerValue(&cell, 8, 5);
  EXPECT_TRUE(SameCell(cell, LevelCell{})) << "layer 8 is no field";
}

TEST(PackedGrid, RegionPathsUseUpperCaseHexAndASlash) {
  // Shorter numbers are filled up with zeros to eight digits.
  EXPECT_EQ(story::RegionPath("Story", 0x2a), "Story/0000002A.rgn");
  EXPECT_EQ(story::RegionPath("Story", 0xDEADBEEF), "Story/DEADBEEF.rgn");
}

}  // namespace
