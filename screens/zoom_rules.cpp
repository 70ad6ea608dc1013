#include "screens/zoom_rules.h"

namespace {

constexpr int32_t kBlockPixels = 96;
constexpr int32_t kSideMargin = 20, kBubbleMargin = 50;
constexpr int32_t kStrayAbove = 300, kAgreeBelow = 100;
constexpr int32_t kBlinkPeriod = 121, kBlinkMiddle = 60, kOpaque = 32;

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

int32_t Quotient(int32_t side, int32_t level, int32_t margin) {
  return (side + level - 1) / Max(1, side - margin);
}

}  // namespace

OverviewFit FitOverview(int32_t w, int32_t h, int32_t levelW, int32_t levelH) {
  const int32_t scale = Max(1, Max(Quotient(w, levelW, kSideMargin), Quotient(h, levelH, kBubbleMargin)));
  return {scale, levelW / scale, levelH / scale};
}

int32_t ColourDistance(uint16_t a, uint16_t b) {
  const int32_t red = Abs(((a >> 8) & 0xF8) - ((b >> 8) & 0xF8));
  const int32_t green = Abs(((a >> 3) & 0xFC) - ((b >> 3) & 0xFC));
  const int32_t blue = Abs(((a << 3) & 0xFF) - ((b << 3) & 0xFF));
  return red + green + blue;
}

void SampleBlock(const PixelPlane& scratch, const PixelPlane& overview, int32_t blockX, int32_t blockY,
                 int32_t scale) {
  if (scale < 1) return;
  const int32_t half = scale / 2;
  for (int32_t j = 0; j * scale < kBlockPixels && j * scale < scratch.height; ++j) {
    const int32_t row = (blockY + j * scale) / scale;
    if (row >= overview.height) break;
    const uint16_t* from = scratch.pixels + j * scale * scratch.pitch;
    uint16_t* to = overview.pixels + row * overview.pitch;
    for (int32_t k = 0; k * scale < kBlockPixels; ++k) {
      const int32_t column = blockX / scale + k, x = k * scale;
      if (column >= overview.width || x + half >= scratch.width) break;
      to[column] = HalfSum(from[x], from[x + half]);
    }
  }
}

void CleanStrayPixels(const PixelPlane& plane) {
  for (int32_t y = 1; y + 1 < plane.height; ++y) {
    uint16_t* row = plane.pixels + y * plane.pitch;
    const uint16_t* above = row - plane.pitch;
    const uint16_t* below = row + plane.pitch;
    for (int32_t x = 1; x + 1 < plane.width; ++x) {
      const uint16_t p = row[x], u = above[x], d = below[x], l = row[x - 1], r = row[x + 1];
      const int32_t apart = ColourDistance(p, u) + ColourDistance(p, d) + ColourDistance(p, l) + ColourDistance(p, r);
      if (apart <= kStrayAbove) continue;
      if (ColourDistance(l, r) + ColourDistance(u, l) + ColourDistance(u, d) < kAgreeBelow) row[x] = u;
    }
  }
}

int32_t MarkerAlpha(int32_t counter) {
  const int32_t r = counter % kBlinkPeriod;
  return Min(kOpaque, Abs(kBlinkMiddle - r));
}
