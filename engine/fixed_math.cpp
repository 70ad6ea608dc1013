#include "engine/fixed_math.h"

namespace {
const int16_t kSine[3600] = {
#include "engine/sine_table.inc"
};

// Tenths of a degree in 64 bits, so large angles wrap by whole turns
// instead of by the word size.
Fixed16 SineOfMagnitude(uint64_t angle) {
  return Fixed16(kSine[((angle * 10u) >> 16) % 3600u]) * 4;
}
}  // namespace

Fixed16 FixSin(Fixed16 angle) {
  if (angle < 0) return -SineOfMagnitude(uint64_t(-int64_t(angle)));
  return SineOfMagnitude(uint64_t(angle));
}

Fixed16 FixCos(Fixed16 angle) { return FixSin(Fixed16(int64_t(angle) + kDegrees90)); }
