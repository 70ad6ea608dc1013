// The direction from (x0, y0) to (x1, y1) in whole degrees 0..359, as the
// effects turn sprites: 90 straight below, 270 straight above (y grows
// downward). Distances are taken in 64 bits (any pixel coordinates);
// two equal points give the result of a zero distance, 179 (the table's
// arc cosine of 0 is 89 degrees).
#pragma once

#include <cstdint>

int32_t AngleBetween(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
