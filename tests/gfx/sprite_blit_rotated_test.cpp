// The rotating blitter: what the inside test draws at the worked angles and
// zooms, its modes, truncation toward zero, symmetry, and the box that the
// sprite's screen box is built from.
#include "gfx/sprite_blit_rotated.h"

#include <gtest/gtest.h>

#include "gfx/sprite_flags.h"
#include "tests/gfx/blit_fixture.h"
#include "tests/gfx/rect_compare.h"

using namespace SpriteFlags;

namespace {

// Degrees with 16 fraction bits: 0x5A is 90 and 0x2D is 45.
constexpr int32_t k90 = 0x5A0000, k45 = 0x2D0000;

// Source column (x) and row (y) encoded in a frame's pixels.
uint16_t Coded(int32_t x, int32_t y) { return uint16_t(0x0800 | y << 5 | x); }
// Decoding works for columns up to 31 and rows up to 63. The extra 0x0800 lies above both fields
// and keeps even column 0, row 0 different from a fill of 0.
int32_t ColOf(uint16_t p) { return p & 31; }
int32_t RowOf(uint16_t p) { return (p >> 5) & 63; }

class RotatedBlitTest : public BlitTest {
 protected:
  // The clip covers the whole target, so what is missing from the result was left out by the
  // blitter's inside test.
  TargetBuffer Draw(Sprite* s, uint16_t fill = 0) {
    TargetBuffer t(100, 100, fill);
    const DrawTarget dt = t.Whole();
    const BlitClip c = ClipOf(Rect{0, 0, 100, 100});
    SpriteBlitRotated(nullptr, &dt, s, &c);
    return t;
  }
  // The bounds of the pixels that differ from fill.
  static Rect Drawn(TargetBuffer& t, uint16_t fill = 0) {
    // Starts inside out so that the first drawn pixel sets all four edges. Right and bottom are
    // exclusive. If nothing was drawn the rectangle stays inside out.
    Rect r{t.w, t.h, 0, 0};
    for (int32_t y = 0; y < t.h; ++y) {
      for (int32_t x = 0; x < t.w; ++x) {
        if (t.At(x, y) == fill) continue;
        r = Rect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                 std::max(r.bottom, y + 1)};
      }
    }
    return r;
  }
  // The frame's centre lands on pixel (50, 50), which the expected positions in the tests are
  // counted from.
  Sprite* Turned(int32_t w, int32_t h, int32_t rotation, int32_t zoom) {
    Sprite* s = NewSprite(w, h, 0, Coded);
    s->flags = RZ_ROTOZOOMED;
    s->rotation = rotation;
    s->zoom = zoom;
    s->SetPos(50, 50, 0);
    return s;
  }
};

TEST_F(RotatedBlitTest, UnturnedFrameSkipsColumnAndRowZero) {
  Sprite* s = Turned(10, 10, 0, 1024);
  TargetBuffer t = Draw(s);
  // Column 0 would fall on x = 45, at offset -5 from the centre. That is on the edge and not
  // inside it, so nine columns remain, 46 to 54.
  EXPECT_EQ(Drawn(t), (Rect{46, 46, 55, 55}));
  for (int32_t y = 46; y < 55; ++y) {
    for (int32_t x = 46; x < 55; ++x) ASSERT_EQ(t.At(x, y), Coded(x - 45, y - 45));
  }
}

TEST_F(RotatedBlitTest, QuarterTurnSwapsTheSides) {
  Sprite* s = Turned(20, 10, k90, 1024);
  TargetBuffer t = Draw(s);
  // 19 frame columns (1 to 19) become rows, 9 frame rows (1 to 9) columns.
  EXPECT_EQ(Drawn(t), (Rect{46, 41, 55, 60}));
  // One pixel right moves one frame row down; one pixel down one frame
  // column left.
  EXPECT_EQ(t.At(50, 50), Coded(10, 5));
  // The centre shows column 10, row 5. These neighbours fix the direction of the turn, which the
  // bounds alone cannot tell from a turn the other way.
  EXPECT_EQ(t.At(51, 50), Coded(10, 6));
  EXPECT_EQ(t.At(50, 51), Coded(9, 5));
}

TEST_F(RotatedBlitTest, DoubleZoomCoversNineteenPixelsAndTheCentreThrice) {
  Sprite* s = Turned(10, 10, 0, 2048);
  TargetBuffer t = Draw(s);
  // Each target pixel moves half a source pixel, so offsets -4.5 to 4.5 are inside: x = 41 to 59.
  EXPECT_EQ(Drawn(t), (Rect{41, 41, 60, 60}));
  int counts[10] = {};
  for (int32_t x = 41; x < 60; ++x) ++counts[ColOf(t.At(x, 50))];
  // Column 5 gets the offsets -0.5, 0 and 0.5. Column 1 gets -4.5 and -4, and column 0 gets none
  // because -5 is not inside.
  const int expected[10] = {0, 2, 2, 2, 2, 3, 2, 2, 2, 2};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(counts[c], expected[c]) << "column " << c;
  // Source offsets between -1 and 1 fall on the centre: -0.5 truncates to 0.
  EXPECT_EQ(ColOf(t.At(49, 50)), 5);
  // Offset -1 is the first to reach the column on the left.
  EXPECT_EQ(ColOf(t.At(48, 50)), 4);
  EXPECT_EQ(RowOf(t.At(50, 49)), 5);
}

TEST_F(RotatedBlitTest, ModesAndTheKey) {
  const uint32_t candidates[] = {0,      1,      2,      3,      0x10,   0x11,   0x12,   0x13,
                                 0x1000, 0x1001, 0x1002, 0x1003, 0x1010, 0x1011, 0x2000, 0x2003,
                                 0x4000, 0x4,    0x10000, 0x100000};
  for (uint32_t mode : candidates) {
    Sprite* s = NewSprite(
        6, 6, 0, [](int32_t x, int32_t) { return x == 3 ? uint16_t(0xF81F) : uint16_t(0x8410); },
        [](int32_t, int32_t) { return uint8_t(32); });
    s->flags = RZ_ROTOZOOMED | mode;
    s->SetPos(50, 50, 0);
    TargetBuffer t = Draw(s, 0x4208);
    // With an empty rectangle every pixel is expected to equal the fill, so a count other than 0
    // means that the mode drew something.
    EXPECT_EQ(t.CountOff(Rect{}, 0, 0x4208) != 0, ref::Draws(ref::kRotatedModes, mode))
        << std::hex << mode;
    // Column 3 is the centre column of a frame 6 wide and holds the key colour, so with
    // TRANS_COLOR the centre pixel keeps the fill.
    if (mode & TRANS_COLOR) {
      EXPECT_EQ(t.At(50, 50), 0x4208) << std::hex << mode;
    }
  }
}

TEST_F(RotatedBlitTest, AtFortyFiveDegreesThePictureIsSymmetricAndWhole) {
  // One solid colour leaves only the inside test to decide which pixels are set.
  Sprite* s = NewSprite(10, 10, 0, [](int32_t, int32_t) { return uint16_t(0xFFFF); });
  s->flags = RZ_ROTOZOOMED;
  s->rotation = k45;
  s->SetPos(50, 50, 0);
  TargetBuffer t = Draw(s);
  // The picture reaches 7 pixels from the centre, so a range of 9 also compares the empty
  // surroundings.
  for (int32_t dy = -9; dy <= 9; ++dy) {
    for (int32_t dx = -9; dx <= 9; ++dx) {
      const bool at = t.At(50 + dx, 50 + dy) != 0;
      ASSERT_EQ(at, t.At(50 - dx, 50 - dy) != 0) << dx << "," << dy;  // half a turn
      ASSERT_EQ(at, t.At(50 - dy, 50 + dx) != 0) << dx << "," << dy;  // a quarter turn
      ASSERT_EQ(at, t.At(50 + dy, 50 + dx) != 0) << dx << "," << dy;  // the diagonal
    }
  }
  // The tips 7 pixels out (source offset 4.95) are inside on both sides.
  EXPECT_NE(t.At(57, 50), 0);
  EXPECT_NE(t.At(43, 50), 0);
  // At 8 pixels the source offset is 8 * 0.7071 = 5.66, beyond the half size of 5.
  EXPECT_EQ(t.At(58, 50), 0);
}

TEST_F(RotatedBlitTest, ZoomZeroOrBelowDrawsNothing) {
  for (int32_t zoom : {0, -1, -2048}) {
    Sprite* s = Turned(10, 10, k45, zoom);
    TargetBuffer t = Draw(s);
    EXPECT_EQ(t.CountOff(Rect{}, 0, 0), 0) << zoom;
    // The box has to agree with the blitter that there is nothing to show.
    EXPECT_TRUE(RotatedBox(10, 10, k45, zoom).IsEmpty());
  }
}

TEST_F(RotatedBlitTest, BoxHoldsWhatIsDrawnAndLittleMore) {
  // The angles include negative ones and ones past a quarter turn, such as 0x7B4000 for 123.25
  // degrees, and the zooms run from about a third to nearly five times.
  const struct {
    int32_t w, h, rotation, zoom;
  } cases[] = {{10, 10, 0, 1024},         {20, 10, k90, 1024},      {10, 10, k45, 1024},
               {30, 10, -k90, 1024},      {7, 9, 0x1E0000, 1000},   {11, 4, 0x7B4000, 3000},
               {16, 16, -0x13A0000, 700}, {9, 13, 0x10000, 5000},   {2, 2, k45, 1024},
               {40, 3, 0x0A0000, 4096},   {25, 25, 0x1000000, 333}};
  for (const auto& c : cases) {
    Sprite* s = NewSprite(c.w, c.h, 0, [](int32_t, int32_t) { return uint16_t(0xFFFF); });
    s->flags = RZ_ROTOZOOMED;
    s->rotation = c.rotation;
    s->zoom = c.zoom;
    s->SetPos(200, 200, 0);
    // Even the longest case, 40 pixels at four times, reaches only 80 from the centre at 200, so
    // the clip cuts nothing off.
    TargetBuffer t(400, 400);
    const DrawTarget dt = t.Whole();
    const BlitClip clip = ClipOf(Rect{0, 0, 400, 400});
    SpriteBlitRotated(nullptr, &dt, s, &clip);
    const Rect box = RotatedBox(c.w, c.h, c.rotation, c.zoom);
    const Rect drawn = Drawn(t);
    // Bounds that stayed inside out would pass the containment check below without proving
    // anything.
    ASSERT_FALSE(drawn.IsEmpty());
    // RotatedBox is relative to the centre, so the drawn bounds are moved there before they are
    // compared.
    const Rect d{drawn.left - 200, drawn.top - 200, drawn.right - 200, drawn.bottom - 200};
    // Called only when an expectation fails, since GoogleTest evaluates the streamed message only
    // then.
    const auto why = [&] {
      std::ostringstream o;
      o << c.w << "x" << c.h << " @" << std::hex << c.rotation << std::dec << " zoom " << c.zoom
        << ": drawn " << d.left << "," << d.top << "," << d.right << "," << d.bottom << " box "
        << box.left << "," << box.top << "," << box.right << "," << box.bottom;
      return o.str();
    };
    EXPECT_TRUE(box.left <= d.left && box.top <= d.top && box.right >= d.right &&
                box.bottom >= d.bottom) << why();
    // Rounding may make the box larger than the picture by at most one pixel on each side.
    EXPECT_TRUE(box.left >= d.left - 1 && box.top >= d.top - 1 && box.right <= d.right + 1 &&
                box.bottom <= d.bottom + 1) << why();
    // The sprite's screen box holds it too.
    Rect bounds;
    // These bounds are in target coordinates, so they are compared with the drawn rectangle before
    // the shift.
    s->GetBounds(&bounds, 0, 0);
    EXPECT_TRUE(bounds.left <= drawn.left && bounds.top <= drawn.top &&
                bounds.right >= drawn.right && bounds.bottom >= drawn.bottom) << why();
  }
  // A frame one pixel wide or high has nothing inside.
  EXPECT_TRUE(RotatedBox(1, 8, 0, 1024).IsEmpty());
  EXPECT_TRUE(RotatedBox(8, 1, k45, 1024).IsEmpty());
}

TEST_F(RotatedBlitTest, FramesOfABandedStrip) {
  for (uint32_t layout : {0u, Bitmap::kBanded}) {
    // Colours and alphas depend on the position in the strip, so sampling the wrong frame or band
    // shows up as a difference.
    Sprite* s = NewSprite(
        150, 9, layout, [](int32_t x, int32_t y) { return uint16_t(x * 37 + y * 911); },
        [](int32_t x, int32_t y) { return uint8_t((x ^ y) % 33); }, 4);
    for (int32_t frame = 0; frame < 4; ++frame) {
      ShowFrame(s, frame);
      s->flags = RZ_ROTOZOOMED | ALPHA_LAYER | ALPHA_PIXEL | TRANS_COLOR;
      s->alpha = 25;
      s->rotation = 0x3A0000;
      s->zoom = 900;
      s->SetPos(40, 30, 0);
      // Turned by 58 degrees, the 150 wide frame reaches about 56 pixels above and below its
      // centre, so the clip cuts it at both ends. The clip also leaves a border of the target that
      // must keep its fill.
      EXPECT_EQ(Differs(SpriteBlitRotated, ref::SpriteBlitRotated, s, TargetBuffer(90, 70, 0x1111),
                        ClipOf(Rect{3, 2, 85, 66})),
                "")
          << layout << " frame " << frame;
    }
  }
}

}  // namespace
