#include "combat/effects/pixel_distance.h"

#include "engine/fixed_math.h"

namespace {

// Beyond this many pixels both sides are halved alike (and the length
// doubled back), so that the squares of (side x 256) stay inside 64 bits.
constexpr int64_t kFarApart = int64_t(1) << 22;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

int64_t WideSqrt(int64_t v) {
  int shift = 0;
  while (v > INT32_MAX) {
    v >>= 2;
    ++shift;
  }
  return int64_t(FixSqrt(int32_t(v))) << shift;
}

int64_t PixelDistance(int64_t dx, int64_t dy) {
  int64_t ux = Abs64(dx), uy = Abs64(dy);
  int shift = 0;
  while (ux > kFarApart || uy > kFarApart) {
    ux >>= 1;
    uy >>= 1;
    ++shift;
  }
  // (side << 16) / 256: the 8.8 steps the shipped rule squares.
  const int64_t a = ux * 256, b = uy * 256;
  return WideSqrt(b * b + a * a) << shift;
}
