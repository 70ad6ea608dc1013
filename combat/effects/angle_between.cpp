/*
 * Takes the angle from the vertical as the arc cosine of |dy| over the distance, then unfolds it
 * into the quadrant given by the order of the coordinates.
 */
#include "combat/effects/angle_between.h"

#include "combat/divide.h"
#include "combat/effects/pixel_distance.h"
#include "engine/fixed_math.h"

int32_t AngleBetween(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int64_t ux = int64_t(x0) - x1, uy = int64_t(y0) - y1;
  const int64_t dy = (uy < 0 ? -uy : uy) << 16;
  const int64_t divisor = PixelDistance(ux, uy) / 4096;
  const int64_t cosine = divisor == 0 ? 0 : (dy << 4) / divisor;
  int32_t a = FixArcCos(Saturate32(cosine)) >> 16;
  if (x1 < x0) {
    a = y1 < y0 ? a : 180 - a;
  } else {
    a = y1 >= y0 ? a + 180 : 360 - a;
  }
  // Straight above arrives here as 360: the remainder is 0, the shift gives -90, and the last line
  // makes it 270.
  a = a % 360 - 90;
  return a < 0 ? a + 360 : a;
}
