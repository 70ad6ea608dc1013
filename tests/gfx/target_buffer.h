// A plain RGB565 picture for drawing tests, with DrawTargets over it: the
// whole picture (its bounds as the clip, as RenderFrame hands to views) or
// one clip rectangle (as a View hands to its drawables).
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/draw_target.h"
#include "gfx/rect.h"

struct TargetBuffer {
  TargetBuffer(int32_t width, int32_t height, uint16_t fill = 0)
      : w(width), h(height), px(size_t(width) * size_t(height), fill) {}

  DrawTarget Target(const Rect& clip) {
    DrawTarget t{};
    t.bitsPerPixel = 16;
    t.xStep = 2;
    t.yStep = 2 * w;
    t.pixels = reinterpret_cast<uint8_t*>(px.data());
    t.left = clip.left;
    t.top = clip.top;
    t.right = clip.right;
    t.bottom = clip.bottom;
    return t;
  }
  DrawTarget Whole() { return Target(Rect{0, 0, w, h}); }
  uint16_t& At(int32_t x, int32_t y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
  // Pixels inside r that differ from v, and pixels outside r that differ
  // from outside.
  int CountOff(const Rect& r, uint16_t v, uint16_t outside) {
    int off = 0;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        if (At(x, y) != (in ? v : outside)) ++off;
      }
    }
    return off;
  }

  int32_t w, h;
  std::vector<uint16_t> px;
};
