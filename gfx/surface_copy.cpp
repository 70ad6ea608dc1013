#include "gfx/surface_copy.h"

#include <cstddef>
#include <cstring>

// Three ways, cheapest first: areas that lie alike and hold the whole picture
// go as one block; areas whose rows run the same way go row by row; anything
// turned goes in 96 x 96 tiles visited column of tiles by column of tiles,
// each tile pixel by pixel, column by column from its top, or, for the steps
// of the handheld's sideways screens, in 4 x 4 blocks turned in registers.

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

// The general loop: column by column from the left, each from its top.
void CopyTileAnyway(const SurfaceDesc& src, const SurfaceDesc& dst, const Rect& t) {
  for (int32_t x = t.left; x < t.right; ++x) {
    const uint8_t* s = src.pixels + Offset(src, x, t.top);
    uint8_t* d = dst.pixels + Offset(dst, x, t.top);
    for (int32_t i = 0; i < t.bottom - t.top; ++i) {
      memcpy(d + ptrdiff_t(i) * dst.yStep, s + ptrdiff_t(i) * src.yStep, kPixelBytes);
    }
  }
}

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  memcpy(&v, p, sizeof v);
  return v;
}

uint64_t Pixel(uint64_t row, int k) { return (row >> (16 * k)) & 0xFFFF; }

// Source rows of neighbouring pixels (x step 2), destination columns of
// neighbouring pixels (y step +-2), both y steps fixed: blocks of 4 x 4
// pixels are turned in registers, four 8-byte reads and four 8-byte writes.
// Columns and rows beyond the last whole block go the general way.
template <int32_t kSrcStep, int32_t kDstStep>
void CopyTileFast(const SurfaceDesc& src, const SurfaceDesc& dst, const Rect& t) {
  static_assert(kDstStep == kPixelBytes || kDstStep == -kPixelBytes, "columns of neighbours");
  // Rows y..y+3 in the order their pixels lie in memory: upwards when the
  // destination's y step is negative.
  constexpr int kFirst = kDstStep > 0 ? 0 : 3;
  constexpr int kAlong = kDstStep > 0 ? 1 : -1;
  const ptrdiff_t dx = dst.xStep;
  const uint8_t* const from = src.pixels + Offset(src, t.left, t.top);
  uint8_t* const to = dst.pixels + Offset(dst, t.left, t.top + kFirst);
  const int32_t columns = (t.right - t.left) / 4 * 4;
  const int32_t rows = (t.bottom - t.top) / 4 * 4;
  for (int32_t x = 0; x < columns; x += 4) {
    for (int32_t y = 0; y < rows; y += 4) {
      const uint8_t* s = from + ptrdiff_t(y) * kSrcStep + ptrdiff_t(x) * kPixelBytes;
      const uint64_t r0 = Load64(s + kFirst * kSrcStep);
      const uint64_t r1 = Load64(s + (kFirst + kAlong) * kSrcStep);
      const uint64_t r2 = Load64(s + (kFirst + 2 * kAlong) * kSrcStep);
      const uint64_t r3 = Load64(s + (kFirst + 3 * kAlong) * kSrcStep);
      uint8_t* d = to + ptrdiff_t(y) * kDstStep + ptrdiff_t(x) * dx;
      for (int k = 0; k < 4; ++k) {
        const uint64_t column =
            Pixel(r0, k) | Pixel(r1, k) << 16 | Pixel(r2, k) << 32 | Pixel(r3, k) << 48;
        memcpy(d + k * dx, &column, sizeof column);
      }
    }
  }
  const Rect rest[] = {{t.left + columns, t.top, t.right, t.bottom},
                       {t.left, t.top + rows, t.left + columns, t.bottom}};
  for (const Rect& part : rest) CopyTileAnyway(src, dst, part);
}

using TileCopy = void (*)(const SurfaceDesc&, const SurfaceDesc&, const Rect&);

struct FastTile {
  int32_t srcStep, dstStep;
  TileCopy copy;
};

// Back-buffer rows of 160, 320 and 480 pixels against the frame buffer's
// sideways steps on the handheld's screens.
constexpr FastTile kFastTiles[] = {
    {640, 2, CopyTileFast<640, 2>}, {640, -2, CopyTileFast<640, -2>},
    {960, 2, CopyTileFast<960, 2>}, {960, -2, CopyTileFast<960, -2>},
    {320, 2, CopyTileFast<320, 2>}, {320, -2, CopyTileFast<320, -2>},
};

TileCopy TileCopyFor(const SurfaceDesc& src, const SurfaceDesc& dst) {
  if (src.xStep != kPixelBytes) return CopyTileAnyway;
  for (const FastTile& f : kFastTiles) {
    if (f.srcStep == src.yStep && f.dstStep == dst.yStep) return f.copy;
  }
  return CopyTileAnyway;
}

void CopyTiles(const SurfaceDesc& src, const SurfaceDesc& dst, const Rect& r) {
  const TileCopy copy = TileCopyFor(src, dst);
  for (int32_t x = r.left; x < r.right; x += kCopyTile) {
    const int32_t right = r.right - x > kCopyTile ? x + kCopyTile : r.right;
    for (int32_t y = r.top; y < r.bottom; y += kCopyTile) {
      copy(src, dst, Rect{x, y, right, r.bottom - y > kCopyTile ? y + kCopyTile : r.bottom});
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
