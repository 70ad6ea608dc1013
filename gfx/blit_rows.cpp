/*
 * Runs one blend mode along a row of target pixels, taking the source either pixel for pixel or
 * sampled at a fixed-point step. A table built at compile time maps each supported mode to its own
 * loops; the two lookup functions reduce the mode bits to an index and return the entry. The loops
 * keep no state, so one looked-up function serves all rows of a blit.
 */
#include "gfx/blit_rows.h"

#include <cstring>

#include "gfx/blit_lanes.h"
#include "gfx/blit_rule.h"
#include "gfx/sprite_flags.h"

using namespace SpriteFlags;

namespace {
// Sample positions carry 10 fraction bits: a step of 1024 moves one source pixel per target pixel,
// 512 doubles the picture.
constexpr int kFracBits = 10;

template <uint32_t kMode>
void BlendRow(uint16_t* d, const uint16_t* s, const uint8_t* p, int32_t n, uint32_t l) {
  using Rule = BlitRule<kMode>;
  int32_t i = 0;
#if VARNOLT_BLIT_LANES
  const __m128i lanesL = Lanes::Splat(l);
  for (; i + 8 <= n; i += 8) {
    const __m128i pv = Rule::kPixel ? Lanes::LoadWeights(p + i) : lanesL;
    Lanes::Store(d + i, LaneRule<kMode>::Apply(Lanes::Load(d + i), Lanes::Load(s + i), pv, lanesL));
  }
#endif
  // Finishes what the lanes left: for n = 19 they take pixels 0 to 15 and this takes 16 to 18.
  for (; i < n; ++i) Rule::Apply(d + i, s[i], Rule::kPixel ? p[i] : 0, l);
}

template <>
void BlendRow<0>(uint16_t* d, const uint16_t* s, const uint8_t*, int32_t n, uint32_t) {
  // n must not be negative, since the cast would turn it into a huge size, and the runs must not
  // overlap.
  std::memcpy(d, s, size_t(n) * sizeof(uint16_t));
}

#if VARNOLT_BLIT_LANES
// Eight samples straight into lanes: no narrow stores read back wide.
template <class T>
__m128i GatherLanes(const T* s, uint64_t pos, uint64_t step) {
  // Alphas come as bytes and widen to 16 bits with a zero upper half. From pos 0 with step 512 the
  // lanes hold samples 0, 0, 1, 1, 2, 2, 3, 3.
  __m128i v = _mm_cvtsi32_si128(s[pos >> kFracBits]);
  v = _mm_insert_epi16(v, s[(pos + step) >> kFracBits], 1);
  v = _mm_insert_epi16(v, s[(pos + 2 * step) >> kFracBits], 2);
  v = _mm_insert_epi16(v, s[(pos + 3 * step) >> kFracBits], 3);
  v = _mm_insert_epi16(v, s[(pos + 4 * step) >> kFracBits], 4);
  v = _mm_insert_epi16(v, s[(pos + 5 * step) >> kFracBits], 5);
  v = _mm_insert_epi16(v, s[(pos + 6 * step) >> kFracBits], 6);
  return _mm_insert_epi16(v, s[(pos + 7 * step) >> kFracBits], 7);
}
#endif

template <uint32_t kMode>
void SampledRow(uint16_t* d, const uint16_t* s, const uint8_t* p, int32_t n, uint32_t l,
                uint64_t pos, uint64_t step) {
  using Rule = BlitRule<kMode>;
  int32_t i = 0;
#if VARNOLT_BLIT_LANES
  const __m128i lanesL = Lanes::Splat(l);
  // pos advances with i, so the scalar loop goes on at the exact sample where the lanes stopped.
  for (; i + 8 <= n; i += 8, pos += 8 * step) {
    const __m128i pv = Rule::kPixel ? GatherLanes(p, pos, step) : lanesL;
    const __m128i sv = GatherLanes(s, pos, step);
    Lanes::Store(d + i, LaneRule<kMode>::Apply(Lanes::Load(d + i), sv, pv, lanesL));
  }
#endif
  for (; i < n; ++i, pos += step) {
    const size_t c = size_t(pos >> kFracBits);
    Rule::Apply(d + i, s[c], Rule::kPixel ? p[c] : 0, l);
  }
}

// The modes of the table: ALPHA_LAYER, ALPHA_PIXEL, TRANS_COLOR,
// BLT_LIGHTEN and BLT_DARKEN make five bits of an index; any other bit
// leaves the table.
constexpr uint32_t kModeBits = ALPHA_LAYER | ALPHA_PIXEL | TRANS_COLOR | BLT_LIGHTEN | BLT_DARKEN;
constexpr uint32_t IndexOf(uint32_t mode) {
  return (mode & 3) | (mode & TRANS_COLOR) >> 2 | (mode & (BLT_LIGHTEN | BLT_DARKEN)) >> 9;
}
constexpr int kIndices = 32;

struct ModeRows {
  // Entries that MakeRows does not fill stay null, which is how a lookup reports an unsupported
  // combination.
  BlendRowFn blend[kIndices] = {};
  SampledRowFn sampled[kIndices] = {};
};

template <uint32_t kMode>
constexpr void Enter(ModeRows* rows, bool sampled) {
  rows->blend[IndexOf(kMode)] = BlendRow<kMode>;
  if (sampled) rows->sampled[IndexOf(kMode)] = SampledRow<kMode>;
}

constexpr uint32_t L = ALPHA_LAYER, P = ALPHA_PIXEL, K = TRANS_COLOR;
constexpr uint32_t Lit = BLT_LIGHTEN, Dim = BLT_DARKEN;

constexpr ModeRows MakeRows() {
  ModeRows r;
  // SpriteBlit's twenty; the second argument marks SpriteBlitScaled's.
  Enter<0>(&r, true);
  Enter<L>(&r, true);
  Enter<P>(&r, true);
  Enter<L | P>(&r, true);
  Enter<K>(&r, true);
  Enter<K | L>(&r, true);
  Enter<K | P>(&r, false);
  Enter<K | L | P>(&r, false);
  Enter<Lit>(&r, true);
  Enter<Lit | L>(&r, true);
  Enter<Lit | P>(&r, true);
  Enter<Lit | L | P>(&r, false);
  Enter<Lit | K>(&r, false);
  Enter<Lit | K | L>(&r, true);
  Enter<Dim>(&r, false);
  Enter<Dim | L>(&r, false);
  Enter<Dim | P>(&r, false);
  Enter<Dim | L | P>(&r, true);
  Enter<Dim | K>(&r, false);
  Enter<Dim | K | L>(&r, false);
  return r;
}

constexpr ModeRows kRows = MakeRows();
}  // namespace

BlendRowFn BlendRowFor(uint32_t mode) {
  // Foreign bits must be refused first: IndexOf drops them, so the mode would otherwise pass for
  // another one.
  return (mode & ~kModeBits) != 0 ? nullptr : kRows.blend[IndexOf(mode)];
}

SampledRowFn SampledRowFor(uint32_t mode) {
  return (mode & ~kModeBits) != 0 ? nullptr : kRows.sampled[IndexOf(mode)];
}
