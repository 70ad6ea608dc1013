// Draws a View as the frame loop does, for tests, benchmarks and fuzz
// targets that have no application: the five render bands of what is
// marked, into a plain RGB565 picture of width x height, then the marks are
// cleared as after a present. `whole` marks the whole view first.
#pragma once

#include <cstdint>

#include "engine/frame_step.h"
#include "gfx/draw_target.h"
#include "gfx/view.h"

inline void DrawViewBands(View* view, uint16_t* pixels, int32_t width, int32_t height, bool whole) {
  DrawTarget t{};
  t.bitsPerPixel = 16;
  t.xStep = 2;
  t.yStep = 2 * width;
  t.pixels = reinterpret_cast<uint8_t*>(pixels);
  t.right = width;
  t.bottom = height;
  if (whole) view->InvalidateAll();
  for (int band = 1; band <= 5; ++band) {
    RenderBand = band;
    view->Draw(&t);
  }
  RenderBand = 0;
  view->ResetDirty();
}
