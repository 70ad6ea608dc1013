// The handheld's screen as the desktop window shows it: the whole frame
// buffer turned upright (a screen held sideways is shown the way the player
// would hold it), drawn in a viewport of the window at an integer scale when
// one fits. Maps window points back to frame buffer pixels for the pen.
// Pure arithmetic; window sizes and points in window pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/display_layout.h"

namespace desktop {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct ScreenView {
  uint32_t fbWidth = 0, fbHeight = 0;
  host::Turn turn = host::Turn::kNone;  // how the picture lies in the frame buffer
  ViewRect viewport;                    // the upright screen in the window

  uint32_t UprightWidth() const { return turn == host::Turn::kNone ? fbWidth : fbHeight; }
  uint32_t UprightHeight() const { return turn == host::Turn::kNone ? fbHeight : fbWidth; }
};

// The largest integer scale at which w x h fits in availW x availH; at least 1.
uint32_t LargestScale(int availW, int availH, uint32_t w, uint32_t h);

// Where a w x h picture goes in an outW x outH window: the largest integer
// scale that fits, centred; a window smaller than the picture gets it shrunk
// to fit with its proportions kept.
ViewRect FitPicture(int outW, int outH, uint32_t w, uint32_t h);

// The frame buffer pixel behind pixel (ux, uy) of the upright screen.
void UprightToFrameBuffer(const ScreenView& view, uint32_t ux, uint32_t uy, uint32_t* fx,
                          uint32_t* fy);

// The frame buffer pixel under window point (wx, wy). Outside the viewport:
// false, unless `clamp`, which moves the point to the nearest edge pixel.
bool WindowToFrameBuffer(const ScreenView& view, int wx, int wy, bool clamp, uint32_t* fx,
                         uint32_t* fy);

// Copies the frame buffer upright into dst (rows of dstPitch pixels).
void CopyUpright(const ScreenView& view, const uint16_t* fb, uint16_t* dst, size_t dstPitch);

}  // namespace desktop
