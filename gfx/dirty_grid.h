// DirtyGrid: which parts of a view or of the screen must be redrawn, as a
// fixed 32 x 32 grid of cells, one u32 bit mask per row (bit c = column c).
// Held by value by every View (view coordinates) and by the Application as
// its screen grid. Marks err on the large side; Init clears them.
#pragma once

#include <cstdint>

#include "gfx/rect.h"

class RectList;

class DirtyGrid {
 public:
  static constexpr int kCells = 32;

  // Cells of ceil(right / 32) x ceil(bottom / 32) pixels; clears every mark.
  void Init(const Rect& rect);
  void Clear();
  void MarkAll();
  // Marks every cell the rect touches, including the cell holding its
  // exclusive right and bottom edge; the part outside the grid is dropped.
  void Mark(const Rect& rect);
  // Appends the marked area to list: identical neighbouring rows merge into
  // one band, each band gives one rect per run of marked columns, each rect
  // clipped to clip (empty results are appended too). Top to bottom, then
  // left to right.
  void ToRects(RectList* list, const Rect& clip) const;
  // Marked cells x cell width x cell height, in pixels.
  uint32_t DirtyArea() const;

  int32_t CellW() const { return cellW_; }
  int32_t CellH() const { return cellH_; }
  uint32_t Row(int r) const { return rows_[r]; }

 private:
  void AppendRowRuns(RectList* list, const Rect& clip, uint32_t bits, int topRow,
                     int bottomRow) const;

  int32_t cellW_ = 0;
  int32_t cellH_ = 0;
  uint32_t rows_[kCells] = {};
};
