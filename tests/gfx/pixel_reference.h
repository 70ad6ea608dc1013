// Slow reference pixel rules, written straight from the channel formulas;
// tests check every fast path against them bit for bit.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ref {

struct Rgb {
  int r, g, b;
};
inline Rgb Split(uint16_t p) { return {p >> 11, (p >> 5) & 63, p & 31}; }
// Nothing is masked here, so red and blue must lie in 0 to 31 and green in 0 to 63, or they spill
// into a neighbour.
inline uint16_t Join(Rgb c) { return uint16_t(c.r << 11 | c.g << 5 | c.b); }

inline uint16_t Blend(uint16_t d, uint16_t s, int a) {
  const Rgb x = Split(d), y = Split(s);
  return Join({(x.r * (32 - a) + y.r * a) / 32, (x.g * (32 - a) + y.g * a) / 32,
               (x.b * (32 - a) + y.b * a) / 32});
}
inline uint16_t Fade(uint16_t s, int a) {
  const Rgb y = Split(s);
  return Join({y.r * a / 32, y.g * a / 32, y.b * a / 32});
}
inline uint16_t Lighten(uint16_t d, uint16_t s) {
  // Without this exit the halving would strip the target's low bits: 0x0841 would come back as
  // 0x0040.
  if (s == 0) return d;
  const Rgb x = Split(d), y = Split(s);
  return Join({2 * std::min(15, x.r / 2 + y.r / 2), 2 * std::min(31, x.g / 2 + y.g / 2),
               2 * std::min(15, x.b / 2 + y.b / 2)});
}
inline uint16_t Darken(uint16_t d, uint16_t s) {
  if (s == 0) return d;
  const Rgb x = Split(d), y = Split(s);
  // The clamp comes before the doubling, so a darker result stops at 0 and no negative channel
  // reaches Join.
  return Join({2 * std::max(0, x.r / 2 - y.r / 2), 2 * std::max(0, x.g / 2 - y.g / 2),
               2 * std::max(0, x.b / 2 - y.b / 2)});
}

}  // namespace ref
