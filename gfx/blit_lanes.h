// The pixel rules on eight RGB565 pixels at once, in the 16-bit lanes of one
// SSE2 register (x86-64 always has SSE2; elsewhere VARNOLT_BLIT_LANES is 0
// and the blitters use the scalar rules alone). Lane by lane the arithmetic
// is that of gfx/pixel_ops.h, so results are the same bit for bit: every
// intermediate fits 16 bits (channel differences times weights 0..32).
#pragma once

#include <cstdint>

#include "gfx/blit_rule.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define VARNOLT_BLIT_LANES 1
#else
#define VARNOLT_BLIT_LANES 0
#endif

#if VARNOLT_BLIT_LANES
struct Lanes {
  static __m128i Splat(uint32_t v) { return _mm_set1_epi16(int16_t(v)); }
  static __m128i Load(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static void Store(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // Eight weights (bytes) widened to lanes.
  static __m128i LoadWeights(const uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                             _mm_setzero_si128());
  }

  static __m128i Red(__m128i p) { return _mm_srli_epi16(p, 11); }
  static __m128i Green(__m128i p) { return _mm_and_si128(_mm_srli_epi16(p, 5), Splat(0x3F)); }
  static __m128i Blue(__m128i p) { return _mm_and_si128(p, Splat(0x1F)); }
  static __m128i Pack(__m128i r, __m128i g, __m128i b) {
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
  }
  // Where mask is set, a; elsewhere b.
  static __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }

  // d + floor((s - d) x a / 32) per channel equals the truncated
  // (d x (32 - a) + s x a) / 32 of the scalar Blend.
  static __m128i BlendChannel(__m128i d, __m128i s, __m128i a) {
    return _mm_add_epi16(d, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), a), 5));
  }
  static __m128i Blend(__m128i d, __m128i s, __m128i a) {
    return Pack(BlendChannel(Red(d), Red(s), a), BlendChannel(Green(d), Green(s), a),
                BlendChannel(Blue(d), Blue(s), a));
  }
  static __m128i Fade(__m128i s, __m128i a) {
    return Pack(_mm_srli_epi16(_mm_mullo_epi16(Red(s), a), 5),
                _mm_srli_epi16(_mm_mullo_epi16(Green(s), a), 5),
                _mm_srli_epi16(_mm_mullo_epi16(Blue(s), a), 5));
  }

  // Halved channels side by side: R in bits 11-14, G in 5-9, B in 0-3, each
  // with a free bit above it.
  static __m128i Halves(__m128i p) { return _mm_srli_epi16(_mm_and_si128(p, Splat(0xF7DE)), 1); }
  // Every field whose top bit (15, 10 or 4) is set, filled below that bit.
  static __m128i FieldsBelowTopBits(__m128i t) {
    const __m128i rb = _mm_and_si128(t, Splat(0x8010)), g = _mm_and_si128(t, Splat(0x0400));
    return _mm_or_si128(_mm_sub_epi16(rb, _mm_srli_epi16(rb, 4)),
                        _mm_sub_epi16(g, _mm_srli_epi16(g, 5)));
  }
  // A source of 0 keeps the target, lowest bits included.
  static __m128i Lighten(__m128i d, __m128i s) {
    const __m128i t = _mm_add_epi16(Halves(d), Halves(s));
    const __m128i sum = _mm_and_si128(_mm_or_si128(t, FieldsBelowTopBits(t)), Splat(0x7BEF));
    return Select(_mm_cmpeq_epi16(s, _mm_setzero_si128()), d, _mm_slli_epi16(sum, 1));
  }
  static __m128i Darken(__m128i d, __m128i s) {
    const __m128i t = _mm_sub_epi16(_mm_or_si128(Halves(d), Splat(0x8410)), Halves(s));
    const __m128i diff = _mm_and_si128(_mm_and_si128(t, FieldsBelowTopBits(t)), Splat(0x7BEF));
    return Select(_mm_cmpeq_epi16(s, _mm_setzero_si128()), d, _mm_slli_epi16(diff, 1));
  }
};

// BlitRule<kMode> on eight pixels: d targets, s sources, p pixel alphas
// (read by modes with ALPHA_PIXEL only), l the layer alpha in every lane.
template <uint32_t kMode>
struct LaneRule {
  using Rule = BlitRule<kMode>;

  static __m128i Weights(__m128i p, __m128i l) {
    if (!Rule::kPixel) return l;
    // Pixel alphas above 32 weigh 32, as in BlitRule. (P x L) >> 5 is 0
    // when either is 0, as the combined alpha must be.
    const __m128i pw = _mm_min_epi16(p, Lanes::Splat(kOpaqueAlpha));
    return Rule::kLayer ? _mm_srli_epi16(_mm_mullo_epi16(pw, l), 5) : pw;
  }

  static __m128i Apply(__m128i d, __m128i s, __m128i p, __m128i l) {
    __m128i r;
    if constexpr (Rule::kLighten || Rule::kDarken) {
      const __m128i f = Rule::kWeighted ? Lanes::Fade(s, Weights(p, l)) : s;
      r = Rule::kLighten ? Lanes::Lighten(d, f) : Lanes::Darken(d, f);
    } else {
      r = Rule::kWeighted ? Lanes::Blend(d, s, Weights(p, l)) : s;
    }
    if (Rule::kKey) r = Lanes::Select(_mm_cmpeq_epi16(s, Lanes::Splat(kKeyColor)), d, r);
    return r;
  }
};
#endif
