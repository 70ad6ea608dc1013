// The read-only lookup tables behind the fixed-point functions, generated at
// build time by tools/fix_tables. Sine: 16384 x sin(i/10 degrees). Square
// root: 256 x sqrt(i + 0.5). Arc cosine: whole degrees of acos((i - 500) /
// 500). All truncated toward zero.
#pragma once

#include <cstdint>

constexpr int kSineEntries = 3600;
constexpr int kSqrtEntries = 4096;
constexpr int kArcCosEntries = 1001;

extern const int16_t kSineTable[kSineEntries];
extern const uint16_t kSqrtTable[kSqrtEntries];
extern const uint8_t kArcCosTable[kArcCosEntries];
