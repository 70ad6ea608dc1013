// Fixed-point geometry for a processor without floating point: 16.16 values
// (65536 = 1.0), angles in 16.16 degrees, table sine and cosine in steps of
// 0.1 degree, square root, distance and arc cosine. Pure functions; every
// input is accepted (overflowing intermediates are computed in 64 bits and
// results saturate at the int32 range).
#pragma once

#include <cstddef>
#include <cstdint>

using Fixed16 = int32_t;

constexpr Fixed16 kFixOne = 65536;
constexpr Fixed16 kFixQuarterTurn = 90 * kFixOne;  // 0x5A0000

// sin(angle), -1.0 .. 1.0 in steps of 1/16384; negative angles mirror.
Fixed16 FixSin(Fixed16 angle);
// FixSin(angle + 90 degrees).
Fixed16 FixCos(Fixed16 angle);
// About 256 x sqrt(v): the square root of v read as 16.16, again as 16.16.
// Below 256 the result is a quarter of the table entry (the shipped rule).
// Negative v gives 0.
Fixed16 FixSqrt(int32_t v);
// Distance between two 16.16 points; coarser beyond 120.0 and 1200.0.
Fixed16 FixDistance(Fixed16 x1, Fixed16 y1, Fixed16 x2, Fixed16 y2);
// acos(x) for x in -1.0 .. 1.0 (clamped), in whole degrees as 16.16.
Fixed16 FixArcCos(Fixed16 x);
// Decimal text to 16.16: digits anywhere form one number, '-' anywhere
// negates, '.' places the point; other characters are skipped. Digits past
// the sixth decimal are ignored; results saturate. Null reads as "0".
Fixed16 ParseFixed(const char* text);
// The same over the first length characters (no NUL needed).
Fixed16 ParseFixedN(const char* text, size_t length);
