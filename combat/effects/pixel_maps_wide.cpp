/*
 * Turns runs of RGB565 pixels into red, green, grey or ghost tints of their luminance, sixteen
 * 16-bit lanes at a time. TintRowWide picks the TintRow instance for the tint; that loads a block,
 * sends it through ScaledLuminance and Tint, puts key pixels back and stores it. Pixels after the
 * last full block are left untouched.
 */
#include "combat/effects/pixel_maps_wide.h"

#if VARNOLT_WIDE_LANES && defined(__AVX2__)
#include <immintrin.h>

namespace {

__m256i Splat(int v) { return _mm256_set1_epi16(int16_t(v)); }

// 64 L plus a fraction, as ScaledLuminanceLanes.
__m256i ScaledLuminance(__m256i p) {
  // Each channel sits in the top bits of its lane, so the high half of the product is the channel
  // times 64 times its weight; white gives 4761 + 9515 + 1745 + 2 = 16023, and 16023 >> 6 is 250.
  const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, Splat(0xF800)), Splat(4915));
  const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(p, 5), Splat(0xFC00)), Splat(9667));
  const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), Splat(1802));
  return _mm256_add_epi16(_mm256_add_epi16(r, g), _mm256_add_epi16(b, Splat(2)));
}

__m256i Pack(__m256i r, __m256i g, __m256i b) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

template <WideTint kTint>
__m256i Tint(__m256i t) {
  const __m256i r5 = _mm256_srli_epi16(t, 9), g6 = _mm256_srli_epi16(t, 8);
  if (kTint == kWideRed) return _mm256_slli_epi16(r5, 11);
  if (kTint == kWideGreen) return _mm256_slli_epi16(g6, 5);
  if (kTint == kWideGhost) {
    // Moves whole L into the high byte and drops the fraction; t stays below 16384, so the shift
    // loses no bits.
    const __m256i l8 = _mm256_and_si256(_mm256_slli_epi16(t, 2), Splat(0xFF00));
    return Pack(_mm256_mulhi_epu16(l8, Splat(27)), _mm256_mulhi_epu16(l8, Splat(54)), r5);
  }
  return Pack(r5, g6, r5);
}

// Keys are kept by masks, not a byte blend: with -funsigned-char some
// compilers read the blend's mask bytes as unsigned and drop it.
template <WideTint kTint>
int32_t TintRow(const uint16_t* src, uint16_t* dst, int32_t n) {
  const __m256i key = Splat(0xF81F);
  int32_t x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    const __m256i keep = _mm256_cmpeq_epi16(p, key);
    // The block is read in full before the store, so src may be dst.
    const __m256i out = _mm256_or_si256(_mm256_and_si256(keep, p), _mm256_andnot_si256(keep, Tint<kTint>(ScaledLuminance(p))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), out);
  }
  return x;
}

}  // namespace

int32_t TintRowWide(const uint16_t* src, uint16_t* dst, int32_t n, WideTint tint) {
  switch (tint) {
    case kWideRed: return TintRow<kWideRed>(src, dst, n);
    case kWideGreen: return TintRow<kWideGreen>(src, dst, n);
    case kWideGhost: return TintRow<kWideGhost>(src, dst, n);
    default: return TintRow<kWideGrey>(src, dst, n);
  }
}

#elif VARNOLT_WIDE_LANES
// Built without AVX2 after all: nothing is done here.
int32_t TintRowWide(const uint16_t*, uint16_t*, int32_t, WideTint) { return 0; }
#endif
