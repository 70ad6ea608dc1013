#include "combat/effects/pixel_maps.h"

#include "combat/combat_action.h"
#include "gfx/blit_lanes.h"
#include "gfx/pixel_ops.h"

namespace {

int32_t GhostChannels(int32_t l) { return ((l * 27 / 256) & 31) << 11 | ((l * 54 / 256) & 63) << 5 | ((l * 32 / 256) & 31); }

int32_t Tint(int32_t l, int32_t color) {
  const int32_t r5 = l * 32 / 256, g6 = l * 64 / 256;
  if (color == RED) return r5 << 11;
  if (color == GREEN) return g6 << 5;
  return r5 << 11 | g6 << 5 | r5;
}

#if VARNOLT_BLIT_LANES
// L of eight pixels: the weighted sum stays below 25037, and x / 100 is
// (x x 5243) >> 19 exactly below 43690.
__m128i LuminanceLanes(__m128i p) {
  const __m128i r8 = _mm_and_si128(_mm_srli_epi16(p, 8), Lanes::Splat(248));
  const __m128i g8 = _mm_and_si128(_mm_srli_epi16(p, 3), Lanes::Splat(252));
  const __m128i b8 = _mm_and_si128(_mm_slli_epi16(p, 3), Lanes::Splat(255));
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(r8, Lanes::Splat(30)),
                                                  _mm_mullo_epi16(g8, Lanes::Splat(59))),
                                    _mm_mullo_epi16(b8, Lanes::Splat(11)));
  return _mm_srli_epi16(_mm_mulhi_epu16(sum, Lanes::Splat(5243)), 3);
}

__m128i GhostLanes(__m128i l) {
  const __m128i r = _mm_srli_epi16(_mm_mullo_epi16(l, Lanes::Splat(27)), 8);
  const __m128i g = _mm_srli_epi16(_mm_mullo_epi16(l, Lanes::Splat(54)), 8);
  return Lanes::Pack(r, g, _mm_srli_epi16(l, 3));
}

__m128i TintLanes(__m128i l, int32_t color) {
  const __m128i r5 = _mm_srli_epi16(l, 3), g6 = _mm_srli_epi16(l, 2), zero = _mm_setzero_si128();
  if (color == RED) return Lanes::Pack(r5, zero, zero);
  if (color == GREEN) return Lanes::Pack(zero, g6, zero);
  return Lanes::Pack(r5, g6, r5);
}

// Eight pixels at a time through map (keys kept), the rest one by one.
template <class LaneMap, class PixelMap>
void MapRow(uint16_t* row, int32_t n, LaneMap laneMap, PixelMap pixelMap) {
  const __m128i key = Lanes::Splat(kKeyColor);
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m128i p = Lanes::Load(row + x);
    Lanes::Store(row + x, Lanes::Select(_mm_cmpeq_epi16(p, key), p, laneMap(p)));
  }
  for (; x < n; ++x) row[x] = pixelMap(row[x]);
}
#else
template <class LaneMap, class PixelMap>
void MapRow(uint16_t* row, int32_t n, LaneMap, PixelMap pixelMap) {
  for (int32_t x = 0; x < n; ++x) row[x] = pixelMap(row[x]);
}
#endif

}  // namespace

int32_t Luminance(uint16_t p) {
  const int32_t r8 = (p >> 8) & 248, g8 = (p >> 3) & 252, b8 = (p << 3) & 255;
  return (r8 * 30 + g8 * 59 + b8 * 11) / 100;
}

uint16_t GhostGrey(uint16_t p) { return p == kKeyColor ? p : uint16_t(GhostChannels(Luminance(p))); }

uint16_t Recolour(uint16_t p, int32_t color) {
  return p == kKeyColor ? p : uint16_t(Tint(Luminance(p), color));
}

void GhostGreyRow(uint16_t* row, int32_t n) {
#if VARNOLT_BLIT_LANES
  MapRow(row, n, [](__m128i p) { return GhostLanes(LuminanceLanes(p)); }, GhostGrey);
#else
  MapRow(row, n, 0, GhostGrey);
#endif
}

void RecolourRow(uint16_t* row, int32_t n, int32_t color) {
#if VARNOLT_BLIT_LANES
  MapRow(row, n, [color](__m128i p) { return TintLanes(LuminanceLanes(p), color); },
         [color](uint16_t p) { return Recolour(p, color); });
#else
  MapRow(row, n, 0, [color](uint16_t p) { return Recolour(p, color); });
#endif
}

void PaintRow(uint16_t* row, int32_t n, uint16_t colour) {
  for (int32_t x = 0; x < n; ++x) row[x] = row[x] == kKeyColor ? kKeyColor : colour;
}

void OutlineRow(uint16_t* row, int32_t n, uint16_t colour) {
  bool inside = false;
  for (int32_t x = 0; x < n; ++x) {
    const bool key = row[x] == kKeyColor;
    const bool edge = inside == key;  // outside meeting a pixel, or inside meeting the key
    if (edge) inside = !inside;
    row[x] = edge ? colour : kKeyColor;
  }
}
