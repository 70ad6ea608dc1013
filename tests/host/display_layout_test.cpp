/*
 * Checks the calculation that places a picture in a frame buffer: its size, the pixel where it
 * starts, the steps along x and y, and the turn, or an error for a screen that doesn't suit the
 * mode. Fixed tables cover accepted and refused screens, a sweep over many sizes checks the bounds
 * of whatever is accepted, and a round trip cuts a turned picture back out.
 */
#include "host/display_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::DisplayLayout;
using host::LayoutDisplay;
using host::Turn;

// `start` and the steps count pixels, not bytes, and a step is negative where the picture runs
// against the buffer.
struct Accepted {
  char mode;
  uint32_t w, h;
  bool rotated;
  uint32_t pw, ph;
  int64_t start;
  int32_t xStep, yStep;
  Turn turn;
};

TEST(DisplayLayoutTest, PlacesThePictureAsTheSurfaceDoes) {
  // For 'L' on 320 x 480, pixel (x, y) lies at 319 + 320 * x - y: (0, 0) is the end of the first
  // row and (479, 319) is 153280, the start of row 479. For 'H', 80 counts rows on a tall screen
  // but columns on 480 x 320.
  const Accepted cases[] = {
      {'P', 320, 320, false, 320, 320, 0, 1, 320, Turn::kNone},
      {'P', 320, 480, false, 320, 320, 0, 1, 320, Turn::kNone},
      {'S', 320, 480, false, 320, 320, 0, 1, 320, Turn::kNone},
      {'6', 160, 160, false, 160, 160, 0, 1, 160, Turn::kNone},
      {'6', 320, 320, false, 160, 160, 0, 1, 320, Turn::kNone},
      {'Q', 320, 480, false, 320, 480, 0, 1, 320, Turn::kNone},
      {'L', 480, 320, false, 480, 320, 0, 1, 480, Turn::kNone},
      {'L', 320, 480, false, 480, 320, 319, 320, -1, Turn::kClockwise},
      {'L', 320, 480, true, 480, 320, 479 * 320, -320, 1, Turn::kCounterClockwise},
      {'H', 320, 480, false, 320, 320, 80 * 320 + 319, 320, -1, Turn::kClockwise},
      {'H', 320, 480, true, 320, 320, 399 * 320, -320, 1, Turn::kCounterClockwise},
      {'H', 480, 480, false, 320, 320, 80 * 480 + 319, 480, -1, Turn::kClockwise},
      {'H', 480, 320, false, 320, 320, 80, 1, 480, Turn::kNone},
      {'H', 320, 320, false, 320, 320, 0, 1, 320, Turn::kNone},
      {'H', 160, 160, false, 160, 160, 0, 1, 160, Turn::kNone},
  };
  for (const Accepted& c : cases) {
    const DisplayLayout l = LayoutDisplay(c.mode, c.w, c.h, c.rotated);
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.w << "x" << c.h << " " << c.rotated);
    ASSERT_EQ(l.error, nullptr) << l.error;
    EXPECT_EQ(l.pictureWidth, c.pw);
    EXPECT_EQ(l.pictureHeight, c.ph);
    EXPECT_EQ(l.startPixel, c.start);
    EXPECT_EQ(l.xStep, c.xStep);
    EXPECT_EQ(l.yStep, c.yStep);
    EXPECT_EQ(l.turn, c.turn);
  }
}

TEST(DisplayLayoutTest, RefusesScreensThePictureWouldOverrunOrMisread) {
  struct Refused {
    char mode;
    uint32_t w, h;
    bool rotated;
  };
  // Each refusal has its own ground: a side too short, a rotation flag on a screen that isn't
  // turned, an unknown letter (case matters), or a side of zero or far too large.
  const Refused cases[] = {
      {'P', 160, 160, false},  // 320 x 320 pixels into a smaller buffer
      {'S', 320, 240, false},  {'Q', 240, 480, false}, {'6', 100, 160, false},
      {'L', 400, 480, false},  // turned 'L' maps the pen only 320 wide
      {'L', 320, 320, false},  {'H', 240, 480, false},  {'H', 320, 240, false},
      {'H', 100, 160, false},
      {'P', 320, 320, true},   // the flag means nothing here but swaps keys
      {'L', 480, 320, true},   {'X', 320, 320, false}, {'p', 320, 320, false},
      {'P', 0, 320, false},    {'P', 5000, 320, false},
  };
  for (const Refused& c : cases) {
    EXPECT_NE(LayoutDisplay(c.mode, c.w, c.h, c.rotated).error, nullptr)
        << c.mode << " " << c.w << "x" << c.h << " " << c.rotated;
  }
}

// Whatever the launcher accepts, every picture pixel lies in its frame buffer.
TEST(DisplayLayoutTest, EveryAcceptedPictureFitsTheFrameBuffer) {
  // The sizes sit on and just below the limits 160, 320 and 480, where a wrong comparison would
  // let a picture overrun.
  const uint32_t sizes[] = {1, 159, 160, 200, 319, 320, 400, 479, 480, 640};
  int accepted = 0;
  for (const char mode : {'P', 'H', 'L', 'Q', '6', 'S'}) {
    for (uint32_t w : sizes) {
      for (uint32_t h : sizes) {
        for (bool rotated : {false, true}) {
          const DisplayLayout l = LayoutDisplay(mode, w, h, rotated);
          if (l.error != nullptr) continue;
          ++accepted;
          const int64_t pixels = int64_t(w) * h;
          // The index moves by a fixed step along each axis, so its smallest and largest values
          // are at the corners and the pixels between need no check.
          for (uint32_t x : {0u, l.pictureWidth - 1}) {
            for (uint32_t y : {0u, l.pictureHeight - 1}) {
              const int64_t i = host::PicturePixel(l, x, y);
              EXPECT_TRUE(i >= 0 && i < pixels)
                  << mode << " " << w << "x" << h << " corner " << x << "," << y;
            }
          }
        }
      }
    }
  }
  // Refused screens are skipped, so without this a layout that refused everything would pass.
  EXPECT_GT(accepted, 30);
}

TEST(DisplayLayoutTest, LogicalPictureIsCutOutOfATurnedFrameBuffer) {
  const DisplayLayout layout = LayoutDisplay('H', 320, 480, false);
  // x ^ y stays below 512 for coordinates under 320, so a bar pixel of 0x1234 that slips into the
  // picture counts as wrong.
  std::vector<uint16_t> fb(320 * 480, 0x1234);  // the bars
  for (uint32_t y = 0; y < 320; ++y) {
    for (uint32_t x = 0; x < 320; ++x) fb[host::PicturePixel(layout, x, y)] = uint16_t(x ^ y);
  }
  const std::vector<uint16_t> picture = host::LogicalPicture(fb.data(), fb.size(), layout);
  ASSERT_EQ(picture.size(), 320u * 320u);
  int wrong = 0;
  for (uint32_t y = 0; y < 320; ++y) {
    for (uint32_t x = 0; x < 320; ++x) wrong += picture[y * 320 + x] != uint16_t(x ^ y);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(DisplayLayoutTest, DefaultScreensAreAccepted) {
  // kDisplayModes is a zero-terminated string with one letter per mode, so a letter added there is
  // tested here too.
  for (const char* m = host::kDisplayModes; *m != 0; ++m) {
    uint32_t w = 0, h = 0;
    host::DefaultScreen(*m, &w, &h);
    EXPECT_EQ(LayoutDisplay(*m, w, h, false).error, nullptr) << *m;
  }
}

}  // namespace
