// The map overview's arithmetic: the fit of a level to the screen, the
// colour distance, the sampling of one block, the stray-pixel pass and the
// marker's blink.
#include "screens/zoom_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ZoomRules, TheScaleIsTheLargerQuotientAndTheSizeTheLevelsOverIt) {
  struct Case {
    int32_t w, h, cellsW, cellsH;
    OverviewFit fit;
  } cases[] = {
      {320, 320, 20, 15, {3, 213, 160}},    // max((320 + 639) / 300, (320 + 479) / 270)
      {480, 320, 20, 15, {2, 320, 240}},    // max(1119 / 460, 799 / 270)
      {320, 480, 20, 15, {3, 213, 160}},    // max(959 / 300, 959 / 430)
      {320, 320, 1, 1, {1, 32, 32}},
      {320, 320, 150, 150, {18, 266, 266}},  // (320 + 4799) / 270 = 18
      {480, 320, 150, 150, {18, 266, 266}},
      {320, 480, 150, 150, {17, 282, 282}},  // (320 + 4799) / 300 = 17 > 5279 / 430
  };
  for (const Case& c : cases) {
    const OverviewFit fit = FitOverview(c.w, c.h, c.cellsW * 32, c.cellsH * 32);
    EXPECT_EQ(fit.scale, c.fit.scale) << c.w << "x" << c.h << " " << c.cellsW << "x" << c.cellsH;
    EXPECT_EQ(fit.width, c.fit.width) << c.w << "x" << c.h << " " << c.cellsW << "x" << c.cellsH;
    EXPECT_EQ(fit.height, c.fit.height) << c.w << "x" << c.h << " " << c.cellsW << "x" << c.cellsH;
  }
  EXPECT_EQ(FitOverview(20, 50, 64, 64).scale, 113) << "no margin left: the divisor is 1";
}

TEST(ZoomRules, ColourDistanceSumsTheWidenedChannels) {
  struct Case {
    uint16_t a, b;
    int32_t distance;
  } cases[] = {
      {0x0000, 0x0000, 0},   {0xFFFF, 0x0000, 248 + 252 + 248}, {0xF800, 0x0000, 248},
      {0x07E0, 0x0000, 252}, {0x001F, 0x0000, 248},              {0x0000, 0x001F, 248},
      {0x0821, 0x0000, 8 + 4 + 8}, {0xF81F, 0x07E0, 248 + 252 + 248},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourDistance(c.a, c.b), c.distance) << std::hex << c.a << " " << c.b;
}

TEST(ZoomRules, TheHalfSumHalvesEachChannelFirst) {
  EXPECT_EQ(HalfSum(0xFFFF, 0xFFFF), 0xF7DE) << "each channel loses its low bit";
  EXPECT_EQ(HalfSum(0xF800, 0x001F), 0x7800 | 0x000F);
  EXPECT_EQ(HalfSum(0x0821, 0x0821), 0x0000) << "ones halve to nothing";
}

struct Plane {
  Plane(int32_t w, int32_t h, uint16_t fill = 0) : pixels(size_t(w) * size_t(h), fill), w(w), h(h) {}
  PixelPlane View() { return {pixels.data(), w, h, w}; }
  uint16_t& At(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
  std::vector<uint16_t> pixels;
  int32_t w, h;
};

TEST(ZoomRules, ABlockIsSampledEveryScaleAndAveragedWithTheHalfScaleNeighbour) {
  // Scratch of a block: column x holds colour x (so sums are easy to check).
  Plane scratch(320, 320);
  for (int32_t y = 0; y < 320; ++y) {
    for (int32_t x = 0; x < 320; ++x) scratch.At(x, y) = uint16_t(x << 1 | (y & 1) << 11);
  }
  Plane overview(40, 40, 0xFFFF);
  SampleBlock(scratch.View(), overview.View(), 96, 96, 3);
  // Block (1, 1) at scale 3: rows and columns 32..63 of the overview.
  EXPECT_EQ(overview.At(31, 32), 0xFFFF) << "left of the block";
  EXPECT_EQ(overview.At(32, 31), 0xFFFF) << "above it";
  for (int32_t k : {0, 1, 7}) {
    const uint16_t a = scratch.At(3 * k, 0), b = scratch.At(3 * k + 1, 0);
    EXPECT_EQ(overview.At(32 + k, 32), HalfSum(a, b)) << k;
  }
  const uint16_t odd = scratch.At(0, 3);
  EXPECT_EQ(overview.At(32, 33), HalfSum(odd, scratch.At(1, 3))) << "row j samples scratch row 3j";
  EXPECT_EQ(overview.At(39, 39), HalfSum(scratch.At(21, 21), scratch.At(22, 21))) << "cut at the overview";
}

TEST(ZoomRules, TheLastBlocksStayInsideTheOverview) {
  Plane scratch(320, 320, 0x1234);
  Plane overview(213, 160, 0);
  // Guard pixels after the overview's last row.
  std::vector<uint16_t> guarded(overview.pixels.size() + 213, 0xBEEF);
  const PixelPlane view{guarded.data(), 213, 160, 213};
  for (int32_t by = 0; by < 480; by += 96) {
    for (int32_t bx = 0; bx < 640; bx += 96) SampleBlock(scratch.View(), view, bx, by, 3);
  }
  for (size_t i = overview.pixels.size(); i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 0xBEEF) << i;
  EXPECT_EQ(guarded[159 * 213 + 212], HalfSum(0x1234, 0x1234)) << "the last pixel is written";
}

TEST(ZoomRules, AStrayPixelTakesTheColourAboveIt) {
  const uint16_t g = 0x07E0, r = 0xF800;
  Plane p(5, 5, g);
  p.At(2, 2) = r;
  CleanStrayPixels(p.View());
  EXPECT_EQ(p.At(2, 2), g);
  // Where the neighbours disagree, the pixel stays.
  Plane q(5, 5, g);
  q.At(2, 2) = r;
  q.At(3, 2) = 0x001F;
  CleanStrayPixels(q.View());
  EXPECT_EQ(q.At(2, 2), r);
  // Borders are never touched.
  Plane b(3, 3, g);
  b.At(0, 1) = r, b.At(1, 0) = r;
  CleanStrayPixels(b.View());
  EXPECT_EQ(b.At(0, 1), r);
  EXPECT_EQ(b.At(1, 0), r);
  EXPECT_EQ(b.At(1, 1), g) << "its neighbours disagree";
}

TEST(ZoomRules, AChangedPixelCountsAsANeighbourOfTheNext) {
  // A red pixel above a greenish one (80 from green): the red one goes
  // green first, and then the one below sees green above it and goes too.
  // Read from a copy, the lower one would see red above and stay.
  const uint16_t g = 0x07E0, r = 0xF800, greenish = 0x57E0;
  ASSERT_EQ(ColourDistance(g, greenish), 80);
  Plane p(5, 6, g);
  p.At(2, 2) = r;
  p.At(2, 3) = greenish;
  CleanStrayPixels(p.View());
  EXPECT_EQ(p.At(2, 2), g);
  EXPECT_EQ(p.At(2, 3), g);
}

// The pass as the rule reads, one pixel at a time, against the fast one on
// speckled planes: runs of stray pixels side by side (each change feeds the
// next), widths across the 64-pixel chunks, a pitch wider than the plane.
void SlowClean(Plane& p) {
  for (int32_t y = 1; y + 1 < p.h; ++y) {
    for (int32_t x = 1; x + 1 < p.w; ++x) {
      const uint16_t c = p.At(x, y), u = p.At(x, y - 1), d = p.At(x, y + 1), l = p.At(x - 1, y), r = p.At(x + 1, y);
      const int32_t apart = ColourDistance(c, u) + ColourDistance(c, d) + ColourDistance(c, l) + ColourDistance(c, r);
      if (apart > 300 && ColourDistance(l, r) + ColourDistance(u, l) + ColourDistance(u, d) < 100) p.At(x, y) = u;
    }
  }
}

TEST(ZoomRules, TheStrayPassMatchesThePixelByPixelRule) {
  const uint16_t colours[] = {0x07E0, 0x07E0, 0x07E0, 0x57E0, 0xF800, 0x001F, 0x0FE1};
  uint32_t seed = 7;
  for (const int32_t w : {3, 5, 64, 65, 66, 130, 213}) {
    Plane fast(w + 3, 40), slow(w, 40);
    for (int32_t y = 0; y < 40; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        slow.At(x, y) = fast.At(x, y) = colours[(seed >> 16) % 7];
      }
    }
    const std::vector<uint16_t> before = slow.pixels;
    SlowClean(slow);
    CleanStrayPixels({fast.pixels.data(), w, 40, w + 3});
    int changed = 0;
    for (int32_t y = 0; y < 40; ++y) {
      for (int32_t x = 0; x < w; ++x) ASSERT_EQ(fast.At(x, y), slow.At(x, y)) << w << " wide, at " << x << ":" << y;
    }
    for (size_t i = 0; i < before.size(); ++i) changed += slow.pixels[i] != before[i];
    if (w > 5) {
      EXPECT_GT(changed, 0) << w << " wide: the planes test nothing";
    }
  }
}

TEST(ZoomRules, TheMarkerFadesOutToZeroAtSixtyAndBack) {
  for (int32_t r = 0; r <= 120; ++r) {
    const int32_t expected = r <= 28 || r >= 92 ? 32 : (r < 60 ? 60 - r : r - 60);
    EXPECT_EQ(MarkerAlpha(r), expected) << r;
    EXPECT_EQ(MarkerAlpha(r + 121 * 3), expected) << r << " a later period";
  }
  EXPECT_EQ(MarkerAlpha(60), 0);
}

}  // namespace
