/*
 * Does the calculations behind the map overview. FitOverview picks one whole-number scale for both
 * axes, SampleBlock uses it to shrink one drawn block at a time into the overview, and
 * CleanStrayPixels works on a whole picture, comparing pixels across block borders too.
 * MarkerAlpha stands apart and turns a counter into a blink.
 */
#include "screens/zoom_rules.h"

namespace {

constexpr int32_t kBlockPixels = 96;
constexpr int32_t kSideMargin = 20, kBubbleMargin = 50;
constexpr int32_t kStrayAbove = 300, kAgreeBelow = 100;
constexpr int32_t kBlinkPeriod = 121, kBlinkMiddle = 60, kOpaque = 32;

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

// A side of 320, a level of 3200 and a margin of 20 give 3519 / 300 = 11, and 3200 / 11 = 290
// pixels fit into the 300 left.
int32_t Quotient(int32_t side, int32_t level, int32_t margin) {
  return (side + level - 1) / Max(1, side - margin);
}

int32_t Apart(uint16_t p, uint16_t u, uint16_t d, uint16_t l, uint16_t r) {
  return ColourDistance(p, u) + ColourDistance(p, d) + ColourDistance(p, l) + ColourDistance(p, r);
}

// Which of n pixels from row[0] on stand out from their four neighbours.
inline void StandOut(const uint16_t* row, const uint16_t* above, const uint16_t* below, int32_t n, uint8_t* out) {
  for (int32_t i = 0; i < n; ++i) out[i] = Apart(row[i], above[i], below[i], row[i - 1], row[i + 1]) > kStrayAbove;
}

// One row in chunks: first, which pixels stand out as the row now is (a
// loop the compiler can vectorise); then left to right in place, where
// only a pixel whose left neighbour just changed is looked at again.
void CleanRow(uint16_t* row, const uint16_t* above, const uint16_t* below, int32_t width) {
  constexpr int32_t kChunk = 64;
  uint8_t standsOut[kChunk];
  bool leftChanged = false;
  // The range 1 to width - 2 keeps both side neighbours inside the row; a width below 3 leaves the
  // row alone.
  for (int32_t x0 = 1; x0 + 1 < width; x0 += kChunk) {
    const int32_t n = Min(kChunk, width - 1 - x0);
    if (n == kChunk) {
      StandOut(row + x0, above + x0, below + x0, kChunk, standsOut);  // a fixed count vectorises
    } else {
      StandOut(row + x0, above + x0, below + x0, n, standsOut);
    }
    for (int32_t i = 0; i < n; ++i) {
      const int32_t x = x0 + i;
      const uint16_t u = above[x], d = below[x], l = row[x - 1], r = row[x + 1];
      // The flags were taken before this chunk changed. The right neighbour is still untouched and
      // the other rows are not written here, so a changed left neighbour is the one thing that
      // makes a flag stale.
      const bool out = leftChanged ? Apart(row[x], u, d, l, r) > kStrayAbove : standsOut[i] != 0;
      leftChanged = out && ColourDistance(l, r) + ColourDistance(u, l) + ColourDistance(u, d) < kAgreeBelow;
      if (leftChanged) row[x] = u;
    }
  }
}

}  // namespace

OverviewFit FitOverview(int32_t w, int32_t h, int32_t levelW, int32_t levelH) {
  const int32_t scale = Max(1, Max(Quotient(w, levelW, kSideMargin), Quotient(h, levelH, kBubbleMargin)));
  return {scale, levelW / scale, levelH / scale};
}

void SampleBlock(const PixelPlane& scratch, const PixelPlane& overview, int32_t blockX, int32_t blockY,
                 int32_t scale) {
  if (scale < 1) return;
  const int32_t half = scale / 2;
  // Neighbouring blocks can share overview pixels: at scale 11 the block at 0 fills columns 0 to 8
  // and the block at 96 starts at 96 / 11 = 8, so the later one overwrites column 8.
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
    CleanRow(row, row - plane.pitch, row + plane.pitch, plane.width);
  }
}

int32_t MarkerAlpha(int32_t counter) {
  // Counter 0 gives 32, 50 gives 10, 60 gives 0 and 92 gives 32 again: the dip runs from 28 to 92.
  const int32_t r = counter % kBlinkPeriod;
  return Min(kOpaque, Abs(kBlinkMiddle - r));
}
