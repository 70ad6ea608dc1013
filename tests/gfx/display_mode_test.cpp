/*
 * Checks how ChooseDisplayMode places the picture in the launcher's frame buffer for a screen's
 * letter, size, steps and rotation. A picture pixel lies at byte start + x * xStep + y * yStep, so
 * a turned picture needs no separate case: its steps swap roles, one of them is negative, and
 * start moves to another corner. One test compares a table of screens with exact values. The other
 * sweeps sizes around the limits with both rotations and asks only that an accepted picture stays
 * inside the buffer.
 */
#include "gfx/display_mode.h"

#include <gtest/gtest.h>

namespace {

struct Row {
  LauncherScreen screen;
  bool supported;
  int32_t width, height, xStep, yStep;
  int64_t start;
  int32_t debugRowWidth, screenHeight, barRowBytes;
};

// Screens with the launcher's natural steps: 2 bytes a pixel, rows of the width.
LauncherScreen Screen(char letter, int32_t w, int32_t h, uint32_t rotation = 0) {
  return LauncherScreen{letter, w, h, 2, 2 * w, rotation};
}

constexpr bool kNo = false, kYes = true;

// In the turned rows a step in x moves a whole screen row and a step in y one pixel. For 'L' on
// 320 x 480 with rotation 0, start 319 * 2 is the top right pixel, x runs down the screen and y to
// the left; with rotation 1, start 479 * 640 is the bottom left pixel, x runs up and y to the
// right. Smaller pictures are centred: 320 on 480 leaves 80 on either side, which is 80 rows of
// 640 bytes when turned and 80 * 2 = 160 bytes when upright.
const Row kRows[] = {
    // 'L': direct 480-wide display, whatever steps the launcher reports.
    {Screen('L', 480, 320), kYes, 480, 320, 2, 960, 0, 480, 320, 0},
    {{'L', 480, 320, 4, 2000, 0}, kYes, 480, 320, 2, 960, 0, 480, 320, 0},
    {Screen('L', 480, 272), kYes, 480, 272, 2, 960, 0, 480, 272, 0},
    // 'L' on a portrait 480-high screen: turned to fill it.
    {Screen('L', 320, 480, 0), kYes, 480, 320, 640, -2, 319 * 2, 320, 480, 0},
    {Screen('L', 320, 480, 1), kYes, 480, 320, -640, 2, 479 * 640, 320, 480, 0},
    {Screen('L', 320, 320), kNo, 0, 0, 0, 0, 0, 320, 320, 0},
    {Screen('L', 400, 400), kNo, 0, 0, 0, 0, 0, 320, 400, 0},
    {Screen('L', 480, 0), kNo, 0, 0, 0, 0, 0, 480, 0, 0},
    // 'Q', 'P', '6', 'S': upright with the launcher's steps, if the screen holds them.
    {Screen('Q', 320, 480), kYes, 320, 480, 2, 640, 0, 320, 480, 0},
    {Screen('Q', 480, 320), kYes, 320, 320, 2, 960, 0, 480, 320, 0},
    {Screen('Q', 240, 480), kNo, 0, 0, 0, 0, 0, 320, 480, 0},
    {Screen('P', 320, 320), kYes, 320, 320, 2, 640, 0, 320, 320, 0},
    {Screen('P', 480, 320), kYes, 320, 320, 2, 960, 0, 480, 320, 0},
    {Screen('P', 320, 240), kNo, 0, 0, 0, 0, 0, 320, 240, 0},
    {Screen('P', 160, 160), kNo, 0, 0, 0, 0, 0, 320, 160, 0},
    {Screen('6', 160, 160), kYes, 160, 160, 2, 320, 0, 320, 160, 0},
    {Screen('6', 320, 320), kYes, 160, 160, 2, 640, 0, 320, 320, 0},
    {Screen('6', 100, 160), kNo, 0, 0, 0, 0, 0, 320, 160, 0},
    {Screen('S', 320, 480), kYes, 320, 320, 2, 640, 0, 320, 320, 0},
    {Screen('S', 320, 320), kYes, 320, 320, 2, 640, 0, 320, 320, 0},
    {Screen('S', 320, 240), kNo, 0, 0, 0, 0, 0, 320, 240, 0},
    // 'H' and any other letter: 320 x 320 on whatever screen is there.
    {Screen('H', 320, 480, 0), kYes, 320, 320, 640, -2, 80 * 640 + 319 * 2, 320, 480, 640},
    {Screen('H', 320, 480, 1), kYes, 320, 320, -640, 2, 399 * 640, 320, 480, 640},
    {Screen('H', 480, 480, 0), kYes, 320, 320, 960, -2, 80 * 960 + 319 * 2, 480, 480, 960},
    {Screen('H', 240, 480, 0), kNo, 0, 0, 0, 0, 0, 320, 480, 0},
    {Screen('H', 480, 320), kYes, 320, 320, 2, 960, 160, 480, 320, 0},
    {{'H', 480, 320, 2, 1000, 0}, kYes, 320, 320, 2, 960, 160, 480, 320, 0},
    {Screen('H', 320, 320), kYes, 320, 320, 2, 640, 0, 320, 320, 0},
    {Screen('H', 200, 320), kNo, 0, 0, 0, 0, 0, 320, 320, 0},
    {Screen('H', 160, 160), kYes, 160, 160, 2, 320, 0, 320, 160, 0},
    {Screen('H', 320, 240), kNo, 0, 0, 0, 0, 0, 320, 240, 0},
    {Screen('X', 320, 480, 0), kYes, 320, 320, 640, -2, 80 * 640 + 319 * 2, 320, 480, 0},
    {Screen(0, 320, 320), kYes, 320, 320, 2, 640, 0, 320, 320, 0},
};

TEST(DisplayModeTest, TablePlacesThePictureForEveryLetterAndScreen) {
  for (const Row& r : kRows) {
    const LauncherScreen& s = r.screen;
    SCOPED_TRACE(testing::Message() << "'" << s.letter << "' " << s.width << "x" << s.height
                                    << " steps " << s.xStep << "/" << s.yStep << " rot "
                                    << s.rotation);
    const DisplayMode m = ChooseDisplayMode(s);
    EXPECT_EQ(m.supported, r.supported);
    EXPECT_EQ(m.debugRowWidth, r.debugRowWidth);
    // A refused screen still has to report its debugRowWidth; the zeros in the rest of its table
    // row are not compared.
    if (!r.supported) continue;
    EXPECT_EQ(m.width, r.width);
    EXPECT_EQ(m.height, r.height);
    EXPECT_EQ(m.xStep, r.xStep);
    EXPECT_EQ(m.yStep, r.yStep);
    EXPECT_EQ(m.start, r.start);
    EXPECT_EQ(m.screenHeight, r.screenHeight);
    EXPECT_EQ(m.barRowBytes, r.barRowBytes);
  }
}

// Whatever the table accepts, the picture's four corners lie inside the
// launcher's w x h frame buffer.
TEST(DisplayModeTest, EverySupportedPictureFitsTheScreen) {
  // The sizes sit just below, at and just above 160, 320 and 480, where the accepted pictures
  // change.
  const int32_t sizes[] = {1, 100, 159, 160, 240, 319, 320, 321, 400, 479, 480, 481, 640};
  int supported = 0;
  for (char letter : {'L', 'Q', 'P', '6', 'S', 'H', 'Z'}) {
    for (int32_t w : sizes) {
      for (int32_t h : sizes) {
        for (uint32_t rotation : {0u, 1u}) {
          const DisplayMode m = ChooseDisplayMode(Screen(letter, w, h, rotation));
          if (!m.supported) continue;
          ++supported;
          const int64_t bytes = int64_t(w) * h * 2;
          // The position is linear in x and y, so its smallest and largest values occur at
          // corners, and testing these four covers the whole picture whatever the signs of the
          // steps.
          for (int32_t x : {0, m.width - 1}) {
            for (int32_t y : {0, m.height - 1}) {
              const int64_t at = m.start + int64_t(x) * m.xStep + int64_t(y) * m.yStep;
              // A pixel takes two bytes, so the last valid position is bytes - 2.
              EXPECT_TRUE(at >= 0 && at + 2 <= bytes)
                  << letter << " " << w << "x" << h << " rot " << rotation << " corner " << x
                  << "," << y;
            }
          }
        }
      }
    }
  }
  // Without this, a chooser that refused every screen would pass the loops above without a single
  // check.
  EXPECT_GT(supported, 100);
}

}  // namespace
