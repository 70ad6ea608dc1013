#include "gfx/surface_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kW = 200, kH = 130;  // more than one tile each way, not whole tiles
constexpr uint16_t kUntouched = 0x7777;

// A w x h picture in a buffer with room on both sides, laid out by steps;
// `first` is the byte offset of pixel (0, 0) within the picture's bytes.
struct Area {
  std::vector<uint16_t> buffer;
  SurfaceDesc desc;
  static constexpr size_t kPad = 32;

  Area(int32_t xStep, int32_t yStep, int64_t first, size_t bytes)
      : buffer(bytes / 2 + 2 * kPad, kUntouched) {
    desc = SurfaceDesc{16, xStep, yStep,
                       reinterpret_cast<uint8_t*>(buffer.data() + kPad) + first};
  }
  uint16_t At(int32_t x, int32_t y) const {
    uint16_t p;
    memcpy(&p, desc.pixels + int64_t(x) * desc.xStep + int64_t(y) * desc.yStep, 2);
    return p;
  }
  void Put(int32_t x, int32_t y, uint16_t v) {
    memcpy(desc.pixels + int64_t(x) * desc.xStep + int64_t(y) * desc.yStep, &v, 2);
  }
  int Count(uint16_t v) const {
    int n = 0;
    for (uint16_t p : buffer) n += p == v;
    return n;
  }
};

// Always even, so never the odd sentinel.
uint16_t Pattern(int32_t x, int32_t y) { return uint16_t((x * 53 + y * 211) << 1); }

Area Source(int32_t w = kW, int32_t h = kH) {
  Area a(2, 2 * w, 0, size_t(w) * h * 2);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) a.Put(x, y, Pattern(x, y));
  }
  return a;
}

// Pixels of r copied, every other byte of dst as it was.
void ExpectCopied(const Area& dst, const Rect& r, size_t pictureBytes) {
  int wrong = 0;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) wrong += dst.At(x, y) != Pattern(x, y);
  }
  EXPECT_EQ(wrong, 0);
  const int64_t copied = int64_t(r.right - r.left) * (r.bottom - r.top);
  EXPECT_EQ(dst.Count(kUntouched), int64_t(pictureBytes / 2 + 2 * Area::kPad) - copied);
}

TEST(SurfaceCopyTest, AnEmptyRectangleCopiesNothing) {
  const Area src = Source();
  Area dst(2, 2 * kW, 0, size_t(kW) * kH * 2);
  for (const Rect& r : {Rect{5, 5, 5, 50}, Rect{5, 9, 50, 9}, Rect{50, 5, 10, 60}}) {
    CopySurfaceRect(src.desc, dst.desc, r, false);
    CopySurfaceRect(src.desc, dst.desc, r, true);
  }
  EXPECT_EQ(dst.Count(kUntouched), int(dst.buffer.size()));
}

// Mirrored both ways with the same steps: the one block must start at the
// lowest address the picture covers, not at pixel (0, 0).
TEST(SurfaceCopyTest, WholePictureWithNegativeStepsIsOneBlockFromTheLowestAddress) {
  const size_t bytes = size_t(kW) * kH * 2;
  const int64_t last = int64_t(bytes) - 2;
  Area src(-2, -2 * kW, last, bytes);
  for (int32_t y = 0; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) src.Put(x, y, Pattern(x, y));
  }
  Area dst(-2, -2 * kW, last, bytes);
  CopySurfaceRect(src.desc, dst.desc, Rect{0, 0, kW, kH}, true);
  ExpectCopied(dst, Rect{0, 0, kW, kH}, bytes);
}

struct Layout {
  const char* what;
  int32_t xStep, yStep;
  int64_t first;
  size_t bytes;
};

// Rows like the source, rows of another length, turned both ways (the fast
// column paths) and steps no fast path knows (the general loop).
const Layout kLayouts[] = {
    {"same rows", 2, 2 * kW, 0, size_t(kW) * kH * 2},
    {"wider rows", 2, 2 * (kW + 40), 0, size_t(kW + 40) * kH * 2},
    {"rows upside down", 2, -2 * kW, int64_t(kH - 1) * 2 * kW, size_t(kW) * kH * 2},
    {"turned clockwise", 2 * kH, -2, 2 * (kH - 1), size_t(kW) * kH * 2},
    {"turned back", -2 * kH, 2, int64_t(kW - 1) * 2 * kH, size_t(kW) * kH * 2},
    {"padded pixels", 6, 6 * kW + 8, 0, size_t(6 * kW + 8) * kH},
};

TEST(SurfaceCopyTest, EveryLayoutGetsExactlyTheRectanglesPixels) {
  const Area src = Source();
  const Rect rects[] = {{0, 0, kW, kH}, {7, 3, 150, 129}, {96, 96, 97, 97}, {0, 100, kW, kH}};
  for (const Layout& l : kLayouts) {
    for (const Rect& r : rects) {
      for (bool whole : {false, true}) {
        if (whole && (r.left != 0 || r.top != 0 || r.right != kW || r.bottom != kH)) continue;
        SCOPED_TRACE(testing::Message() << l.what << " {" << r.left << "," << r.top << ","
                                        << r.right << "," << r.bottom << "} whole " << whole);
        Area dst(l.xStep, l.yStep, l.first, l.bytes);
        CopySurfaceRect(src.desc, dst.desc, r, whole);
        ExpectCopied(dst, r, l.bytes);
      }
    }
  }
}

// Source rows of 320 pixels against turned destinations: the fast paths,
// with edges that leave columns and rows outside their 4 x 4 blocks.
TEST(SurfaceCopyTest, TurnedFastPathsCopyTheSamePixelsAsTheGeneralLoop) {
  constexpr int32_t w = 320, h = 130;
  const Area src = Source(w, h);
  const size_t bytes = size_t(w) * h * 2;
  const Layout turned[] = {
      {"clockwise", 2 * h, -2, 2 * (h - 1), bytes},
      {"counter-clockwise", -2 * h, 2, int64_t(w - 1) * 2 * h, bytes},
  };
  const Rect rects[] = {{0, 0, w, h}, {3, 5, 318, 129}, {97, 1, 102, 3}, {0, 0, 1, h}};
  for (const Layout& l : turned) {
    for (const Rect& r : rects) {
      SCOPED_TRACE(testing::Message() << l.what << " {" << r.left << "," << r.top << ","
                                      << r.right << "," << r.bottom << "}");
      Area dst(l.xStep, l.yStep, l.first, l.bytes);
      CopySurfaceRect(src.desc, dst.desc, r, false);
      ExpectCopied(dst, r, l.bytes);
    }
  }
}

}  // namespace
