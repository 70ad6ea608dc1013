// Fixed-point trigonometry for the geometry of sprites and effects: 16.16
// values (65536 = 1.0), angles in 16.16 degrees (0x5A0000 = 90 degrees).
// Table-driven in 0.1-degree steps, so results are the same on every
// machine; no floating point.
#pragma once

#include <cstdint>

using Fixed16 = int32_t;

constexpr Fixed16 kFixedOne = 65536;
constexpr Fixed16 kDegrees90 = 0x5A0000;

// -1.0 .. 1.0 in steps of 1/16384; the angle is truncated to 0.1 degree.
Fixed16 FixSin(Fixed16 angle);
Fixed16 FixCos(Fixed16 angle);
