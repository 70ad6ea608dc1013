#include "gfx/surface_copy.h"

#include <cstddef>
#include <cstring>

// Three ways, cheapest first: areas that lie alike and hold the whole picture
// go as one block; areas whose rows run the same way go row by row; anything
// turned goes pixel by pixel, in 96 x 96 tiles visited column of tiles by
// column of tiles, each tile column by column from its top.

namespace {

constexpr int32_t kPixelBytes = 2;

ptrdiff_t Offset(const SurfaceDesc& d, int32_t x, int32_t y) {
  return ptrdiff_t(x) * d.xStep + ptrdiff_t(y) * d.yStep;
}

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// The picture's r.right x r.bottom pixels fill one run of bytes.
bool IsOneRun(const SurfaceDesc& d, const Rect& r) {
  return Abs(d.xStep) == kPixelBytes && int64_t(Abs(d.yStep)) == int64_t(kPixelBytes) * r.right;
}

// From the lowest address the picture covers, which with negative steps is
// not pixel (0, 0).
void CopyBlock(const SurfaceDesc& src, const SurfaceDesc& dst, const Rect& r) {
  const ptrdiff_t alongX = ptrdiff_t(r.right - 1) * src.xStep;
  const ptrdiff_t alongY = ptrdiff_t(r.bottom - 1) * src.yStep;
  ptrdiff_t low = alongX < 0 ? alongX : 0;
  if (alongY < 0) low += alongY;
  memcpy(dst.pixels + low, src.pixels + low, size_t(r.right) * size_t(r.bottom) * kPixelBytes);
}

void CopyRows(const SurfaceDesc& src, const SurfaceDesc& dst, const Rect& r) {
  if (r.top == 0 && r.left == 0 && r.right == src.yStep / kPixelBytes && src.yStep == dst.yStep) {
    memcpy(dst.pixels, src.pixels, size_t(r.right) * size_t(r.bottom) * kPixelBytes);
    return;
  }
  const size_t bytes = size_t(r.right - r.left) * kPixelBytes;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    memcpy(dst.pixels + Offset(dst, r.left, y), src.pixels + Offset(src, r.left, y), bytes);
  }
}

// One column of n pixels from its top; the steps are known at compile time
// on the fast paths and 0 (read at run time) on the general one.
template <int32_t kSrcStep, int32_t kDstStep>
void CopyColumn(const uint8_t* s, uint8_t* d, int32_t n, int32_t srcStep, int32_t dstStep) {
  const ptrdiff_t ss = kSrcStep != 0 ? kSrcStep : srcStep;
  const ptrdiff_t ds = kDstStep != 0 ? kDstStep : dstStep;
  for (int32_t i = 0; i < n; ++i) memcpy(d + i * ds, s + i * ss, kPixelBytes);
}

using ColumnCopy = void (*)(const uint8_t*, uint8_t*, int32_t, int32_t, int32_t);

struct FastColumn {
  int32_t srcStep, dstStep;
  ColumnCopy copy;
};

// Back-buffer rows of 320 and 480 pixels against the frame buffer's
// sideways steps on the handheld's screens.
constexpr FastColumn kFastColumns[] = {
    {640, 2, CopyColumn<640, 2>},   {640, -2, CopyColumn<640, -2>},
    {960, 2, CopyColumn<960, 2>},   {960, -2, CopyColumn<960, -2>},
    {320, 2, CopyColumn<320, 2>},   {320, -2, CopyColumn<320, -2>},
};

ColumnCopy ColumnCopyFor(const SurfaceDesc& src, const SurfaceDesc& dst) {
  for (const FastColumn& f : kFastColumns) {
    if (f.srcStep == src.yStep && f.dstStep == dst.yStep) return f.copy;
  }
  return CopyColumn<0, 0>;
}

void CopyTiles(const SurfaceDesc& src, const SurfaceDesc& dst, const Rect& r) {
  const ColumnCopy copy = ColumnCopyFor(src, dst);
  for (int32_t tileX = r.left; tileX < r.right; tileX += kCopyTile) {
    const int32_t endX = r.right - tileX > kCopyTile ? tileX + kCopyTile : r.right;
    for (int32_t tileY = r.top; tileY < r.bottom; tileY += kCopyTile) {
      const int32_t rows = r.bottom - tileY > kCopyTile ? kCopyTile : r.bottom - tileY;
      for (int32_t x = tileX; x < endX; ++x) {
        copy(src.pixels + Offset(src, x, tileY), dst.pixels + Offset(dst, x, tileY), rows,
             src.yStep, dst.yStep);
      }
    }
  }
}

}  // namespace

void CopySurfaceRect(const SurfaceDesc& src, const SurfaceDesc& dst, const Rect& r, bool whole) {
  if (r.IsEmpty()) return;
  if (src.xStep == dst.xStep) {
    if (whole && src.yStep == dst.yStep && IsOneRun(src, r)) return CopyBlock(src, dst, r);
    if (src.xStep == kPixelBytes && src.yStep > 0) return CopyRows(src, dst, r);
  }
  CopyTiles(src, dst, r);
}
