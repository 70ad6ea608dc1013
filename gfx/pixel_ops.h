// Packed RGB565 pixel arithmetic shared by every blitter. Alpha runs 0..32
// (32 opaque). Blend spreads the three channels of a pixel into one 32-bit
// word (B in bits 0-4, G in 10-15, R in 21-25) so that one multiplication
// weights all three, and truncates per channel. Lighten and Darken work on
// the halved channels and saturate per channel; their results have the
// lowest bit of every channel clear.
#pragma once

#include <cstdint>

constexpr uint16_t kKeyColor = 0xF81F;

// Opaque: the largest weight. Alphas, levels and weights are kept in 0..32.
constexpr int32_t kOpaqueAlpha = 32;

inline int32_t ClampAlpha(int64_t a) {
  return int32_t(a < 0 ? 0 : a > kOpaqueAlpha ? kOpaqueAlpha : a);
}
// A weight read from a field or a plane that code may have written above
// 32: every pixel path clamps it the same way, so all give the same pixel.
inline uint32_t ClampWeight(uint32_t a) { return a < uint32_t(kOpaqueAlpha) ? a : kOpaqueAlpha; }

// 8-bit channels packed into RGB565 from their top bits.
inline uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

inline uint32_t SpreadPixel(uint32_t p) {
  return (p & 0x1F) | ((p & 0x7E0) << 5) | ((p & 0xF800) << 10);
}
inline uint16_t PackSpread(uint32_t t) {
  return uint16_t((t & 0x1F) | ((t >> 5) & 0x7E0) | ((t >> 10) & 0xF800));
}

inline uint16_t Blend(uint16_t d, uint16_t s, uint32_t a) {
  if (a >= 32) return s;
  if (a == 0 || s == d) return d;
  const uint32_t t = SpreadPixel(d) * (32 - a) + SpreadPixel(s) * a;
  return PackSpread(t >> 5);
}

// Fade returns 0 for "no source": the pixel rules then leave the target as
// it is, which is also what Lighten and Darken do with a 0 source.
inline uint16_t Fade(uint16_t s, uint32_t a) {
  if (a >= 32) return s;
  if (s == 0 || a == 0) return 0;
  return PackSpread((SpreadPixel(s) * a) >> 5);
}

inline uint16_t Lighten(uint16_t d, uint16_t s) {
  if (s == 0) return d;
  uint32_t t = uint32_t(d & 0xF7DE) + uint32_t(s & 0xF7DE);
  if (t & 0x10000) t |= 0xF000;
  if (t & 0x800) t |= 0x7C0;
  if (t & 0x20) t |= 0x1E;
  return uint16_t(t & 0xF7DE);
}

inline uint16_t Darken(uint16_t d, uint16_t s) {
  if (s == 0) return d;
  uint32_t t = (uint32_t(d) | 0x10820) - uint32_t(s & 0xF7DE);
  if (!(t & 0x10000)) t &= ~0xF000u;
  if (!(t & 0x800)) t &= ~0x7C0u;
  if (!(t & 0x20)) t &= ~0x1Eu;
  return uint16_t(t & 0xF7DE);
}

// Combined layer and pixel alpha: 0 when either is 0, else (P x L) >> 5.
inline uint32_t CombinedAlpha(uint32_t pixel, uint32_t layer) {
  return (pixel == 0 || layer == 0) ? 0 : (pixel * layer) >> 5;
}
