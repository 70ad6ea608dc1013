// Lengths of pixel offsets in 16.16 for effects whose points may lie
// anywhere in the int32 range. The squares are taken in 64 bits; the root
// equals FixSqrt's wherever the sum of the squares fits 31 bits (every
// offset within 181 pixels), and beyond that the sum is quartered until it
// fits and the root doubled back (a few units of 1/65536 coarser).
#pragma once

#include <cstdint>

// FixSqrt of a 16.16 value held in 64 bits (negative gives 0).
int64_t WideSqrt(int64_t v);

// The 16.16 length of an offset of (dx, dy) pixels, any values up to 2^32
// each way.
int64_t PixelDistance(int64_t dx, int64_t dy);
