/*
 * Works out how large a picture is drawn in a window and translates positions between window,
 * upright picture and frame buffer. FitPicture gives the viewport; WindowToFrameBuffer undoes it
 * one axis at a time with AxisToPixel, then applies the turn with UprightToFrameBuffer.
 * CopyUpright uses that same mapping for a turned picture, so the pen and the picture agree.
 */
#include "host/desktop/screen_view.h"

#include <algorithm>

namespace desktop {

uint32_t LargestScale(int availW, int availH, uint32_t w, uint32_t h) {
  if (w == 0 || h == 0 || availW <= 0 || availH <= 0) return 1;
  const uint32_t s = std::min(uint32_t(availW) / w, uint32_t(availH) / h);
  return std::max(s, 1u);
}

ViewRect FitPicture(int outW, int outH, uint32_t w, uint32_t h) {
  ViewRect r;
  if (w == 0 || h == 0 || outW <= 0 || outH <= 0) return r;
  // A 320 x 320 picture in a 1000 x 700 window gets min(3, 2) = 2, so it is 640 x 640 at (180,
  // 30).
  const uint32_t s = std::min(uint32_t(outW) / w, uint32_t(outH) / h);
  if (s >= 1) {
    r.w = int(w * s);
    r.h = int(h * s);
  } else if (uint64_t(outW) * h <= uint64_t(outH) * w) {  // width decides
    r.w = outW;
    // The product is taken in 64 bits, and a side that would round down to 0 stays 1 pixel.
    r.h = std::max(1, int(uint64_t(outW) * h / w));
  } else {
    r.h = outH;
    r.w = std::max(1, int(uint64_t(outH) * w / h));
  }
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

void UprightToFrameBuffer(const ScreenView& view, uint32_t ux, uint32_t uy, uint32_t* fx,
                          uint32_t* fy) {
  switch (view.turn) {
    case host::Turn::kNone:
      *fx = ux;
      *fy = uy;
      break;
    // On a 320 x 480 buffer, upright (0, 0) is (319, 0) and (479, 319) is (0, 479).
    case host::Turn::kClockwise:  // the picture's top is the right-hand column
      *fx = view.fbWidth - 1 - uy;
      *fy = ux;
      break;
    case host::Turn::kCounterClockwise:  // its top is the left-hand column
      *fx = uy;
      *fy = view.fbHeight - 1 - ux;
      break;
  }
}

namespace {
// Window coordinate -> upright pixel along one axis; false when outside.
bool AxisToPixel(int w, int origin, int extent, uint32_t pixels, bool clamp, uint32_t* out) {
  // With origin 180, extent 640 and 320 pixels, window point 183 gives rel 3 and pixel 3 * 320 /
  // 640 = 1.
  const int64_t rel = int64_t(w) - origin;
  if (extent <= 0 || pixels == 0) return false;
  if (rel < 0 || rel >= extent) {
    if (!clamp) return false;
    *out = rel < 0 ? 0 : pixels - 1;
    return true;
  }
  *out = uint32_t(rel * pixels / uint64_t(extent));
  return true;
}
}  // namespace

bool WindowToFrameBuffer(const ScreenView& view, int wx, int wy, bool clamp, uint32_t* fx,
                         uint32_t* fy) {
  uint32_t ux = 0, uy = 0;
  const ViewRect& v = view.viewport;
  if (!AxisToPixel(wx, v.x, v.w, view.UprightWidth(), clamp, &ux)) return false;
  if (!AxisToPixel(wy, v.y, v.h, view.UprightHeight(), clamp, &uy)) return false;
  UprightToFrameBuffer(view, ux, uy, fx, fy);
  return true;
}

void CopyUpright(const ScreenView& view, const uint16_t* fb, uint16_t* dst, size_t dstPitch) {
  const uint32_t w = view.UprightWidth(), h = view.UprightHeight();
  if (view.turn == host::Turn::kNone) {
    for (uint32_t y = 0; y < h; ++y) std::copy_n(fb + size_t(y) * w, w, dst + y * dstPitch);
    return;
  }
  for (uint32_t y = 0; y < h; ++y) {
    uint16_t* row = dst + y * dstPitch;
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t fx = 0, fy = 0;
      UprightToFrameBuffer(view, x, y, &fx, &fy);
      row[x] = fb[size_t(fy) * view.fbWidth + fx];
    }
  }
}

}  // namespace desktop
