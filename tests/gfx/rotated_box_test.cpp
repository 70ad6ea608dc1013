/*
 * Compares RotatedBox with boxes worked out by hand, relative to the frame's centre. Rotation is
 * in degrees with 16 fraction bits, so 0x5A0000 is 90, and zoom 1024 is full size.
 */
#include <gtest/gtest.h>

#include "gfx/sprite_blit_rotated.h"

namespace {

TEST(RotatedBoxTest, CornersTurnedAndScaledAroundTheCentre) {
  // At 90 degrees the half sizes 10 and 5 trade places; at 45 degrees the corner distance 5 *
  // 1.414 = 7.07 truncates to 7.
  const struct { int32_t w, h, rotation, zoom; Rect box; } cases[] = {
      {10, 10, 0, 1024, {-5, -5, 5, 5}},
      {20, 10, 0x5A0000, 1024, {-5, -10, 5, 10}},
      {20, 10, -0x5A0000, 1024, {-5, -10, 5, 10}},
      {30, 10, 0x5A0000, 1024, {-5, -15, 5, 15}},
      {10, 10, 0, 2048, {-10, -10, 10, 10}},
      {10, 10, 0x2D0000, 1024, {-7, -7, 7, 7}},  // 45 degrees: the diagonal
      {7, 7, 0, 1024, {-3, -3, 3, 3}},           // halves truncate toward zero
      {10, 10, 0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Rect box = RotatedBox(c.w, c.h, c.rotation, c.zoom);
    EXPECT_EQ(box.left, c.box.left) << c.w << "x" << c.h << " @" << c.rotation;
    EXPECT_EQ(box.top, c.box.top) << c.w << "x" << c.h << " @" << c.rotation;
    EXPECT_EQ(box.right, c.box.right) << c.w << "x" << c.h << " @" << c.rotation;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.w << "x" << c.h << " @" << c.rotation;
  }
}

}  // namespace
