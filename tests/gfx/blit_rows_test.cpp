// The row loops of the blend modes (eight pixels a step and the scalar
// tail) against the reference rules: every pair of values of each channel,
// under every weight, in every mode, 1:1 and sampled.
#include "gfx/blit_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/gfx/blit_reference.h"

namespace {

struct Rows {
  std::vector<uint16_t> d, s;
  std::vector<uint8_t> p;
};

// Each channel on its own: all its target and source values against each
// other, the other two channels random; one pixel alpha per pair.
Rows ChannelPairs(std::mt19937& rng) {
  struct Channel {
    int shift, values;
  };
  const Channel channels[] = {{11, 32}, {5, 64}, {0, 32}};
  Rows rows;
  for (const Channel& c : channels) {
    const uint16_t mask = uint16_t((c.values - 1) << c.shift);
    for (int dv = 0; dv < c.values; ++dv) {
      for (int sv = 0; sv < c.values; ++sv) {
        rows.d.push_back(uint16_t((rng() & ~mask) | (dv << c.shift)));
        rows.s.push_back(uint16_t((rng() & ~mask) | (sv << c.shift)));
        rows.p.push_back(uint8_t(rng() % 33));
      }
    }
  }
  // Sources of 0 and the key colour among them.
  for (size_t i = 0; i < rows.s.size(); i += 37) rows.s[i] = (i / 37) % 2 ? 0 : 0xF81F;
  return rows;
}

TEST(BlitRows, EveryModeMatchesTheReferenceOnEveryChannelPairAndWeight) {
  std::mt19937 rng(5);
  const Rows base = ChannelPairs(rng);
  const int32_t n = int32_t(base.d.size());
  for (uint32_t mode : ref::kPlainModes) {
    const BlendRowFn blend = BlendRowFor(mode);
    const SampledRowFn sampled = SampledRowFor(mode);
    ASSERT_NE(blend, nullptr) << std::hex << mode;
    EXPECT_EQ(sampled != nullptr, ref::Draws(ref::kScaledModes, mode)) << std::hex << mode;
    for (uint32_t l = 0; l <= 32; ++l) {
      std::vector<uint16_t> expected = base.d, fast = base.d, viaSamples = base.d;
      for (int32_t i = 0; i < n; ++i) {
        ref::ApplyMode(mode, &expected[size_t(i)], base.s[size_t(i)], base.p[size_t(i)], int(l));
      }
      // Runs of every length up to 20 cover the eight-pixel steps and the tails.
      for (int32_t i = 0, len = 0; i < n; i += len) {
        len = std::min(n - i, 1 + i % 20);
        blend(&fast[size_t(i)], &base.s[size_t(i)], &base.p[size_t(i)], len, l);
        if (sampled != nullptr) {
          sampled(&viaSamples[size_t(i)], &base.s[size_t(i)], &base.p[size_t(i)], len, l, 0, 1024);
        }
      }
      for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(fast[size_t(i)], expected[size_t(i)])
            << std::hex << "mode " << mode << " d " << base.d[size_t(i)] << " s " << base.s[size_t(i)]
            << std::dec << " p " << int(base.p[size_t(i)]) << " l " << l;
        if (sampled != nullptr) {
          ASSERT_EQ(viaSamples[size_t(i)], expected[size_t(i)]);
        }
      }
    }
  }
}

TEST(BlitRows, ModesOutsideTheTablesHaveNoLoop) {
  for (uint32_t mode : {0x4u, 0x8u, 0x3000u, 0x4000u, 0x1012u, 0x1013u, 0x2012u, 0x2013u, 0x10000u,
                        0x20u, 0x100000u}) {
    EXPECT_EQ(BlendRowFor(mode), nullptr) << std::hex << mode;
    EXPECT_EQ(SampledRowFor(mode), nullptr) << std::hex << mode;
  }
}

TEST(BlitRows, SampledRowsReadPositionsInStepsOf1024ths) {
  const uint16_t s[8] = {10, 11, 12, 13, 14, 15, 16, 17};
  uint16_t d[12] = {};
  // From 1.5 in steps of 0.6: 1.5 2.1 2.7 3.3 3.9 4.5 5.1 5.7 6.3 6.9 7.5 ...
  SampledRowFor(0)(d, s, nullptr, 11, 32, 1536, 614);
  const uint16_t expected[12] = {11, 12, 12, 13, 13, 14, 15, 15, 16, 16, 17, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(d[i], expected[i]) << i;
}

}  // namespace
