// The luminance row maps sixteen pixels at a time, for x86-64 processors
// with AVX2: the same arithmetic as the eight-lane forms in pixel_maps.cpp,
// lane for lane, so the same pixels. pixel_maps_wide.cpp alone is built for
// AVX2 and includes nothing but the intrinsics, so no code shared with
// other files is ever compiled for it; pixel_maps.cpp calls it only when
// the processor has AVX2. Each returns how many pixels it did (a multiple
// of 16); the caller does the rest.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VARNOLT_WIDE_LANES 1
#else
#define VARNOLT_WIDE_LANES 0
#endif

#if VARNOLT_WIDE_LANES
enum WideTint : int32_t { kWideGrey, kWideRed, kWideGreen, kWideGhost };
int32_t TintRowWide(const uint16_t* src, uint16_t* dst, int32_t n, WideTint tint);
#endif
