#include "combat/effects/pixel_maps.h"

#include "combat/combat_action.h"
#include "combat/effects/pixel_maps_wide.h"
#include "gfx/blit_lanes.h"
#include "gfx/pixel_ops.h"

namespace {

int32_t GhostChannels(int32_t l) {
  return ((l * 27 / 256) & 31) << 11 | ((l * 54 / 256) & 63) << 5 | ((l * 32 / 256) & 31);
}

int32_t Tint(int32_t l, int32_t color) {
  const int32_t r5 = l * 32 / 256, g6 = l * 64 / 256;
  if (color == RED) return r5 << 11;
  if (color == GREEN) return g6 << 5;
  return r5 << 11 | g6 << 5 | r5;
}

// Tints by colour, as template arguments so each row loop has one.
enum class Tinted { kGrey, kRed, kGreen };

#if VARNOLT_BLIT_LANES
// 64 L of eight pixels, plus a fraction: t with L = t >> 6. Each channel is
// weighted by one high multiply from where it lies, so no multiply by a
// constant turns into a chain of shifts, and the division by 100 is folded
// into the weights; the weights and the offset 2 were searched to give
// exactly L for every one of the 65536 pixel values (a test checks them
// all). t stays below 16064.
__m128i ScaledLuminanceLanes(__m128i p) {
  const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, Lanes::Splat(0xF800)), Lanes::Splat(4915));
  const __m128i g = _mm_mulhi_epu16(_mm_and_si128(_mm_slli_epi16(p, 5), Lanes::Splat(0xFC00)), Lanes::Splat(9667));
  const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), Lanes::Splat(1802));
  return _mm_add_epi16(_mm_add_epi16(r, g), _mm_add_epi16(b, Lanes::Splat(2)));
}

// L x k / 256 is (L << 8) x k >> 16, and L << 8 = (t << 2) & 0xFF00.
__m128i GhostLanes(__m128i t) {
  const __m128i l8 = _mm_and_si128(_mm_slli_epi16(t, 2), Lanes::Splat(0xFF00));
  return Lanes::Pack(_mm_mulhi_epu16(l8, Lanes::Splat(27)), _mm_mulhi_epu16(l8, Lanes::Splat(54)),
                     _mm_srli_epi16(t, 9));
}

// L x 32 / 256 = t >> 9 and L x 64 / 256 = t >> 8.
template <Tinted kTint>
__m128i TintLanes(__m128i t) {
  const __m128i r5 = _mm_srli_epi16(t, 9), g6 = _mm_srli_epi16(t, 8);
  if (kTint == Tinted::kRed) return _mm_slli_epi16(r5, 11);
  if (kTint == Tinted::kGreen) return _mm_slli_epi16(g6, 5);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r5, 11), _mm_slli_epi16(g6, 5)), r5);
}

// Eight pixels at a time through laneMap, keys kept; the rest one by one.
template <class LaneMap, class PixelMap>
void MapRow(const uint16_t* src, uint16_t* dst, int32_t n, LaneMap laneMap, PixelMap pixelMap) {
  const __m128i key = Lanes::Splat(kKeyColor);
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    Lanes::Store(dst + x, Lanes::Select(_mm_cmpeq_epi16(p, key), p, laneMap(p)));
  }
  for (; x < n; ++x) dst[x] = pixelMap(src[x]);
}
#else
template <class LaneMap, class PixelMap>
void MapRow(const uint16_t* src, uint16_t* dst, int32_t n, LaneMap, PixelMap pixelMap) {
  for (int32_t x = 0; x < n; ++x) dst[x] = pixelMap(src[x]);
}
#endif

// The processor's AVX2, asked once.
bool WideLanes() {
#if VARNOLT_WIDE_LANES
  static int8_t has = -1;
  if (has < 0) has = __builtin_cpu_supports("avx2") ? 1 : 0;
  return has != 0;
#else
  return false;
#endif
}

// Sixteen lanes first where there are, then eight, then one by one.
template <class LaneMap, class PixelMap>
void TintRow(const uint16_t* src, uint16_t* dst, int32_t n, int32_t wideTint, LaneMap laneMap,
             PixelMap pixelMap) {
  int32_t done = 0;
#if VARNOLT_WIDE_LANES
  if (WideLanes()) done = TintRowWide(src, dst, n, WideTint(wideTint));
#else
  (void)wideTint;
#endif
  MapRow(src + done, dst + done, n - done, laneMap, pixelMap);
}

template <Tinted kTint, int32_t kWide>
void RecolourTint(const uint16_t* src, uint16_t* dst, int32_t n, int32_t color) {
#if VARNOLT_BLIT_LANES
  TintRow(src, dst, n, kWide, [](__m128i p) { return TintLanes<kTint>(ScaledLuminanceLanes(p)); },
          [color](uint16_t p) { return Recolour(p, color); });
#else
  TintRow(src, dst, n, kWide, 0, [color](uint16_t p) { return Recolour(p, color); });
#endif
}

}  // namespace

int32_t Luminance(uint16_t p) {
  const int32_t r8 = (p >> 8) & 248, g8 = (p >> 3) & 252, b8 = (p << 3) & 255;
  return (r8 * 30 + g8 * 59 + b8 * 11) / 100;
}

uint16_t GhostGrey(uint16_t p) { return p == kKeyColor ? p : uint16_t(GhostChannels(Luminance(p))); }

uint16_t Recolour(uint16_t p, int32_t color) {
  return p == kKeyColor ? p : uint16_t(Tint(Luminance(p), color));
}

void GhostGreyRow(const uint16_t* src, uint16_t* dst, int32_t n) {
#if VARNOLT_BLIT_LANES
  TintRow(src, dst, n, 3, [](__m128i p) { return GhostLanes(ScaledLuminanceLanes(p)); }, GhostGrey);
#else
  TintRow(src, dst, n, 3, 0, GhostGrey);
#endif
}

void RecolourRow(const uint16_t* src, uint16_t* dst, int32_t n, int32_t color) {
  if (color == RED) return RecolourTint<Tinted::kRed, 1>(src, dst, n, color);
  if (color == GREEN) return RecolourTint<Tinted::kGreen, 2>(src, dst, n, color);
  RecolourTint<Tinted::kGrey, 0>(src, dst, n, color);
}

void PaintRow(const uint16_t* src, uint16_t* dst, int32_t n, uint16_t colour) {
#if VARNOLT_BLIT_LANES
  const __m128i paint = Lanes::Splat(colour);
  MapRow(src, dst, n, [paint](__m128i) { return paint; },
         [colour](uint16_t p) { return p == kKeyColor ? kKeyColor : colour; });
#else
  MapRow(src, dst, n, 0, [colour](uint16_t p) { return p == kKeyColor ? kKeyColor : colour; });
#endif
}

// The scan's inside flag after a pixel is whether that pixel is not the
// key, so a pixel is painted exactly where it and the one before it (the
// key before the first) differ in being the key.
void OutlineRow(uint16_t* row, int32_t n, uint16_t colour) {
  int32_t x = 0;
  bool keyBefore = true;
#if VARNOLT_BLIT_LANES
  const __m128i key = Lanes::Splat(kKeyColor), paint = Lanes::Splat(colour);
  __m128i before = _mm_set1_epi16(-1);  // lane 7: whether the pixel before this block is the key
  for (; x + 8 <= n; x += 8) {
    const __m128i k = _mm_cmpeq_epi16(Lanes::Load(row + x), key);
    const __m128i shifted = _mm_or_si128(_mm_slli_si128(k, 2), _mm_srli_si128(before, 14));
    Lanes::Store(row + x, Lanes::Select(_mm_xor_si128(k, shifted), paint, key));
    before = k;
  }
  if (x > 0) keyBefore = _mm_extract_epi16(before, 7) != 0;
#endif
  for (; x < n; ++x) {
    const bool k = row[x] == kKeyColor;
    row[x] = k != keyBefore ? colour : kKeyColor;
    keyBefore = k;
  }
}
