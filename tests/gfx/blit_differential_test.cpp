// Every blitter against its slow reference over random sprites: sizes from
// 1 pixel to wider than a band, plain and banded strips of frames, with and
// without alpha planes, random and edge-case colours and alphas, any mode
// bits, anchors, zooms, angles, positions, clips and offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "gfx/sprite_blit.h"
#include "gfx/sprite_blit_rotated.h"
#include "gfx/sprite_blit_scaled.h"
#include "gfx/sprite_flags.h"
#include "tests/gfx/blit_fixture.h"

using namespace SpriteFlags;

namespace {

// Pairs a blitter with its reference. The mode array is only pointed to, so it must outlive the
// tests.
struct Case {
  FastBlitter fast;
  RefBlitter slow;
  const char* name;
  const uint32_t* modes;  // the modes it draws
  int modeCount;
};
// googletest finds this by argument lookup and prints the name in its messages; without it a Case
// would show as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BlitDifferentialTest : public BlitTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The seed is fixed and each test gets a new fixture object, so a failing round comes back on
  // the next run. The sequence can still differ between standard libraries, which are free to
  // implement the distribution their own way.
  std::mt19937 rng_{20240611};

  // Both ends are included, and lo must not exceed hi or the distribution is undefined.
  int32_t Uniform(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(rng_);
  }
  bool OneIn(int n) { return Uniform(0, n - 1) == 0; }

  uint16_t Colour() {
    // A quarter of the colours come from this table. 0xF81F stands in it twice, so it turns up
    // twice as often as the other edges.
    static const uint16_t edges[] = {0x0000, 0xFFFF, 0xF81F, 0xF81F, 0x0001, 0x8410, 0xF7DE, 0x0841};
    return OneIn(4) ? edges[Uniform(0, 7)] : uint16_t(Uniform(0, 0xFFFF));
  }
  uint8_t Weight() {
    // The two extremes, 0 and 32, get a sixth of the draws each on top of their share of the
    // random range.
    const int r = Uniform(0, 5);
    return uint8_t(r == 0 ? 0 : r == 1 ? 32 : Uniform(0, 32));
  }

  uint32_t Mode(const Case& c) {
    static const uint32_t bits[] = {ALPHA_LAYER, ALPHA_PIXEL, TRANS_COLOR, BLT_LIGHTEN,
                                    BLT_DARKEN,  BLT_DYNAMIC, ALPHA_SEMI,  FLIP_HORIZONTAL,
                                    ROTATE_90,   0x40,        ALPHA_AUTO,  INVISIBLE};
    uint32_t mode = 0;
    // A quarter of the rounds take a plain mode whatever the blitter, and half of the rest take
    // one of its own. The remainder mixes up to three bits, which may form a mode the blitter
    // doesn't draw; fast and slow must agree on those too.
    if (OneIn(4)) {
      mode = ref::kPlainModes[Uniform(0, int(std::size(ref::kPlainModes)) - 1)];
    } else if (OneIn(2)) {
      mode = c.modes[Uniform(0, c.modeCount - 1)];
    } else {
      const int count = Uniform(0, 3);
      // Two draws in three stay within the first six bits, and the third can reach the whole
      // table.
      for (int i = 0; i < count; ++i) mode |= bits[Uniform(0, OneIn(3) ? 11 : 5)];
    }
    static const uint32_t anchors[] = {0, GRAB_CENTER, GRAB_RIGHT, GRAB_HCENTER, GRAB_BOTTOM,
                                       GRAB_VCENTER, GRAB_RIGHT | GRAB_HCENTER, GRAB_BOTTOM | GRAB_RIGHT};
    return mode | anchors[Uniform(0, 7)] | (OneIn(2) ? RZ_ZOOMED : 0);
  }

  int32_t Zoom() {
    switch (Uniform(0, 7)) {
      case 0: return 1024;
      case 1: return 512;
      case 2: return 2048;
      // One in four of these is zero or negative and the others are very small, so the degenerate
      // zooms are compared as well.
      case 3: return OneIn(4) ? Uniform(-2048, 0) : Uniform(1, 200);
      default: return Uniform(200, 4000);
    }
  }
  int32_t Rotation() {
    switch (Uniform(0, 4)) {
      case 0: return 0;
      // Exact multiples of 0x5A0000, from -4 to 4, get a share of their own because random angles
      // would hardly hit them.
      case 1: return 0x5A0000 * Uniform(-4, 4);
      default: return Uniform(-0x2000000, 0x2000000);
    }
  }
};

TEST_P(BlitDifferentialTest, FastPathsMatchTheReferenceBitForBit) {
  const Case& c = GetParam();
  int drawnRounds = 0;
  for (int round = 0; round < 2000; ++round) {
    const int32_t w = OneIn(6) ? Uniform(100, 300) : Uniform(1, 40);
    const int32_t h = Uniform(1, 30), frames = Uniform(1, 3);
    uint32_t layout = OneIn(2) ? Bitmap::kBanded : 0;
    if (layout && OneIn(2)) layout |= Bitmap::kExactLastBand;
    // The vectors hold the whole strip of frames, w * h * frames pixels. The callbacks look
    // colours up instead of drawing random ones, so their values don't depend on the order of the
    // calls.
    std::vector<uint16_t> pixels(size_t(w * h * frames));
    std::vector<uint8_t> alphas(pixels.size());
    for (auto& p : pixels) p = Colour();
    for (auto& a : alphas) a = Weight();
    const bool withAlpha = !OneIn(4);
    Sprite* s = NewSprite(
        w, h, layout, [&](int32_t x, int32_t y) { return pixels[size_t(y * w + x)]; },
        withAlpha ? AlphaFn([&](int32_t x, int32_t y) { return alphas[size_t(y * w + x)]; })
                  : AlphaFn(),
        frames);
    ShowFrame(s, Uniform(0, frames - 1));
    s->flags = Mode(c);
    s->alpha = OneIn(3) ? 32 : Uniform(0, 32);
    s->zoom = Zoom();
    s->rotation = Rotation();

    TargetBuffer target(64, 64);
    const int fill = Uniform(0, 3);
    for (auto& p : target.px) p = fill == 0 ? 0 : fill == 1 ? 0xFFFF : Colour();
    const int32_t left = Uniform(-5, 40), top = Uniform(-5, 40);
    // One round in ten has a clip that is tiny, empty or turned inside out: left 10 with width -2
    // gives right 8.
    const int32_t width = OneIn(10) ? Uniform(-2, 2) : Uniform(10, 70);
    const int32_t height = OneIn(10) ? Uniform(-2, 2) : Uniform(10, 70);
    // The clip is cut to the 64 by 64 target, because a blitter writes wherever its clip allows.
    const Rect r{std::max(left, 0), std::max(top, 0), std::min(64, left + width),
                 std::min(64, top + height)};
    const BlitClip clip = ClipOf(r, Uniform(-10, 10), Uniform(-10, 10));
    // Mostly near the clip (in the clip's coordinates), sometimes anywhere.
    const bool near = !OneIn(5) && !r.IsEmpty();
    // An empty clip takes the second range since the first could be reversed: left 40, right 38
    // and a sprite 1 wide would ask for 39 to 38.
    s->x = near ? clip.offsetX + Uniform(r.left - w, r.right) : Uniform(-60, 120);
    s->y = near ? clip.offsetY + Uniform(r.top - h, r.bottom) : Uniform(-60, 120);

    const std::string diff = Differs(c.fast, c.slow, s, target, clip);
    // The message carries the round's random state, and the assertion stops at the first
    // difference, so one failure isn't buried under the following rounds.
    ASSERT_EQ(diff, "") << c.name << " round " << round << ": " << w << "x" << h << " frame "
                        << s->frame << " layout " << layout << std::hex << " flags " << s->flags
                        << std::dec << " alpha " << s->alpha << " zoom " << s->zoom << " rot "
                        << s->rotation << " at " << s->x << "," << s->y;
    TargetBuffer drawn = target;
    const DrawTarget t = drawn.Whole();
    // The fast blitter runs once more on a copy. Comparing that with the untouched target tells
    // whether the round drew anything, which a match between two blitters alone can't show.
    c.fast(nullptr, &t, s, &clip);
    if (drawn.px != target.px) ++drawnRounds;
    delete s;
    // NewSprite put the sprite at the end of sprites_. It was just deleted, so its pointer has to
    // leave the list too.
    sprites_.pop_back();
  }
  // Not a vacuous comparison: many rounds draw something.
  EXPECT_GT(drawnRounds, 250) << c.name;
}

// Alphas written straight into a sprite or its plane may exceed 32: every
// path (eight-pixel lanes, the scalar tail, each blitter) draws them as 32.
TEST_P(BlitDifferentialTest, WeightsAbove32DrawAs32InEveryMode) {
  const Case& c = GetParam();
  const int32_t w = 19, h = 3;  // two lane steps and a tail of three per row
  // The weights cover the whole byte range: pixel 1, 0 gets 37, which must draw as 32, and pixel
  // 7, 0 gets 259 % 256 = 3, which stays as it is.
  auto plane = [](int32_t x, int32_t y) { return uint8_t((x * 37 + y * 11) % 256); };
  auto colour = [](int32_t x, int32_t y) { return x % 3 == 0 ? uint16_t(0xFFFF) : Distinct(x, y); };
  for (int i = 0; i < c.modeCount; ++i) {
    const uint32_t mode = c.modes[i];
    TargetBuffer target(32, 8);
    for (size_t k = 0; k < target.px.size(); ++k) target.px[k] = k % 2 ? 0 : uint16_t(k * 977);
    const BlitClip clip = ClipOf(Rect{0, 0, 32, 8});
    // Result 0 comes from the raw weights and a sprite alpha of 48, result 1 from weights cut to
    // 32 and an alpha of 32. Both start from the same background.
    TargetBuffer results[2] = {target, target};
    for (int clamped = 0; clamped < 2; ++clamped) {
      Sprite* s = NewSprite(w, h, 0, colour, [&](int32_t x, int32_t y) {
        return clamped ? std::min<uint8_t>(plane(x, y), 32) : plane(x, y);
      });
      s->flags = mode;
      s->alpha = clamped ? 32 : 48;
      s->x = 10;
      s->y = 2;
      const DrawTarget t = results[clamped].Whole();
      c.fast(nullptr, &t, s, &clip);
    }
    EXPECT_EQ(results[0].px, results[1].px) << c.name << std::hex << " mode " << mode;
    // Equal results would prove little if the mode drew nothing, so the picture must also differ
    // from the background.
    EXPECT_NE(results[0].px, target.px) << c.name << std::hex << " mode " << mode;
  }
}

TEST_F(BlitTest, WhiteOverBlackAtAlpha48IsWhite) {
  // The modes take the weight from the sprite, from its plane and from both. Width 19 covers two
  // steps of eight pixels and a tail of three.
  for (uint32_t mode : {ALPHA_LAYER, ALPHA_PIXEL, ALPHA_LAYER | ALPHA_PIXEL}) {
    Sprite* s = NewSprite(19, 1, 0, [](int32_t, int32_t) { return uint16_t(0xFFFF); },
                          [](int32_t, int32_t) { return uint8_t(48); });
    s->flags = mode;
    s->alpha = 48;
    TargetBuffer target(19, 1);
    const DrawTarget t = target.Whole();
    const BlitClip clip = ClipOf(Rect{0, 0, 19, 1});
    SpriteBlit(nullptr, &t, s, &clip);
    // A weight of 48 taken as it stands would give 31 * 48 / 32 = 46 in a five-bit channel and
    // spill into its neighbour; as 32 it gives plain white.
    EXPECT_EQ(target.CountOff(Rect{0, 0, 19, 1}, 0xFFFF, 0), 0) << std::hex << mode;
  }
}

// Runs both parameterised tests for the four blitters. Mode counts come from the arrays' sizes, so
// a mode added to an array is tested without a change here. The last argument turns the names into
// test names, which must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllBlitters, BlitDifferentialTest,
    ::testing::Values(Case{SpriteBlit, ref::SpriteBlit, "plain", ref::kPlainModes,
                           int(std::size(ref::kPlainModes))},
                      Case{SpriteBlitScaled, ref::SpriteBlitScaled, "scaled", ref::kScaledModes,
                           int(std::size(ref::kScaledModes))},
                      Case{SpriteBlitSmooth, ref::SpriteBlitSmooth, "smooth", ref::kSmoothModes,
                           int(std::size(ref::kSmoothModes))},
                      Case{SpriteBlitRotated, ref::SpriteBlitRotated, "rotated",
                           ref::kRotatedModes, int(std::size(ref::kRotatedModes))}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
