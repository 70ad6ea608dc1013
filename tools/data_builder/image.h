// The builder's picture in memory: the shared BMP writer's picture (0xAARRGGBB,
// row after row, top row first) with the drawing the sources need. Every
// source kind draws into one of these and the encoder writes it at the file's
// depth. Drawing composites "source over" with integer arithmetic only, so the
// same source gives the same bytes on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/bmp/bmp_writer.h"

namespace databuild {

struct Image : bmp::Image {
  using bmp::Image::Image;
  Image(int w, int h, uint32_t fill) : bmp::Image(w, h, fill) {}
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  using bmp::Image::At;
  void Set(int x, int y, uint32_t c) {
    if (Contains(x, y)) At(x, y) = c;
  }
  // Source-over; pixels outside the picture are ignored.
  void Blend(int x, int y, uint32_t c);
};

inline uint32_t AlphaOf(uint32_t c) { return c >> 24; }
uint32_t BlendOver(uint32_t dst, uint32_t src);
// Channel-wise mix: t = 0 gives a, t = den gives b.
uint32_t Mix(uint32_t a, uint32_t b, int t, int den);
// The same colour with its alpha multiplied by a / 255.
uint32_t WithAlpha(uint32_t c, uint32_t a);

// Copies src onto dst at (x, y), compositing.
void Paste(Image& dst, const Image& src, int x, int y);
// Nearest-neighbour enlargement by a whole factor.
Image ScaleNearest(const Image& src, int factor);
// Doubles a picture with the EPX rule: diagonal edges come out as steps of one
// pixel instead of two, which keeps enlarged pixel art legible.
Image ScaleEpx2(const Image& src);
// Enlarges by factor: EPX for every factor 2 it contains, nearest for the rest.
Image ScaleSmooth(const Image& src, int factor);

}  // namespace databuild
