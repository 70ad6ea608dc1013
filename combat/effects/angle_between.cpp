#include "combat/effects/angle_between.h"

#include "combat/divide.h"
#include "engine/fixed_math.h"

namespace {

constexpr int64_t kFarApart = int64_t(1) << 22;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// FixSqrt of a sum that may need more than 31 bits: quartered until it
// fits, the root doubled back. Equal to FixSqrt wherever that applies.
int64_t WideSqrt(int64_t v) {
  int shift = 0;
  while (v > INT32_MAX) {
    v >>= 2;
    ++shift;
  }
  return int64_t(FixSqrt(int32_t(v))) << shift;
}

}  // namespace

int32_t AngleBetween(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int64_t ux = Abs64(int64_t(x0) - x1), uy = Abs64(int64_t(y0) - y1);
  // Far beyond any screen both differences are halved alike, so that the
  // squares below stay inside 64 bits.
  while (ux > kFarApart || uy > kFarApart) {
    ux >>= 1;
    uy >>= 1;
  }
  const int64_t dx = ux << 16, dy = uy << 16;
  const int64_t a8 = dx / 256, b8 = dy / 256;
  const int64_t d = WideSqrt(b8 * b8 + a8 * a8);
  const int64_t divisor = d / 4096;
  const int64_t cosine = divisor == 0 ? 0 : (dy << 4) / divisor;
  int32_t a = FixArcCos(Saturate32(cosine)) >> 16;
  if (x1 < x0) {
    a = y1 < y0 ? a : 180 - a;
  } else {
    a = y1 >= y0 ? a + 180 : 360 - a;
  }
  a = a % 360 - 90;
  return a < 0 ? a + 360 : a;
}
