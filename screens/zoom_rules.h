// The arithmetic of the map overview, as pure functions over plain values
// and RGB565 pixel rows: how far the level is shrunk, how a 96-pixel map
// block is sampled into the overview, how single stray pixels are cleaned
// and how the hero's marker blinks. Pictures are row-major with a pitch in
// pixels; nothing is written outside the sizes given.
#pragma once

#include <cstdint>

struct OverviewFit {
  int32_t scale;   // level pixels per overview pixel, at least 1
  int32_t width;   // overview pixels
  int32_t height;
};

// For a screen of w x h and a level of levelW x levelH pixels: the larger
// of (w + levelW - 1) / (w - 20) and (h + levelH - 1) / (h - 50), so that
// the overview leaves room at the sides and for the bubble; the size is
// the level's divided by it. Screens too small for those margins count
// their margin as one pixel.
OverviewFit FitOverview(int32_t w, int32_t h, int32_t levelW, int32_t levelH);

// Each RGB565 channel widened to 8 bits, the absolute differences summed.
// Inline: the stray-pixel pass asks seven times a pixel.
inline int32_t ColourDistance(uint16_t a, uint16_t b) {
  const auto apart = [](int32_t x, int32_t y) { return x < y ? y - x : x - y; };
  return apart((a >> 8) & 0xF8, (b >> 8) & 0xF8) + apart((a >> 3) & 0xFC, (b >> 3) & 0xFC) +
         apart((a << 3) & 0xFF, (b << 3) & 0xFF);
}

// The average of two RGB565 colours, each halved per channel first.
constexpr uint16_t HalfSum(uint16_t a, uint16_t b) {
  return uint16_t(((a >> 1) & 0x7BEF) + ((b >> 1) & 0x7BEF));
}

struct PixelPlane {
  uint16_t* pixels;
  int32_t width, height;
  int32_t pitch;  // pixels from one row to the next
};

// Samples the block whose top-left level pixel is (blockX, blockY), drawn
// with that corner at (0, 0) of scratch, into the overview: every scale-th
// row j and column k inside the block's 96 pixels becomes the overview
// pixel (blockY + j) / scale, blockX / scale + k, when that lies inside the
// overview: the pair average of the scratch pixel and the one scale / 2 to
// its right (within the scratch).
void SampleBlock(const PixelPlane& scratch, const PixelPlane& overview, int32_t blockX, int32_t blockY,
                 int32_t scale);

// A pixel off the border that differs strongly from its four neighbours
// (distance sum above 300) while left, right, up and down agree (the sum of
// l-r, u-l and u-d below 100) takes the colour above it. Row by row, left
// to right, in place: a changed pixel counts for the next.
void CleanStrayPixels(const PixelPlane& plane);

// The marker's alpha at that blink counter: min(32, |60 - counter % 121|).
int32_t MarkerAlpha(int32_t counter);
