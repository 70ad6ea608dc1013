// The map's tile sheets and the tables that class cell values. A tile of
// kind k and index i lies on sheet i / n in frame i % n (n the kind's
// frames per sheet); a sheet is the bitmap file the kind's pattern names
// with the sheet number, cut into frames of the kind's height (32 pixels;
// the sixteen-pixel walls 16). The class tables (wall, object and animated-
// object kinds, tree flags and heights) are written once below as lists of
// value ranges and expanded at compile time; a value beyond a table is of
// class 0. Pure data and pure functions.
#pragma once

#include <cstddef>
#include <cstdint>

enum TileKind : int32_t {
  kTileBackground = 1,
  kTileGround = 2,
  kTileDecoration = 3,
  kTileShade = 4,
  kTileTree = 5,
  kTileWall = 6,
  kTileWall16 = 7,
  kTileObject = 8,
  kTileAnimObject = 9,
  kTileItem = 10,
};
constexpr int32_t kTileKindFirst = kTileBackground;
constexpr int32_t kTileKindLast = kTileItem;
constexpr int32_t kTilePixels = 32;

struct TileKindInfo {
  const char* pattern;  // "%d" takes the sheet number
  int32_t framesPerSheet;
  int32_t frameHeight;
  bool keyed;           // drawn with TRANS_COLOR
};

// The kind's row; kinds outside 1..10 have none (null).
const TileKindInfo* TileKindOf(int32_t kind);

// Where a tile lies: sheet and frame, or sheet -1 for a negative index or
// a kind without sheets.
struct TilePlace {
  int32_t sheet;
  int32_t frame;
};
TilePlace TilePlaceOf(int32_t kind, int32_t index);

// Writes the sheet's file name into out; false (out empty) when the kind
// has no sheets, the sheet is negative or the name does not fit.
bool TileSheetName(int32_t kind, int32_t sheet, char* out, size_t size);

// ---- the class tables ----

constexpr uint32_t kWallKindEntries = 360;
constexpr uint32_t kObjectKindEntries = 552;
constexpr uint32_t kAnimKindEntries = 256;
constexpr uint32_t kTreeEntries = 32;

// Wall kinds: 0 an obstacle by its box, 1 by its pixels, 2 flat (drawn one
// row back, no obstacle), 4 above every figure.
uint8_t WallKindOf(uint32_t wall);
// Object (and animated-object) kinds: 0 box, 1 pixels, 2 flat, 3 diamond,
// 4 above every figure.
uint8_t ObjectKindOf(uint32_t object);
uint8_t AnimObjectKindOf(uint32_t animated);
// Tree kinds (trees & 31): 1 when such trees are no obstacle.
uint8_t TreeFlagOf(uint32_t treeKind);
// How far above its foot a tree of this kind sorts (pixels).
int8_t TreeHeightOf(uint32_t treeKind);

// ---- the walls layer ----
// Bits 30-31 give the form: 0 a plain wall (the value is the wall number),
// 2 four sixteen-pixel quarters; the other forms draw nothing. A quarter
// wall holds a set (bits 24-29, 0 none) and four pieces of five bits
// (upper-left, upper-right << 6, lower-left << 12, lower-right << 18; 0
// empty): pieces 1-15 of a set are on its first sheet, 16-30 on the next.
constexpr uint32_t kWallPlain = 0;
constexpr uint32_t kWallQuarters = 2;
constexpr int32_t kWall16Pieces = 15;

constexpr uint32_t WallForm(uint32_t walls) { return walls >> 30; }
constexpr int32_t Wall16Set(uint32_t walls) { return int32_t((walls >> 24) & 63); }
// Quarter 0..3: upper-left, upper-right, lower-left, lower-right.
constexpr int32_t Wall16Piece(uint32_t walls, uint32_t quarter) { return int32_t((walls >> (6 * quarter)) & 31); }
// The tile index of piece p (1..31) of set s (1..63).
constexpr int32_t Wall16Index(int32_t set, int32_t piece) { return 2 * kWall16Pieces * (set - 1) + piece - 1; }
