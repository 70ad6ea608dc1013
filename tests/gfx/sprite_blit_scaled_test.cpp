// The scaled blitters: zoomed sizes and sample positions, anchors, the modes
// each draws, clip independence, and the smooth blitter's box rules.
#include "gfx/sprite_blit_scaled.h"

#include <gtest/gtest.h>

#include "gfx/sprite_flags.h"
#include "tests/gfx/blit_fixture.h"

using namespace SpriteFlags;

namespace {

class ScaledBlitTest : public BlitTest {
 protected:
  TargetBuffer Draw(FastBlitter blit, Sprite* s, const Rect& clip = Rect{0, 0, 64, 64},
                    uint16_t fill = 0) {
    TargetBuffer t(64, 64, fill);
    const DrawTarget dt = t.Whole();
    const BlitClip c = ClipOf(clip);
    blit(nullptr, &dt, s, &c);
    return t;
  }
};

// Source column (x) and row (y) encoded in a frame's pixels.
uint16_t Coded(int32_t x, int32_t y) { return uint16_t(0x0800 | y << 5 | x); }

TEST_F(ScaledBlitTest, ZoomedSizesAndTheSourcePixelsSampled) {
  const struct {
    int32_t w, h, zoom;
    std::vector<int32_t> samples;  // source columns of the target columns, rows alike
  } cases[] = {
      {10, 10, 512, {0, 2, 4, 6, 8}},
      {3, 3, 2048, {0, 0, 1, 1, 2, 2}},
      {10, 10, 1000, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {10, 10, 1100, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {10, 10, 1024, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {7, 7, 1536, {0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6}},
  };
  for (const auto& c : cases) {
    Sprite* s = NewSprite(c.w, c.h, 0, Coded);
    s->zoom = c.zoom;
    s->SetPos(3, 4, 0);
    TargetBuffer t = Draw(SpriteBlitScaled, s);
    const int32_t n = int32_t(c.samples.size());
    EXPECT_EQ(t.CountOff(Rect{3, 4, 3 + n, 4 + n}, 0, 0) , n * n) << c.zoom;  // all drawn
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(t.At(3 + k, 4 + k), Coded(c.samples[size_t(k)], c.samples[size_t(k)]))
          << "zoom " << c.zoom << " k " << k;
    }
  }
}

TEST_F(ScaledBlitTest, CentredDoubleSizeCoversNinetyTo109) {
  for (FastBlitter blit : {SpriteBlitScaled, SpriteBlitSmooth}) {
    Sprite* s = Solid(10, 10, 0xFFFF);
    s->zoom = 2048;
    s->flags = TRANS_COLOR | GRAB_CENTER;
    s->SetPos(100, 100, 0);
    TargetBuffer t(128, 128);
    const DrawTarget dt = t.Whole();
    const BlitClip c = ClipOf(Rect{0, 0, 128, 128});
    blit(nullptr, &dt, s, &c);
    EXPECT_EQ(t.CountOff(Rect{90, 90, 110, 110}, 0xFFFF, 0), 0);
  }
}

TEST_F(ScaledBlitTest, ZoomZeroOrBelowDrawsNothing) {
  for (FastBlitter blit : {SpriteBlitScaled, SpriteBlitSmooth}) {
    for (int32_t zoom : {0, -1024, 1, 50}) {
      Sprite* s = Solid(10, 10, 0xFFFF);
      s->flags = TRANS_COLOR;
      s->zoom = zoom;
      EXPECT_EQ(Draw(blit, s).CountOff(Rect{}, 0, 0), 0) << zoom;
    }
  }
}

TEST_F(ScaledBlitTest, EachBlitterDrawsOnlyItsOwnModes) {
  const uint32_t candidates[] = {0,      1,      2,      3,      0x10,   0x11,   0x12,   0x13,
                                 0x1000, 0x1001, 0x1002, 0x1003, 0x1010, 0x1011, 0x2000, 0x2001,
                                 0x2002, 0x2003, 0x2010, 0x2011, 0x4000, 0x4010, 0x4,    0x10000};
  const struct {
    FastBlitter blit;
    const uint32_t* modes;
    size_t count;
  } blitters[] = {{SpriteBlitScaled, ref::kScaledModes, std::size(ref::kScaledModes)},
                  {SpriteBlitSmooth, ref::kSmoothModes, std::size(ref::kSmoothModes)}};
  for (const auto& b : blitters) {
    for (uint32_t mode : candidates) {
      Sprite* s = NewSprite(
          6, 6, 0, [](int32_t, int32_t) { return uint16_t(0x8410); },
          [](int32_t, int32_t) { return uint8_t(32); });
      s->flags = mode;
      s->zoom = 1536;
      s->alpha = 32;
      const bool drawn = std::find(b.modes, b.modes + b.count, mode) != b.modes + b.count;
      const int changed = Draw(b.blit, s, Rect{0, 0, 64, 64}, 0x4208).CountOff(Rect{}, 0, 0x4208);
      EXPECT_EQ(changed != 0, drawn) << std::hex << mode;
    }
  }
}

TEST_F(ScaledBlitTest, APartDrawnThroughAClipIsThatPartOfTheWhole) {
  for (FastBlitter blit : {SpriteBlitScaled, SpriteBlitSmooth}) {
    for (int32_t zoom : {700, 1100, 1536, 2500}) {
      Sprite* s = NewSprite(13, 11, 0, Coded);
      s->flags = TRANS_COLOR;
      s->zoom = zoom;
      s->SetPos(2, 3, 0);
      const TargetBuffer whole = Draw(blit, s);
      TargetBuffer pieces(64, 64);
      for (const Rect& r : {Rect{0, 0, 7, 64}, Rect{7, 0, 64, 9}, Rect{7, 9, 64, 64}}) {
        const DrawTarget dt = pieces.Whole();
        const BlitClip c = ClipOf(r);
        blit(nullptr, &dt, s, &c);
      }
      EXPECT_EQ(pieces.px, whole.px) << zoom;
    }
  }
}

TEST_F(ScaledBlitTest, SmoothBoxKeyRules) {
  const uint16_t K = 0xF81F;
  // Zoom 512 samples the 2 x 2 box at columns 2k, 2k + 1 and rows 2j, 2j + 1.
  const struct {
    uint16_t tl, tr, bl, br;
    bool drawn;
    uint16_t expected;
  } cases[] = {
      {K, 0x1111, 0x1111, 0x1111, false, 0},
      {0x1234, K, 0x0000, 0xFFFF, true, 0x1234},
      {0x1234, 0x0000, K, 0xFFFF, true, 0x1234},
      {0x1234, 0x0000, 0x0000, K, true, 0x1234},
      // Red and green truncate, blue rounds: R (1+1+1+0)/4 = 0, G (3+3+3+2)/4 = 2,
      // B (1+1+0+0+2)/4 = 1.
      {0x0861, 0x0861, 0x0860, 0x0040, true, 0x0041},
      {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, true, 0xFFFF},
  };
  for (const auto& c : cases) {
    const uint16_t box[2][2] = {{c.tl, c.tr}, {c.bl, c.br}};
    Sprite* s = NewSprite(2, 2, 0, [&](int32_t x, int32_t y) { return box[y][x]; });
    s->flags = TRANS_COLOR;
    s->zoom = 512;
    TargetBuffer t = Draw(SpriteBlitSmooth, s, Rect{0, 0, 64, 64}, 0x5555);
    EXPECT_EQ(t.At(0, 0), c.drawn ? c.expected : 0x5555) << std::hex << c.tl << " " << c.tr;
    EXPECT_EQ(t.CountOff(Rect{0, 0, 1, 1}, t.At(0, 0), 0x5555), 0);
  }
}

TEST_F(ScaledBlitTest, SmoothAtFullSizeIsTheFrameAndAboveItAveragesOneRow) {
  Sprite* s = NewSprite(9, 7, 0, [](int32_t x, int32_t y) {
    return x == 4 ? uint16_t(0xF81F) : uint16_t(x * 0x0841 + y * 0x1000);
  });
  s->flags = TRANS_COLOR;
  TargetBuffer smooth = Draw(SpriteBlitSmooth, s);
  TargetBuffer nearest = Draw(SpriteBlitScaled, s);
  EXPECT_EQ(smooth.px, nearest.px);  // four samples of one pixel
  // Zoom 1536: target column 3 samples TL in frame column 1 and TR in
  // column 2; the rows below are half a step down, still the same row.
  s->zoom = 1536;
  TargetBuffer big = Draw(SpriteBlitSmooth, s);
  const auto average = [](uint16_t a, uint16_t b) {
    return uint16_t((2 * (a >> 11) + 2 * (b >> 11)) / 4 << 11 |
                    (2 * ((a >> 5) & 63) + 2 * ((b >> 5) & 63)) / 4 << 5 |
                    (2 * (a & 31) + 2 * (b & 31) + 2) / 4);
  };
  EXPECT_EQ(big.At(3, 0), average(0x0841, 0x1082));
  EXPECT_EQ(big.At(3, 5), average(0x3841, 0x4082));  // row 5 samples frame row 3
}

TEST_F(ScaledBlitTest, SmoothSamplesStayInsideTheFrame) {
  // Odd sizes at reduced zooms round up, so the last box would reach one
  // column right of and one row below the frame: into the next frame, or
  // past the end of the bitmap for the last frame.
  Sprite* s = NewSprite(
      5, 5, 0,
      [](int32_t x, int32_t y) { return uint16_t(0x0421 * (x + 1) + 0x0800 * (y % 5) + 0x2000 * (y / 5)); },
      [](int32_t x, int32_t y) { return uint8_t((x * 7 + y) % 33); }, 3);
  for (int32_t frame : {1, 2}) {
    ShowFrame(s, frame);
    for (uint32_t mode : {TRANS_COLOR, TRANS_COLOR | ALPHA_LAYER | ALPHA_PIXEL}) {
      for (int32_t zoom : {512, 700, 900}) {
        s->flags = mode;
        s->zoom = zoom;
        EXPECT_EQ(Differs(SpriteBlitSmooth, ref::SpriteBlitSmooth, s, TargetBuffer(16, 16),
                          ClipOf(Rect{0, 0, 16, 16})),
                  "")
            << "frame " << frame << " zoom " << zoom;
      }
    }
  }
}

TEST_F(ScaledBlitTest, SmoothBoxAlphaCountsEverySample) {
  const uint8_t alphas[2][2] = {{32, 0}, {8, 16}};
  Sprite* s = NewSprite(
      2, 2, 0, [](int32_t x, int32_t) { return x == 1 ? uint16_t(0xF81F) : uint16_t(0xFFFF); },
      [&](int32_t x, int32_t y) { return alphas[y][x]; });
  s->flags = TRANS_COLOR | ALPHA_LAYER | ALPHA_PIXEL;
  s->alpha = 16;
  s->zoom = 512;
  TargetBuffer t = Draw(SpriteBlitSmooth, s);
  // LP: 16, 0, 4, 8; (28 + 2) >> 2 = 7; TR is the key, so the colour is TL.
  EXPECT_EQ(t.At(0, 0), ref::Blend(0, 0xFFFF, 7));
}

}  // namespace
