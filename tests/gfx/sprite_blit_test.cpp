// The 1:1 sprite blitter: every blend mode against the reference and known
// values, modes it skips, the per-draw mode adjustments, anchors, clipping,
// frames and banded sources.
#include "gfx/sprite_blit.h"

#include <gtest/gtest.h>

#include "gfx/layer.h"
#include "gfx/sprite_flags.h"
#include "tests/gfx/blit_fixture.h"

using namespace SpriteFlags;

namespace {

// Draw calls SpriteBlit directly, with no layer in between, so the tests see the blitter's own
// decisions about mode, anchor and clip. It returns the whole target by value, which lets a test
// also check the pixels that should have kept the fill colour.
class SpriteBlitTest : public BlitTest {
 protected:
  // Draws s into a fresh 32 x 32 target of `fill` with the whole target as
  // the clip.
  TargetBuffer Draw(Sprite* s, uint16_t fill = 0, const Rect& clip = Rect{0, 0, 32, 32}) {
    TargetBuffer t(32, 32, fill);
    const DrawTarget dt = t.Whole();
    const BlitClip c = ClipOf(clip);
    SpriteBlit(nullptr, &dt, s, &c);
    return t;
  }
};

// Each mode is drawn twice: once against the reference blitter, and once on a copy of the target
// to check fixed positions that don't depend on the reference being right. The alpha plane and the
// sprite's alpha of 20 stay set throughout, so the flags alone decide which of them counts.
TEST_F(SpriteBlitTest, EveryModeOnAThreeByThreeFrameWithAKeyPixel) {
  // Colours, alphas from 0 to 32, the key colour in the middle and a black pixel.
  const uint16_t colours[9] = {0xFFFF, 0x8410, 0x001F, 0x07E0, 0xF81F, 0xF800, 0x0000, 0x1234, 0x7BEF};
  const uint8_t alphas[9] = {32, 16, 0, 1, 32, 31, 8, 24, 32};
  Sprite* s = NewSprite(
      3, 3, 0, [&](int32_t x, int32_t y) { return colours[y * 3 + x]; },
      [&](int32_t x, int32_t y) { return alphas[y * 3 + x]; });
  s->SetPos(4, 5, 0);
  s->alpha = 20;
  TargetBuffer target(12, 12);
  // The multiplier is odd, so no two of the 144 background pixels are equal in 16 bits, and
  // blending with the wrong target pixel tends to show.
  for (int32_t i = 0; i < 144; ++i) target.px[size_t(i)] = uint16_t(0x9C51 + i * 977);
  for (uint32_t mode : ref::kPlainModes) {
    s->flags = mode;
    EXPECT_EQ(Differs(SpriteBlit, ref::SpriteBlit, s, target, ClipOf(Rect{0, 0, 12, 12})), "")
        << std::hex << mode;
    TargetBuffer t = target;
    const DrawTarget dt = t.Whole();
    const BlitClip c = ClipOf(Rect{0, 0, 12, 12});
    SpriteBlit(nullptr, &dt, s, &c);
    // The key pixel is entry 4 of colours, at column 1, row 1 of the picture; with the sprite at
    // 4,5 it falls on 5,6. Modes without TRANS_COLOR treat it as a normal colour, so they are left
    // out of this check.
    if (mode & TRANS_COLOR) {
      EXPECT_EQ(t.At(5, 6), target.At(5, 6)) << std::hex << mode;
    }
    EXPECT_EQ(t.At(3, 5), target.At(3, 5));  // outside the sprite
    EXPECT_EQ(t.At(7, 5), target.At(7, 5));
  }
}

TEST_F(SpriteBlitTest, KnownPixelsOfTheBlendModes) {
  // Colours are 5-6-5. Lightening 0x8410 with itself adds 16+16, 32+32 and 16+16, which saturate
  // at 30, 62 and 30, not 31, 63 and 31, because the lowest bit of each channel is dropped:
  // 0xF7DE. Black at layer alpha 16 over white leaves 31*16/32 = 15 and 63*16/32 = 31.
  const struct {
    uint32_t flags;
    int32_t alpha;
    uint16_t target, source, expected;
  } cases[] = {
      {0, 32, 0x1234, 0xF81F, 0xF81F},                   // the key colour is copied in mode 0
      {TRANS_COLOR, 32, 0x1234, 0xF81F, 0x1234},         // and skipped with TRANS_COLOR
      {ALPHA_LAYER, 16, 0xFFFF, 0x0000, 15 << 11 | 31 << 5 | 15},
      {ALPHA_LAYER, 0, 0xFFFF, 0x0000, 0xFFFF},
      {BLT_LIGHTEN, 32, 0x8410, 0x8410, 0xF7DE},         // not white
      {BLT_LIGHTEN, 32, 0x0001, 0x0001, 0x0000},         // lowest bits dropped
      {BLT_LIGHTEN, 32, 0x0841, 0x0000, 0x0841},         // a 0 source keeps every bit
      {BLT_DARKEN, 32, 0x0841, 0xFFFF, 0x0000},
      {BLT_DARKEN, 32, 0x0841, 0x0000, 0x0841},
      {BLT_LIGHTEN | ALPHA_LAYER, 16, 0x0000, 0xFFFF, 0x73CE},  // Fade, then the halves add
      {BLT_LIGHTEN | ALPHA_LAYER, 1, 0x0841, 0x0841, 0x0841},   // faded to nothing
  };
  // In the lighten case with alpha 16, white fades to 15, 31, 15 and then loses its lowest bits to
  // become 14, 30, 14, which is 0x73CE. With alpha 1 the source 0x0841 fades to 0, and a 0 source
  // leaves even the low bits of the target alone.
  for (const auto& c : cases) {
    Sprite* s = Solid(4, 2, c.source);
    s->flags = c.flags;
    s->alpha = c.alpha;
    TargetBuffer t = Draw(s, c.target);
    EXPECT_EQ(t.At(0, 0), c.expected) << std::hex << c.flags << " " << c.source;
    EXPECT_EQ(t.At(3, 1), c.expected);
    EXPECT_EQ(t.At(4, 0), c.target);
  }
}

TEST_F(SpriteBlitTest, ModesOutsideTheTableDrawNothing) {
  const uint32_t skipped[] = {ALPHA_SEMI,
                              ALPHA_SEMI | ALPHA_LAYER,
                              BLT_LIGHTEN | BLT_DARKEN,
                              FLIP_HORIZONTAL,
                              FLIP_VERTICAL,
                              ROTATE_90,
                              ROTATE_180,
                              0x20,
                              0x40,
                              0x80,
                              0x8000,
                              0x40000,
                              0x80000,
                              0x400000,
                              0x800000,
                              BLT_LIGHTEN | TRANS_COLOR | ALPHA_PIXEL,
                              BLT_LIGHTEN | TRANS_COLOR | ALPHA_PIXEL | ALPHA_LAYER,
                              BLT_DARKEN | TRANS_COLOR | ALPHA_PIXEL,
                              BLT_DARKEN | TRANS_COLOR | ALPHA_PIXEL | ALPHA_LAYER};
  for (uint32_t flags : skipped) {
    // The sprite needs a real alpha plane here. Without one the blitter strips ALPHA_PIXEL, and a
    // combination such as BLT_LIGHTEN | TRANS_COLOR | ALPHA_PIXEL would be tested as a different
    // mode.
    Sprite* s = NewSprite(
        5, 5, 0, [](int32_t, int32_t) { return uint16_t(0xFFFF); },
        [](int32_t, int32_t) { return uint8_t(16); });
    s->flags = flags;
    s->alpha = 16;
    // The empty rectangle holds the whole target to the background 0x4208, so a single touched
    // pixel fails.
    EXPECT_EQ(Draw(s, 0x4208).CountOff(Rect{0, 0, 0, 0}, 0, 0x4208), 0) << std::hex << flags;
  }
  // Bits outside the blend mode change nothing about the drawing.
  for (uint32_t flags : {ALPHA_AUTO, RZ_ZOOMED, RZ_HQZOOMED | RZ_ROTOZOOMED, INVISIBLE,
                         0x40000000u}) {
    // INVISIBLE is among these bits: the blitter still draws such a sprite, so hiding it has to
    // happen before this call. The zoom and rotation bits don't make it scale or turn anything
    // either.
    Sprite* s = Solid(5, 5, 0xFFFF);
    s->flags = flags;
    EXPECT_EQ(Draw(s).CountOff(Rect{0, 0, 5, 5}, 0xFFFF, 0), 0) << std::hex << flags;
  }
}

// Alpha 32 is full strength, so adding ALPHA_LAYER must not change a pixel, whether the key colour
// is copied or skipped. Every third diagonal holds the key colour, so the two cases really draw
// different pictures.
TEST_F(SpriteBlitTest, AnOpaqueLayerAlphaDrawsAsIfNotFlagged) {
  for (uint32_t extra : {0u, TRANS_COLOR}) {
    Sprite* s = NewSprite(6, 4, 0, [](int32_t x, int32_t y) {
      return (x + y) % 3 == 0 ? uint16_t(0xF81F) : Distinct(x, y);
    });
    s->flags = extra;
    const TargetBuffer plain = Draw(s, 0x5555);
    s->flags = extra | ALPHA_LAYER;
    s->alpha = 32;
    EXPECT_EQ(Draw(s, 0x5555).px, plain.px);
  }
}

// ALPHA_PIXEL is removed from the sprite itself, not from a local copy, and even when clipping
// leaves nothing to draw: the sprite at 0,0 is far outside the 20 to 30 clip, yet its flags have
// changed after the call.
TEST_F(SpriteBlitTest, PixelAlphaWithoutAPlaneLeavesTheFlagsForGood) {
  Sprite* s = Solid(4, 4, 0x07E0);
  s->flags = ALPHA_PIXEL | TRANS_COLOR | GRAB_CENTER;
  EXPECT_EQ(Draw(s, 0, Rect{20, 20, 30, 30}).CountOff(Rect{}, 0, 0), 0);  // not even in the clip
  EXPECT_EQ(s->flags, TRANS_COLOR | GRAB_CENTER);
  // GRAB_CENTER moves the 4 x 4 picture 2 pixels left and up, so position 25,25 covers columns and
  // rows 23 to 26.
  s->SetPos(25, 25, 0);
  EXPECT_EQ(Draw(s).CountOff(Rect{23, 23, 27, 27}, 0x07E0, 0), 0);  // drawn as 0x10
}

// BLT_DYNAMIC adds one blend bit according to the target's brightness. With BLT_LIGHTEN already
// set, a dark target adds the same bit again and the sprite is drawn, while a bright one adds
// BLT_DARKEN and nothing is. In the ALPHA_LAYER case, alpha 8 first fades 0x8410 to 16*8/32 = 4,
// 32*8/32 = 8 and 4, which is 0x2104.
TEST_F(SpriteBlitTest, DynamicBlendingLightensOverDarkAndDarkensOverBright) {
  const struct {
    uint32_t flags;
    uint16_t under, expected;
  } cases[] = {
      {BLT_DYNAMIC, 0x0000, ref::Lighten(0x0000, 0x8410)},
      {BLT_DYNAMIC, 0xFFFF, ref::Darken(0xFFFF, 0x8410)},
      {BLT_DYNAMIC | BLT_LIGHTEN, 0x0000, ref::Lighten(0x0000, 0x8410)},
      {BLT_DYNAMIC | BLT_LIGHTEN, 0xFFFF, 0xFFFF},  // both blend bits: not drawn
      {BLT_DYNAMIC | ALPHA_LAYER, 0x0000, ref::Lighten(0x0000, ref::Fade(0x8410, 8))},
      {BLT_DYNAMIC | ALPHA_SEMI, 0x0000, 0x0000},
  };
  for (const auto& c : cases) {
    Sprite* s = Solid(8, 8, 0x8410);
    s->flags = c.flags;
    s->alpha = 8;
    EXPECT_EQ(Draw(s, c.under).CountOff(Rect{0, 0, 8, 8}, c.expected, c.under), 0)
        << std::hex << c.flags << " over " << c.under;
    // Unlike the removal of ALPHA_PIXEL, the chosen blend bit must not stay on the sprite, or the
    // next draw over a different background would still carry the old choice.
    EXPECT_EQ(s->flags, c.flags);  // decided for this draw only
  }
}

// 0x8410 holds 16, 32 and 16, which widen to 16*8, 32*4 and 16*8, or 128 each. An average of 128
// or more over the clipped area picks darken, anything less picks lighten.
TEST_F(SpriteBlitTest, DynamicBrightnessIsMeasuredOverTheClippedAreaOnly) {
  // Mid grey: 128 + 128 + 128 is "bright"; the left half of the target is
  // black, and only the part of the sprite inside the clip counts.
  TargetBuffer t(16, 4, 0x8410);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 8; ++x) t.At(x, y) = 0;
  }
  Sprite* s = Solid(16, 4, 0x2104);
  s->flags = BLT_DYNAMIC;
  const struct {
    Rect clip;
    // The expected pixels at 0,0 and 15,3. Where the clip leaves a corner out, the value is the
    // untouched background, 0 or 0x8410.
    uint16_t left, right;
  } cases[] = {
      {{0, 0, 8, 4}, ref::Lighten(0, 0x2104), 0x8410},          // all black
      {{8, 0, 16, 4}, 0, ref::Darken(0x8410, 0x2104)},          // all 128: bright
      {{0, 0, 16, 4}, ref::Lighten(0, 0x2104), ref::Lighten(0x8410, 0x2104)},  // 64 on average
  };
  for (const auto& c : cases) {
    // Each case needs a fresh copy, because the pixels drawn by one case would change the
    // brightness measured by the next.
    TargetBuffer drawn = t;
    const DrawTarget dt = drawn.Whole();
    const BlitClip clip = ClipOf(c.clip);
    SpriteBlit(nullptr, &dt, s, &clip);
    EXPECT_EQ(drawn.At(0, 0), c.left) << c.clip.left << "-" << c.clip.right;
    EXPECT_EQ(drawn.At(15, 3), c.right) << c.clip.left << "-" << c.clip.right;
  }
  // Exactly 128 on average is bright.
  TargetBuffer grey(4, 4, 0x8410);
  DrawTarget dg = grey.Whole();
  const BlitClip gc = ClipOf(Rect{0, 0, 4, 4});
  SpriteBlit(nullptr, &dg, s, &gc);
  EXPECT_EQ(grey.At(0, 0), ref::Darken(0x8410, 0x2104));
}

// Odd sizes pin down how half a size is rounded: 7/2 is 3, so GRAB_HCENTER starts at column 10 - 3
// = 7, and 5/2 is 2, so GRAB_VCENTER starts at row 12 - 2 = 10. The centre bit and the far-edge
// bit of one axis cancel each other and place the picture as if neither were set.
TEST_F(SpriteBlitTest, AnchorsPlaceThePicture) {
  const struct {
    uint32_t flags;
    Rect covered;
  } cases[] = {
      {0, {10, 12, 17, 17}},
      {GRAB_HCENTER, {7, 12, 14, 17}},  // 7 pixels wide at x 10: columns 7 to 13
      {GRAB_RIGHT, {3, 12, 10, 17}},
      {GRAB_RIGHT | GRAB_HCENTER, {10, 12, 17, 17}},
      {GRAB_VCENTER, {10, 10, 17, 15}},
      {GRAB_BOTTOM, {10, 7, 17, 12}},
      {GRAB_BOTTOM | GRAB_VCENTER, {10, 12, 17, 17}},
      {GRAB_CENTER, {7, 10, 14, 15}},
      {GRAB_RIGHT | GRAB_BOTTOM, {3, 7, 10, 12}},
  };
  for (const auto& c : cases) {
    Sprite* s = Solid(7, 5, 0xFFFF);
    s->SetPos(10, 12, 0);
    s->flags = c.flags;
    EXPECT_EQ(Draw(s).CountOff(c.covered, 0xFFFF, 0), 0) << std::hex << c.flags;
  }
}

// The sprite covers columns 10 to 17 and rows 11 to 18. Clipping must also advance the source by
// what it cuts off: with the clip starting at 12,13 the first pixel drawn is 2,2 of the picture,
// not 0,0. The last clip ends at column 10, exactly where the sprite begins, so nothing is drawn.
TEST_F(SpriteBlitTest, ClippedOnEverySideWithTheRightSourcePixels) {
  const Rect clips[] = {{12, 0, 32, 32}, {0, 13, 32, 32}, {0, 0, 15, 32},
                        {0, 0, 32, 16}, {12, 13, 15, 16}, {0, 0, 10, 32}};
  for (const Rect& clip : clips) {
    Sprite* s = NewSprite(8, 8, 0, Distinct);
    s->SetPos(10, 11, 0);
    TargetBuffer t = Draw(s, 0, clip);
    for (int32_t y = 0; y < 32; ++y) {
      for (int32_t x = 0; x < 32; ++x) {
        const bool inSprite = x >= 10 && x < 18 && y >= 11 && y < 19;
        const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        const uint16_t expected = inSprite && inClip ? Distinct(x - 10, y - 11) : 0;
        ASSERT_EQ(t.At(x, y), expected) << x << "," << y;
      }
    }
  }
}

// The offset is subtracted from the sprite's position: 10 - 4 = 6 across and 10 + 6 = 16 down.
TEST_F(SpriteBlitTest, TheClipOffsetMovesTheSprite) {
  Sprite* s = Solid(3, 3, 0xFFFF);
  s->SetPos(10, 10, 0);
  TargetBuffer t(32, 32);
  const DrawTarget dt = t.Whole();
  const BlitClip c = ClipOf(Rect{0, 0, 32, 32}, 4, -6);
  SpriteBlit(nullptr, &dt, s, &c);
  EXPECT_EQ(t.CountOff(Rect{6, 16, 9, 19}, 0xFFFF, 0), 0);
}

// Frame 1 holds rows 7 to 13 of the strip and so crosses into the second band at row 10; the last
// band has just the 5 rows 30 to 34. How the rows are stored must not show in the pixels.
TEST_F(SpriteBlitTest, FramesOfBandedAndPlainStripsDrawTheSame) {
  // 200 pixels wide: 10 rows per band, so frames of 7 rows straddle bands.
  for (uint32_t layout : {0u, Bitmap::kBanded, Bitmap::kBanded | Bitmap::kExactLastBand}) {
    Sprite* s = NewSprite(
        200, 7, layout, [](int32_t x, int32_t y) { return uint16_t(x * 31 + y * 1009); },
        [](int32_t x, int32_t y) { return uint8_t((x + y) % 33); }, 5);
    for (int32_t frame = 0; frame < 5; ++frame) {
      ShowFrame(s, frame);
      // The start row goes from 3 up to -1, so frame 4 also loses its top row. The target shows
      // source columns 60 to 123, which clips the picture on both sides.
      s->SetPos(-60, 3 - frame, 0);
      for (uint32_t mode : {0u, ALPHA_PIXEL, TRANS_COLOR | ALPHA_LAYER | ALPHA_PIXEL}) {
        s->flags = mode;
        s->alpha = 20;
        TargetBuffer t(64, 16, 0x3333);
        EXPECT_EQ(Differs(SpriteBlit, ref::SpriteBlit, s, t, ClipOf(Rect{0, 0, 64, 16})), "")
            << layout << " frame " << frame << " mode " << mode;
      }
      s->flags = 0;
      s->SetPos(-60, -2, 0);
      TargetBuffer t = Draw(s);
      // Target pixel 0,0 now shows column 60 of the frame's third row. For frame 2 that is strip
      // row 16, inside the second band: 60*31 + 16*1009 = 18004.
      EXPECT_EQ(t.At(0, 0), uint16_t(60 * 31 + (frame * 7 + 2) * 1009)) << "frame " << frame;
    }
  }
}

// Clips beside the sprite, below it, of zero width and with the right edge left of the left edge
// must all count as empty, and so must a sprite whose width is 0.
TEST_F(SpriteBlitTest, NothingLeftOfTheClipDrawsNothing) {
  Sprite* s = Solid(5, 5, 0xFFFF);
  const Rect clips[] = {{10, 0, 20, 20}, {0, 10, 20, 20}, {0, 0, 0, 20}, {5, 5, 5, 5}, {8, 8, 2, 2}};
  for (const Rect& clip : clips) EXPECT_EQ(Draw(s, 0, clip).CountOff(Rect{}, 0, 0), 0);
  s->w = 0;
  EXPECT_EQ(Draw(s).CountOff(Rect{}, 0, 0), 0);
}

TEST_F(SpriteBlitTest, ComposedIntoBandedAndPlainBitmapsAlike) {
  // Through the layer's off-screen composition with the real blitters: a
  // banded target (200 wide: 10 rows a band) is drawn band by band.
  Layer* layer = new Layer();
  const uint32_t modes[] = {0, TRANS_COLOR | ALPHA_LAYER | ALPHA_PIXEL, BLT_LIGHTEN | ALPHA_PIXEL,
                            RZ_ZOOMED | TRANS_COLOR, RZ_ROTOZOOMED | ALPHA_LAYER | TRANS_COLOR};
  for (uint32_t flags : modes) {
    Sprite* plain = NewSprite(200, 37, 0, [](int32_t x, int32_t y) { return uint16_t(x * 7 + y * 300); });
    Sprite* banded = NewSprite(200, 37, Bitmap::kBanded, [](int32_t x, int32_t y) { return uint16_t(x * 7 + y * 300); });
    Sprite* s = NewSprite(
        60, 25, 0, [](int32_t x, int32_t y) { return (x * y) % 7 == 0 ? uint16_t(0xF81F) : Distinct(x, y); },
        [](int32_t x, int32_t y) { return uint8_t((x + 3 * y) % 33); });
    s->flags = flags;
    s->alpha = 21;
    s->zoom = 1300;
    s->rotation = 0x140000;
    // Unscaled, the 60 x 25 picture at 150,13 runs past the right edge and the last row and
    // crosses the band limits at rows 20 and 30, so clipping and the split into bands are tested
    // together.
    s->SetPos(150, 13, 0);
    layer->DrawSpriteInto(plain, s);
    layer->DrawSpriteInto(banded, s);
    int drawn = 0;
    for (int32_t y = 0; y < 37; ++y) {
      for (int32_t x = 0; x < 200; ++x) {
        ASSERT_EQ(banded->GetBitmap()->PixelAt(x, y), plain->GetBitmap()->PixelAt(x, y))
            << std::hex << flags << std::dec << " at " << x << "," << y;
        // Two untouched bitmaps would also be equal, so count the pixels that differ from the
        // background. Without this the test would pass if nothing were drawn.
        drawn += plain->GetBitmap()->PixelAt(x, y) != uint16_t(x * 7 + y * 300);
      }
    }
    EXPECT_GT(drawn, 300) << std::hex << flags;
  }
  delete layer;
}

}  // namespace
