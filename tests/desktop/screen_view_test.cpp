/*
 * Checks the geometry between the window and the frame buffer. A picture gets a whole scale and a
 * centred viewport, window points go back through that viewport to pixels, and a turned frame
 * buffer is copied or looked up so that it appears upright. The last test compares this turn with
 * the host's own display layout, since the two must agree on every sampled pixel.
 */
#include "host/desktop/screen_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using desktop::FitPicture;
using desktop::ScreenView;
using desktop::ViewRect;

TEST(ScreenViewTest, LargestScaleThatFits) {
  struct Case {
    int w, h;
    uint32_t pw, ph, scale;
  };
  // The tighter side decides, rounded down: 1016 / 320 gives 3 although the width would allow 6.
  // The result is never below 1, even for an empty area.
  const Case cases[] = {
      {1920, 1080 - 64, 320, 320, 3}, {1280, 1024, 480, 320, 2}, {320, 320, 320, 320, 1},
      {200, 200, 320, 320, 1},        {0, 0, 320, 320, 1},       {3840, 2160, 160, 160, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop::LargestScale(c.w, c.h, c.pw, c.ph), c.scale) << c.w << "x" << c.h;
  }
}

TEST(ScreenViewTest, PictureIsCentredAtAWholeScaleOrShrunkToFit) {
  struct Case {
    int outW, outH;
    uint32_t w, h;
    ViewRect r;
  };
  // 1000 x 700 allows scale 2, so x is (1000 - 640) / 2 = 180. When not even scale 1 fits, the
  // tighter side sets the size: height 100 gives width 480 * 100 / 320 = 150.
  const Case cases[] = {
      {640, 640, 320, 320, {0, 0, 640, 640}},
      {1000, 700, 320, 320, {180, 30, 640, 640}},
      {1920, 1080, 480, 320, {240, 60, 1440, 960}},
      {300, 400, 320, 320, {0, 50, 300, 300}},  // too small: shrunk, proportions kept
      {400, 100, 480, 320, {125, 0, 150, 100}},
  };
  for (const Case& c : cases) {
    const ViewRect r = FitPicture(c.outW, c.outH, c.w, c.h);
    EXPECT_EQ(r.x, c.r.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.y, c.r.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.w, c.r.w) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.h, c.r.h) << c.outW << "x" << c.outH;
  }
}

TEST(ScreenViewTest, WindowPointsMapToFrameBufferPixels) {
  ScreenView v;
  v.fbWidth = 320;
  v.fbHeight = 320;
  v.viewport = {100, 50, 960, 960};  // scale 3
  struct Case {
    int wx, wy;
    bool clamp, inside;
    uint32_t x, y;
  };
  // The right and bottom edges are exclusive: 1059 is pixel 959 / 3 = 319, 1060 is outside. Column
  // 99 needs its check before the division, because -1 / 3 is 0 in C++ and would pass as the first
  // pixel. With clamp, an outside point takes the nearest edge pixel.
  const Case cases[] = {
      {100, 50, false, true, 0, 0},       {102, 52, false, true, 0, 0},
      {103, 53, false, true, 1, 1},       {1059, 1009, false, true, 319, 319},
      {1060, 500, false, false, 0, 0},    {99, 500, false, false, 0, 0},
      {1060, 500, true, true, 319, 150},  {-40, 2000, true, true, 0, 319},
  };
  for (const Case& c : cases) {
    uint32_t x = 0, y = 0;
    EXPECT_EQ(desktop::WindowToFrameBuffer(v, c.wx, c.wy, c.clamp, &x, &y), c.inside)
        << c.wx << "," << c.wy;
    if (c.inside) {
      EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
      EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
    }
  }
}

TEST(ScreenViewTest, TurnedScreensAreShownUpright) {
  // A 3 x 2 frame buffer holding 0..5 row by row.
  const std::vector<uint16_t> fb = {0, 1, 2, 3, 4, 5};
  struct Case {
    host::Turn turn;
    std::vector<uint16_t> upright;  // 2 x 3 when turned
  };
  const Case cases[] = {
      {host::Turn::kNone, {0, 1, 2, 3, 4, 5}},
      {host::Turn::kClockwise, {2, 5, 1, 4, 0, 3}},
      {host::Turn::kCounterClockwise, {3, 0, 4, 1, 5, 2}},
  };
  for (const Case& c : cases) {
    ScreenView v;
    v.fbWidth = 3;
    v.fbHeight = 2;
    v.turn = c.turn;
    // Rows are wider than the picture, so mixing up row length and width shows, and 0xFFFF, absent
    // from the source, marks pixels not written.
    std::vector<uint16_t> out(8 * v.UprightHeight(), 0xFFFF);  // rows of 8
    desktop::CopyUpright(v, fb.data(), out.data(), 8);
    std::vector<uint16_t> got;
    for (uint32_t y = 0; y < v.UprightHeight(); ++y) {
      for (uint32_t x = 0; x < v.UprightWidth(); ++x) got.push_back(out[y * 8 + x]);
    }
    EXPECT_EQ(got, c.upright) << int(c.turn);
  }
}

// On a screen held sideways the upright view is the module's own picture.
TEST(ScreenViewTest, UprightViewOfATurnedModeIsTheLogicalPicture) {
  for (bool rotated : {false, true}) {
    for (char mode : {'L', 'H'}) {
      const host::DisplayLayout layout = host::LayoutDisplay(mode, 320, 480, rotated);
      ASSERT_EQ(layout.error, nullptr);
      ScreenView v;
      v.fbWidth = 320;
      v.fbHeight = 480;
      v.turn = layout.turn;
      const uint32_t barX = mode == 'H' ? 80 : 0;  // the picture sits between bars
      for (uint32_t y = 0; y < layout.pictureHeight; y += 7) {
        for (uint32_t x = 0; x < layout.pictureWidth; x += 5) {
          uint32_t fx = 0, fy = 0;
          desktop::UprightToFrameBuffer(v, x + barX, y, &fx, &fy);
          // Both sides are row-by-row indices into the 320-wide frame buffer.
          EXPECT_EQ(int64_t(fy) * 320 + fx, host::PicturePixel(layout, x, y))
              << mode << rotated << " " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
