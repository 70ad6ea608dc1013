// Division of values that come from data files, as the handheld's runtime
// does it: x / 0 and x mod 0 give 0 (x86 would trap), INT32_MIN / -1 gives
// INT32_MIN and INT32_MIN mod -1 gives 0 (x86 would trap there too).
// Quotients truncate toward zero like C's.
#pragma once

#include <cstdint>

inline int32_t Divide(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return int32_t(0u - uint32_t(a));
  return a / b;
}

inline int32_t Modulo(int32_t a, int32_t b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}

// The same in 64 bits, for products of values from files.
inline int64_t Divide64(int64_t a, int64_t b) {
  if (b == 0) return 0;
  if (b == -1) return int64_t(0u - uint64_t(a));
  return a / b;
}

// 64-bit results brought back into the int32 range.
inline int32_t Saturate32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}
