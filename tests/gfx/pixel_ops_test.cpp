/*
 * Runs the fast pixel operations and the slow formulas in ref on the same stream of pixel pairs
 * and demands equal results. ForPixelPairs produces the pairs and each test passes in a lambda as
 * the check. An ASSERT that fails returns from that lambda only, so the sweep goes on with the
 * next pair. A short table of worked values stands apart from the reference.
 */
#include "gfx/pixel_ops.h"

#include <gtest/gtest.h>

#include "tests/gfx/pixel_reference.h"

namespace {

// Every source and target over a grid that hits each channel's extremes,
// plus a pseudo-random sweep of the rest.
template <class Check>
void ForPixelPairs(Check check) {
  const uint16_t edges[] = {0x0000, 0x0001, 0x0020, 0x0800, 0x0841, 0x8410, 0xF7DE,
                            0xF81F, 0x07E0, 0x001F, 0xF800, 0xFFFF, 0x7BEF, 0x1234};
  for (uint16_t d : edges) {
    for (uint16_t s : edges) check(d, s);
  }
  uint32_t seed = 99;
  for (int i = 0; i < 200000; ++i) {
    // Unsigned arithmetic wraps, so the sequence is the same on every run and a failing pair can
    // be reproduced.
    seed = seed * 1103515245u + 12345u;
    check(uint16_t(seed >> 16), uint16_t(seed));
  }
}

TEST(PixelOps, BlendMatchesTheChannelFormulaForEveryAlpha) {
  ForPixelPairs([](uint16_t d, uint16_t s) {
    // The step depends on the target's low three bits: 0 tries all 33 alphas, 7 tries only 0, 8,
    // 16, 24 and 32.
    for (uint32_t a = 0; a <= 32; a += (d & 7) + 1) {
      ASSERT_EQ(Blend(d, s, a), ref::Blend(d, s, int(a))) << d << " " << s << " " << a;
    }
  });
}

TEST(PixelOps, FadeMatchesTheChannelFormula) {
  ForPixelPairs([](uint16_t, uint16_t s) {
    for (uint32_t a = 1; a <= 32; ++a) ASSERT_EQ(Fade(s, a), ref::Fade(s, int(a)));
  });
  EXPECT_EQ(Fade(0xFFFF, 0), 0);
}

TEST(PixelOps, LightenAndDarkenMatchTheHalvedChannelRules) {
  ForPixelPairs([](uint16_t d, uint16_t s) {
    ASSERT_EQ(Lighten(d, s), ref::Lighten(d, s)) << d << " " << s;
    ASSERT_EQ(Darken(d, s), ref::Darken(d, s)) << d << " " << s;
  });
}

TEST(PixelOps, KnownValues) {
  struct Case { uint16_t got, expected; };
  // Half of white truncates per channel: 31 * 16 / 32 = 15 and 63 * 16 / 32 = 31.
  const Case cases[] = {
      {Blend(0xFFFF, 0x0000, 16), uint16_t(15 << 11 | 31 << 5 | 15)},
      {Lighten(0x8410, 0x8410), 0xF7DE},  // not white
      {Lighten(0x0001, 0x0001), 0x0000},  // lowest bits dropped
      {Darken(0x0841, 0xFFFF), 0x0000},
      {Lighten(0x0841, 0x0000), 0x0841},  // a 0 source keeps every bit
      {Darken(0x0841, 0x0000), 0x0841},
      {uint16_t(CombinedAlpha(32, 16)), 16},
      {uint16_t(CombinedAlpha(0, 32)), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
