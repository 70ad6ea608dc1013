// The cells of one map block (3 x 3 cells, 96 x 96 pixels, whose first cell
// is (cx, cy)) as the block builders walk them, and the per-cell reseeding
// of the shared random generator that makes a block look the same every
// time it is built: before each cell step of pass p the generator restarts
// from x x 131 + y x 73 + p x 51.
#pragma once

#include <cstdint>

#include "engine/random.h"
#include "playfield/map_level.h"

constexpr int32_t kBlockCells = 3;

// A rectangle of cells, ends exclusive; empty when x1 <= x0 or y1 <= y0.
struct CellSpan {
  int32_t x0, y0, x1, y1;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int32_t Columns() const { return x1 - x0; }
  int32_t Rows() const { return y1 - y0; }
};

// The block's own cells within the level; empty for a level without cells
// or a block outside it.
inline CellSpan BlockSpan(const MapLevel& level, int32_t cx, int32_t cy) {
  if (level.cells == nullptr || !level.HasValidSides() || cx < 0 || cy < 0) return CellSpan{0, 0, 0, 0};
  const int32_t x1 = cx + kBlockCells < level.width ? cx + kBlockCells : level.width;
  const int32_t y1 = cy + kBlockCells < level.height ? cy + kBlockCells : level.height;
  return CellSpan{cx, cy, x1, y1};
}

inline void SeedCell(int32_t x, int32_t y, int32_t pass) {
  SRand(uint32_t(x) * 131u + uint32_t(y) * 73u + uint32_t(pass) * 51u);
}
