// Waveforms with integers only, for the sounds the builders synthesise (the
// same bytes on every machine): one cycle is the 32-bit phase 0..2^32, the
// value -32767..32767. Shared by the .sfx effects and the XM instruments.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace wav {

// Bhaskara's approximation of sine, for the half cycle x = q / 65536 of pi:
// 16 x (1 - x) / (5 - 4 x (1 - x)); exact at 0, 1/2 and 1.
inline int32_t Sine(uint32_t phase) {
  const int64_t q = (phase & 0x7FFFFFFFu) >> 15;
  const int64_t y = q * (65536 - q);
  const int64_t v = 32767 * 16 * y / (5 * (int64_t(1) << 32) - 4 * y);
  return (phase & 0x80000000u) ? -int32_t(v) : int32_t(v);
}

inline int32_t Triangle(uint32_t phase) {
  const int32_t t = int32_t(phase >> 16);
  return t < 32768 ? t * 2 - 32767 : (65535 - t) * 2 - 32767;
}

// sine, square, triangle, saw, noise (the caller's value) or silence.
inline int32_t Wave(const std::string& wave, uint32_t phase, int32_t noise) {
  if (wave == "sine") return Sine(phase);
  if (wave == "square") return phase < 0x80000000u ? 32767 : -32767;
  if (wave == "triangle") return Triangle(phase);
  if (wave == "saw") return std::max(-32767, int32_t(phase >> 16) - 32768);
  if (wave == "noise") return noise;
  return 0;
}

inline bool KnownWave(const std::string& w) {
  return w == "sine" || w == "square" || w == "triangle" || w == "saw" || w == "noise" || w == "silence";
}

}  // namespace wav
