/*
 * Holds the 16-bit picture the program draws and copies its dirty parts to the launcher's frame
 * buffer. Construction runs Init first, which reads the launcher's globals and picks the display
 * mode; the back buffer is then sized from that mode. Present turns the grid into rectangles,
 * copies them between two surfaces that differ only in start and steps, and resets the grid for
 * the next frame.
 */
#include "gfx/vt_palm_surface.h"

#include <cstring>

#include "engine/critical_error.h"
#include "engine/debug_text.h"
#include "engine/heap.h"
#include "engine/host_addr.h"
#include "engine/launcher.h"
#include "gfx/dirty_grid.h"
#include "gfx/display_mode.h"
#include "gfx/rect_list.h"
#include "gfx/render_frame.h"
#include "gfx/surface_copy.h"

namespace {

constexpr uint32_t kBarFrames = 100;  // the bars are cleared this often
constexpr int32_t kBarRows = 80;
constexpr int32_t kLowerBarRow = 400;

LauncherScreen CurrentScreen() {
  const uint8_t* record = static_cast<const uint8_t*>(HostPtr(GlobalU32(eg::kDisplayRecord)));
  LauncherScreen s;
  // Without a display record the letter is 0; the other fields are still read.
  s.letter = record != nullptr ? char(record[eg::kDisplayModeByte]) : 0;
  s.width = GlobalI32(eg::kScreenWidth);
  s.height = GlobalI32(eg::kScreenHeight);
  s.xStep = GlobalI32(eg::kStepX);
  s.yStep = GlobalI32(eg::kStepY);
  s.rotation = GlobalU32(eg::kRotation);
  return s;
}

}  // namespace

VTPALMSURFACE::VTPALMSURFACE(int32_t, int32_t, int32_t) {
  Init();
  backBuffer = static_cast<uint16_t*>(MemCalloc(size_t(width) * size_t(height), 2));
  backXStep = 2;
  // Rows follow each other without padding: a width of 320 gives 640 bytes.
  backYStep = 2 * width;
}

VTPALMSURFACE::~VTPALMSURFACE() { MemFree(backBuffer); }

void VTPALMSURFACE::Init() {
  const LauncherScreen screen = CurrentScreen();
  const DisplayMode mode = ChooseDisplayMode(screen);
  SetDebugRowWidth(mode.debugRowWidth);
  frameBuffer_ = static_cast<uint8_t*>(HostPtr(GlobalU32(eg::kFrameBuffer)));
  if (!mode.supported || frameBuffer_ == nullptr) {
    CriticalError(kErrorDisplayMode, "VTPALMSURFACE Init error", "Display mode not supported");
  }
  if (mode.screenHeight != screen.height) {
    SetGlobalU32(eg::kScreenHeight, uint32_t(mode.screenHeight));
  }
  frontStart = frameBuffer_ + mode.start;
  frontXStep = mode.xStep;
  frontYStep = mode.yStep;
  width = mode.width;
  height = mode.height;
  bitsPerPixel = 16;
  barRowBytes_ = mode.barRowBytes;
}

SurfaceDesc VTPALMSURFACE::BackDesc() const {
  return SurfaceDesc{16, backXStep, backYStep, reinterpret_cast<uint8_t*>(backBuffer)};
}

SurfaceDesc VTPALMSURFACE::FrontDesc() const {
  return SurfaceDesc{16, frontXStep, frontYStep, frontStart};
}

void VTPALMSURFACE::Present(DirtyGrid* grid) {
  const Rect clip{0, 0, width, height};
  const uint32_t area = uint32_t(width) * uint32_t(height);
  // A turned picture is copied pixel by pixel anyway: widening gains nothing.
  if (backXStep == frontXStep && grid->DirtyArea() > area / 2) grid->MarkAll();
  RectList rects;
  grid->ToRects(&rects, clip);
  const bool whole =
      rects.Count() == 1 && uint32_t(rects.At(0).right) * uint32_t(rects.At(0).bottom) == area;
  const SurfaceDesc back = BackDesc();
  const SurfaceDesc front = FrontDesc();
  for (int i = 0; i < rects.Count(); ++i) CopySurfaceRect(back, front, rects.At(i), whole);
  // Depends on the frame count alone, so the bars are cleared even when no cell is dirty.
  const bool bars = FrameCounter % kBarFrames == 0 && barRowBytes_ > 0;
  if (bars) ClearBars();
  // Only after the copies: the marks are what tells which parts of the frame buffer are out of
  // date.
  grid->Init(clip);
  if (rects.Count() > 0 || bars) HostPictureShown();
}

// The picture never covers the bars, so nothing but this keeps them black.
void VTPALMSURFACE::ClearBars() const {
  if (barRowBytes_ <= 0) return;
  // With rows of 640 bytes each bar is 80 * 640 = 51200 bytes: rows 0 to 79, then 400 to 479. Rows
  // 80 to 399 are left alone.
  const size_t bytes = size_t(kBarRows) * size_t(barRowBytes_);
  memset(frameBuffer_, 0, bytes);
  memset(frameBuffer_ + size_t(kLowerBarRow) * size_t(barRowBytes_), 0, bytes);
}
