#include "playfield/light_noise.h"

#include "engine/fixed_math.h"
#include "engine/random.h"
#include "gfx/bitmap.h"

namespace {

constexpr uint32_t kNoiseKinds = 6;
constexpr int32_t kCellPixels = 32;

struct NoiseKind {
  int32_t amp, off;
  int32_t period;  // pixels between fresh noise values
  int32_t spread;  // the random part is 0 .. spread - 1, centred
  bool scales;     // channels are scaled (kinds 3-5), else added to
};

constexpr NoiseKind kKinds[kNoiseKinds] = {
    {250, 150, 12, 41, false}, {350, 270, 12, 41, false}, {100, 50, 12, 41, false},
    {32, 16, 10, 11, true},    {48, 28, 10, 11, true},    {92, 50, 10, 11, true},
};

struct Wave {
  int32_t c[4];
};

Wave DrawWave(uint32_t levelUid) {
  SRand(levelUid);
  Wave w;
  for (int32_t& c : w.c) {
    c = (Rand() % 11) * 3000 + 40000;
    if (Rand() % 2 == 1) c = -c;
  }
  return w;
}

// Angles wrap as 32-bit values (they stay below 2^30 on 150-cell levels).
Fixed16 Angle(int32_t a, int32_t b) { return Fixed16(uint32_t(a) + uint32_t(b)); }

int32_t NoiseAt(const Wave& w, const NoiseKind& k, int32_t gx, int32_t gy) {
  const Fixed16 a = FixSin(Angle(w.c[0] * gy, w.c[1] * gx));
  const Fixed16 b = FixSin(Angle(Angle(w.c[2] * gy, w.c[3] * gx), kFixQuarterTurn));
  const int32_t t = (((a - b) / 2) * k.amp - k.off) / 65536;
  return Rand() % k.spread + t - k.spread / 2;
}

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

uint16_t Pack(int32_t r, int32_t g, int32_t b) {
  return uint16_t(((Clamp255(r) >> 3) << 11) | ((Clamp255(g) >> 2) << 5) | (Clamp255(b) >> 3));
}

// What a noise value n does to a pixel of one parity ((x + y) % 2): added
// to the 8-bit channels (kinds 0-2), or a factor over 256 (kinds 3-5).
struct Shift {
  int32_t r, g, b;  // additions
  int32_t f;        // factor
};

Shift ShiftFor(const NoiseKind& k, int32_t parity, int32_t n) {
  if (k.scales) return Shift{0, 0, 0, parity * 16 + n + 256};
  const int32_t d = parity * 32 + n;
  return Shift{(d + 9) / 8, (d + 18) / 8, d / 8, 0};
}

template <bool kScales>
uint16_t Shifted(uint16_t p, const Shift& s) {
  const int32_t r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
  if (kScales) return Pack(r * s.f / 256, g * s.f / 256, b * s.f / 256);
  return Pack(r + s.r, g + s.g, b + s.b);
}

// Pixels x0 .. x1 - 1 of row y, all with noise value n.
template <bool kScales>
void ShiftRun(uint16_t* row, int32_t x0, int32_t x1, int32_t y, const NoiseKind& k, int32_t n) {
  if (n == 0) return;
  const Shift byParity[2] = {ShiftFor(k, 0, n), ShiftFor(k, 1, n)};
  for (int32_t x = x0; x < x1; ++x) row[x] = Shifted<kScales>(row[x], byParity[(x + y) & 1]);
}

// A fresh value at x = 0 and wherever (x + s) is a multiple of the period;
// the value holds in between.
template <bool kScales>
void NoiseRow(uint16_t* row, int32_t width, int32_t y, const Wave& w, const NoiseKind& k, int32_t cx,
              int32_t cy) {
  const int32_t s = Rand() % k.period;
  int32_t next = (k.period - s) % k.period;
  if (next == 0) next = k.period;
  for (int32_t x = 0; x < width; x = next, next += k.period) {
    const int32_t n = NoiseAt(w, k, x + kCellPixels * cx, y + kCellPixels * cy);
    ShiftRun<kScales>(row, x, next < width ? next : width, y, k, n);
  }
}

}  // namespace

void AddLightNoise(Bitmap* block, uint32_t levelUid, uint32_t levelKind, int32_t cx, int32_t cy) {
  if (block == nullptr || levelKind >= kNoiseKinds) return;
  const NoiseKind& k = kKinds[levelKind];
  const Wave w = DrawWave(levelUid);
  for (int32_t y = 0; y < block->height; ++y) {
    if (k.scales) {
      NoiseRow<true>(block->Row(y), block->width, y, w, k, cx, cy);
    } else {
      NoiseRow<false>(block->Row(y), block->width, y, w, k, cx, cy);
    }
  }
}
