// MapBlocks: the collision's view of the game's map block cache. A block
// is 3 x 3 cells (96 x 96 level pixels); block (column c, row r) covers
// pixels c x 96 .. c x 96 + 95 and r x 96 .. r x 96 + 95. While a block is
// built it has two sprite groups in the object layer, both present
// (empty or not): its upper objects (trees, walls, objects) and its
// animated objects; an unbuilt block has neither. The tables hold 50 x 50
// blocks, so levels are at most 150 cells a side.
//
// The game embeds one and points gMapBlocks at it while it exists; it
// owns the groups and keeps the tables current. Tests fill their own.
#pragma once

#include <cstdint>

class SpriteRefList;

struct MapBlocks {
  static constexpr int32_t kSide = 50;
  static constexpr int32_t kBlockPixels = 96;

  // The groups of block (column, row); null when the block is not built
  // or lies outside the tables.
  SpriteRefList* Upper(int32_t column, int32_t row) const {
    return Inside(column, row) ? upper[row][column] : nullptr;
  }
  SpriteRefList* Animated(int32_t column, int32_t row) const {
    return Inside(column, row) ? animated[row][column] : nullptr;
  }
  static bool Inside(int32_t column, int32_t row) {
    return column >= 0 && column < kSide && row >= 0 && row < kSide;
  }
  // The block column or row of a level pixel coordinate: truncated toward
  // zero and clamped at 0 below (an index past the tables has no group).
  static int32_t BlockOf(int32_t pixel) {
    const int32_t b = pixel / kBlockPixels;
    return b < 0 ? 0 : b;
  }

  SpriteRefList* upper[kSide][kSide] = {};     // [row][column]
  SpriteRefList* animated[kSide][kSide] = {};  // [row][column]
};

// The game's tables while it has them; null before and after, when every
// block counts as unbuilt.
extern const MapBlocks* gMapBlocks;
