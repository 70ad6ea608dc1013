#include "engine/fixed_math.h"

#include <cstring>

#include "engine/fix_tables.h"

namespace {

constexpr int kMaxDecimals = 6;
// The divisor's exponent is a distance in the text, which other characters
// may stretch past the digits kept; 10^18 already takes any n to 0.
constexpr size_t kMaxExponent = 18;

int64_t PowerOfTen(size_t e) {
  int64_t p = 1;
  for (size_t i = 0; i < e && i < kMaxExponent; ++i) p *= 10;
  return p;
}

int32_t Saturate(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The 32-bit "angle x 10" of the table rule wraps beyond 3276.8 degrees and
// -INT32_MIN has no value; in 64 bits every angle has its true entry, and
// angles the 32-bit rule handled keep theirs.
Fixed16 SinOf(int64_t angle) {
  const bool negative = angle < 0;
  const int64_t magnitude = negative ? -angle : angle;
  const int index = static_cast<int>(((magnitude * 10) >> 16) % kSineEntries);
  const Fixed16 s = kSineTable[index] * 4;
  return negative ? -s : s;
}

}  // namespace

Fixed16 FixSin(Fixed16 angle) { return SinOf(angle); }

Fixed16 FixCos(Fixed16 angle) { return SinOf(int64_t(angle) + kFixQuarterTurn); }

Fixed16 FixSqrt(int32_t v) {
  if (v < 0) return 0;
  if (v < 256) return kSqrtTable[v] >> 2;
  if (v < 65536) return kSqrtTable[v / 16] * 4;
  if (v < 16777216) return kSqrtTable[v / 4096] * 64;
  return kSqrtTable[v / 1048576] * 1024;
}

Fixed16 FixDistance(Fixed16 x1, Fixed16 y1, Fixed16 x2, Fixed16 y2) {
  // 64-bit differences: two far-apart 16.16 points must not wrap.
  const int64_t dx = int64_t(x1) - x2;
  const int64_t dy = int64_t(y1) - y2;
  auto within = [&](int64_t limit) {
    return dx >= -limit && dx <= limit && dy >= -limit && dy <= limit;
  };
  if (within(120 * int64_t(kFixOne))) {
    const int64_t a = dx / 256, b = dy / 256;
    return FixSqrt(Saturate(a * a + b * b));
  }
  if (within(1200 * int64_t(kFixOne))) {
    const int64_t a = dx / 32 / 256, b = dy / 32 / 256;
    return FixSqrt(Saturate(a * a + b * b)) * 32;
  }
  const int64_t a = dx / 65536, b = dy / 65536;
  return Saturate(int64_t(FixSqrt(Saturate(a * a + b * b))) << 8);
}

Fixed16 FixArcCos(Fixed16 x) {
  int64_t index = ((int64_t(x) * 500) >> 16) + 500;
  if (index < 0) index = 0;
  if (index > kArcCosEntries - 1) index = kArcCosEntries - 1;
  return kArcCosTable[index] * kFixOne;
}

Fixed16 ParseFixed(const char* text) { return text == nullptr ? 0 : ParseFixedN(text, strlen(text)); }

namespace {

// A decimal text read as ParseFixed reads it: its digits as one integer
// (the digits after the sixth behind the point dropped, the value capped
// far above what a 16.16 result can hold, so n * 65536 stays inside 64
// bits), any '-' anywhere, and the divisor's exponent: the distance from
// the last point to the last digit kept, other characters between them
// included ("1.-5" divides by 100).
struct DecimalText {
  int64_t n = 0;
  size_t exponent = 0;
  bool negative = false;
};

DecimalText ScanDecimal(const char* text, size_t length) {
  constexpr int64_t kCap = int64_t(1) << 40;
  DecimalText d;
  int decimals = 0;  // digits kept after the point
  size_t pointAt = 0, lastDigitAt = 0;
  bool point = false;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '-') d.negative = true;
    if (c == '.') {
      point = true;
      pointAt = i;
      decimals = 0;
    }
    if (c < '0' || c > '9' || (point && decimals == kMaxDecimals)) continue;
    if (point) ++decimals;
    lastDigitAt = i;
    d.n = d.n * 10 + (c - '0');
    if (d.n > kCap) d.n = kCap;
  }
  d.exponent = point && lastDigitAt > pointAt ? lastDigitAt - pointAt : 0;
  return d;
}

}  // namespace

Fixed16 ParseFixedN(const char* text, size_t length) {
  const DecimalText d = ScanDecimal(text, length);
  int64_t v = d.n * kFixOne / PowerOfTen(d.exponent);
  if (v > INT32_MAX) v = INT32_MAX;
  return d.negative ? -static_cast<Fixed16>(v) : static_cast<Fixed16>(v);
}
