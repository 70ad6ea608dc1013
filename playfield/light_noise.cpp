#include "playfield/light_noise.h"

#include "engine/fixed_math.h"
#include "engine/random.h"
#include "gfx/bitmap.h"
#include "gfx/blit_lanes.h"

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

#if VARNOLT_BLIT_LANES
// The two parities' shifts in alternating 16-bit lanes, the first in lane 0.
struct ShiftLanes {
  __m128i r, g, b;  // additions, or the factor in r
};

__m128i Alternate(int32_t first, int32_t second) {
  return _mm_unpacklo_epi16(Lanes::Splat(uint32_t(first)), Lanes::Splat(uint32_t(second)));
}

ShiftLanes LanesOf(const Shift& first, const Shift& second, bool scales) {
  if (scales) return ShiftLanes{Alternate(first.f, second.f), _mm_setzero_si128(), _mm_setzero_si128()};
  return ShiftLanes{Alternate(first.r, second.r), Alternate(first.g, second.g), Alternate(first.b, second.b)};
}

// The lanes hold every step exactly: small additions, factors of 1..65535.
bool FitsLanes(const Shift& s, bool scales) {
  constexpr int32_t kSmall = 4096;
  if (scales) return s.f > 0 && s.f <= 0xFFFF;
  return s.r > -kSmall && s.r < kSmall && s.g > -kSmall && s.g < kSmall && s.b > -kSmall && s.b < kSmall;
}

__m128i Clamp255(__m128i v) {
  return _mm_min_epi16(_mm_max_epi16(v, _mm_setzero_si128()), Lanes::Splat(255));
}

// Shifted, eight pixels at once: channels to 8 bits, shifted, clamped, packed.
template <bool kScales>
__m128i ShiftedLanes(__m128i p, const ShiftLanes& s) {
  const __m128i r = _mm_slli_epi16(Lanes::Red(p), 3), g = _mm_slli_epi16(Lanes::Green(p), 2),
                b = _mm_slli_epi16(Lanes::Blue(p), 3);
  if (kScales) {
    // (c x f) >> 8 as the high half of (c << 8) x f; c x f / 256 is never negative.
    return Lanes::Pack(_mm_srli_epi16(Clamp255(_mm_mulhi_epu16(_mm_slli_epi16(r, 8), s.r)), 3),
                       _mm_srli_epi16(Clamp255(_mm_mulhi_epu16(_mm_slli_epi16(g, 8), s.r)), 2),
                       _mm_srli_epi16(Clamp255(_mm_mulhi_epu16(_mm_slli_epi16(b, 8), s.r)), 3));
  }
  return Lanes::Pack(_mm_srli_epi16(Clamp255(_mm_add_epi16(r, s.r)), 3),
                     _mm_srli_epi16(Clamp255(_mm_add_epi16(g, s.g)), 2),
                     _mm_srli_epi16(Clamp255(_mm_add_epi16(b, s.b)), 3));
}

// The first lanes of eight, up to n of them.
__m128i FirstLanes(int32_t n) {
  return _mm_cmpgt_epi16(Lanes::Splat(uint32_t(n)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
}

// The first pixel of x0 .. x1 - 1 not yet shifted: eights of lanes from x0,
// a last part-filled eight where the row goes on beyond it.
template <bool kScales>
int32_t ShiftEights(uint16_t* row, int32_t x0, int32_t x1, int32_t width, const Shift& first,
                    const Shift& second) {
  if (!FitsLanes(first, kScales) || !FitsLanes(second, kScales)) return x0;
  const ShiftLanes lanes = LanesOf(first, second, kScales);
  int32_t x = x0;
  for (; x + 8 <= x1; x += 8) Lanes::Store(row + x, ShiftedLanes<kScales>(Lanes::Load(row + x), lanes));
  if (x == x1 || x + 8 > width) return x;
  const __m128i p = Lanes::Load(row + x);
  Lanes::Store(row + x, Lanes::Select(FirstLanes(x1 - x), ShiftedLanes<kScales>(p, lanes), p));
  return x1;
}
#endif

// Pixels x0 .. x1 - 1 of row y (of width pixels), all with noise value n.
template <bool kScales>
void ShiftRun(uint16_t* row, int32_t x0, int32_t x1, int32_t width, int32_t y, const NoiseKind& k,
              int32_t n) {
  if (n == 0) return;
  const Shift byParity[2] = {ShiftFor(k, 0, n), ShiftFor(k, 1, n)};
  int32_t x = x0;
#if VARNOLT_BLIT_LANES
  x = ShiftEights<kScales>(row, x0, x1, width, byParity[(x0 + y) & 1], byParity[(x0 + y + 1) & 1]);
#endif
  for (; x < x1; ++x) row[x] = Shifted<kScales>(row[x], byParity[(x + y) & 1]);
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
    ShiftRun<kScales>(row, x, next < width ? next : width, width, y, k, n);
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
