// What start-up and shutdown leave in the launcher's frame buffer, checked
// against the demo's own bitmaps as the module decodes them: after command 1
// the loading screen over the title card with its side pieces, after
// command 4 black.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "tests/e2e/demo_screens.h"

namespace {

// A decoded bitmap copied out of the module: RGB565 and alpha 0..32 (32
// where the bitmap has no alpha plane).
struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> alpha;
  uint16_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint8_t AlphaAt(int32_t x, int32_t y) const { return alpha[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture Decoded(const char* bmpName) {
  Picture out;
  Bitmap* b = gBitmapCache->Get(bmpName, 0, true);
  if (b == nullptr) return out;
  out.width = b->width;
  out.height = b->height;
  for (int32_t y = 0; y < b->height; ++y) {
    const uint8_t* a = b->AlphaRow(y);
    for (int32_t x = 0; x < b->width; ++x) {
      out.pixels.push_back(b->PixelAt(x, y));
      out.alpha.push_back(a != nullptr ? a[x] : 32);
    }
  }
  gBitmapCache->Release(b);
  return out;
}

struct Region {
  std::string bmp;
  int32_t x, y;
};

// The second picture's side pieces (opaque, drawn over the first's).
std::vector<Region> SecondPieces(PictureShape shape) {
  if (shape == kShapeWide) {
    return {{"menus/main/loading2_left.bmp", 0, 0}, {"menus/main/loading2_right.bmp", 400, 0}};
  }
  if (shape == kShapeTall) {
    return {{"menus/main/loading2_top.bmp", 0, 0}, {"menus/main/loading2_bottom.bmp", 0, 400}};
  }
  return {};
}

struct Corner {
  int32_t x, y;
};
Corner PictureCorner(PictureShape shape) {
  return shape == kShapeWide ? Corner{80, 0} : shape == kShapeTall ? Corner{0, 80} : Corner{0, 0};
}

class StartupFrameBufferTest : public ::testing::TestWithParam<Screen> {};

TEST_P(StartupFrameBufferTest, InitLeavesTheLoadingScreenOverTheTitleCardAndShutdownBlack) {
  const Screen& screen = GetParam();
  host::HeadlessRunner runner(DemoRun(screen));
  std::vector<uint16_t> shown;
  Picture title, loading;
  std::vector<std::pair<Region, Picture>> pieces;
  runner.SetAfterInit([&](host::Launcher& launcher) {
    shown = PictureOf(launcher, screen);
    title = Decoded("load/load1.bmp");
    loading = Decoded("load/load2.bmp");
    for (const Region& r : SecondPieces(screen.shape)) pieces.push_back({r, Decoded(r.bmp.c_str())});
  });
  runner.Run();
  ASSERT_EQ(title.width, 320);
  ASSERT_EQ(loading.width, 320);
  const int32_t width = int32_t(screen.shape == kShapeWide ? 480 : 320);
  auto shownAt = [&](int32_t x, int32_t y) { return shown[size_t(y) * size_t(width) + size_t(x)]; };
  // The version label sits in the top right-hand corner, over everything.
  auto underLabel = [&](int32_t x, int32_t y) { return y < 24 && x >= width - 160; };

  // Where the loading screen is opaque it alone shows; where it is clear the
  // title card shows unblended (its flags were cleared).
  const Corner c = PictureCorner(screen.shape);
  int opaque = 0, clear = 0, wrong = 0;
  for (int32_t y = 0; y < 320; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      const uint8_t a = loading.AlphaAt(x, y);
      if (underLabel(c.x + x, c.y + y)) continue;
      if (a == 32) {
        ++opaque;
        wrong += shownAt(c.x + x, c.y + y) != loading.At(x, y);
      } else if (a == 0) {
        ++clear;
        wrong += shownAt(c.x + x, c.y + y) != title.At(x, y);
      }
    }
  }
  EXPECT_GT(opaque, 1000);
  EXPECT_GT(clear, 200);
  EXPECT_EQ(wrong, 0) << "pixels of the picture that are neither";

  for (const auto& [region, piece] : pieces) {
    int differing = 0;
    for (int32_t y = 0; y < piece.height; ++y) {
      for (int32_t x = 0; x < piece.width; ++x) {
        if (underLabel(region.x + x, region.y + y)) continue;
        differing += shownAt(region.x + x, region.y + y) != piece.At(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << region.bmp;
  }

  int lit = 0;
  for (uint16_t p : PictureOf(runner.launcher(), screen)) lit += p != 0;
  EXPECT_EQ(lit, 0) << "the farewell fades out over black";
}

INSTANTIATE_TEST_SUITE_P(Screens, StartupFrameBufferTest, ::testing::Values(kSquare, kWide, kTall),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
