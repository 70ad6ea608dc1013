// The pixel areas that drawing and presenting work on. SurfaceDesc names one
// area of RGB565 pixels by its start and byte steps (negative steps express a
// rotated picture); DrawTarget adds the clip that a drawable must stay in,
// in view coordinates with right and bottom exclusive.
#pragma once

#include <cstdint>

struct SurfaceDesc {
  int32_t bitsPerPixel;  // always 16
  int32_t xStep;         // bytes between neighbouring pixels along x
  int32_t yStep;         // bytes between neighbouring pixels along y
  uint8_t* pixels;       // the top-left pixel
};

struct DrawTarget : SurfaceDesc {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
