#include "gfx/dirty_grid.h"

#include "gfx/rect_list.h"

namespace {
// Bits first..last, both inclusive, each within 0..31.
uint32_t ColumnMask(int first, int last) {
  const uint32_t upTo = last >= 31 ? 0xFFFFFFFFu : (1u << (last + 1)) - 1u;
  return upTo & ~((1u << first) - 1u);
}
}  // namespace

void DirtyGrid::Init(const Rect& rect) {
  cellW_ = (rect.right + 31) / 32;
  cellH_ = (rect.bottom + 31) / 32;
  Clear();
}

void DirtyGrid::Clear() {
  for (uint32_t& row : rows_) row = 0;
}

void DirtyGrid::MarkAll() {
  for (uint32_t& row : rows_) row = 0xFFFFFFFFu;
}

void DirtyGrid::Mark(const Rect& rect) {
  // Clipped to the grid's real extent: a rect lying only in the last pixel
  // column or row still marks its cell. The exclusive edge of a rect that
  // reaches the end falls in column or row 32, which sets nothing. A grid
  // with cells of zero size clips everything away, so the divisions below
  // never see zero.
  const Rect grid{0, 0, kCells * cellW_, kCells * cellH_};
  Rect r;
  if (!IntersectRect(&r, rect, grid)) return;
  const int c0 = r.left / cellW_, c1 = r.right / cellW_;
  const int r0 = r.top / cellH_, r1 = r.bottom / cellH_;
  const uint32_t mask = ColumnMask(c0, c1 < kCells ? c1 : kCells - 1);
  for (int row = r0; row <= r1 && row < kCells; ++row) rows_[row] |= mask;
}

void DirtyGrid::ToRects(RectList* list, const Rect& clip) const {
  int runStart = -1;
  for (int r = 0; r < kCells; ++r) {
    if (r < kCells - 1 && rows_[r] == rows_[r + 1]) {
      if (runStart < 0) runStart = r;
      continue;
    }
    AppendRowRuns(list, clip, rows_[r], runStart < 0 ? r : runStart, r);
    runStart = -1;
  }
}

void DirtyGrid::AppendRowRuns(RectList* list, const Rect& clip, uint32_t bits, int topRow,
                              int bottomRow) const {
  int c = 0;
  while (c < kCells) {
    if ((bits >> c & 1u) == 0) {
      ++c;
      continue;
    }
    const int c0 = c;
    while (c < kCells && (bits >> c & 1u) != 0) ++c;
    Rect band{c0 * cellW_, topRow * cellH_, c * cellW_, (bottomRow + 1) * cellH_};
    IntersectRect(&band, band, clip);
    list->Add(band);
  }
}

uint32_t DirtyGrid::DirtyArea() const {
  uint32_t cells = 0;
  for (uint32_t row : rows_) cells += uint32_t(__builtin_popcount(row));
  return cells * uint32_t(cellW_) * uint32_t(cellH_);
}
