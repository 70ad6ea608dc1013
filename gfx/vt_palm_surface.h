// VTPALMSURFACE: the one screen of the program. Owns the back buffer, a plain
// unrotated RGB565 picture of width x height pixels that every view draws
// into, and presents its dirty parts to the launcher's frame buffer, placed
// and turned as the display mode says. One instance, made at start-up once
// EngineGlobals is filled, handed to every Application; lives until shutdown.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "gfx/draw_target.h"

class DirtyGrid;

class VTPALMSURFACE : public HeapObject {
 public:
  // The arguments are the size the start-up asks for; the display mode of
  // the launcher decides the size the picture gets. A screen no mode fits
  // ends in critical error 9001. The back buffer starts black.
  VTPALMSURFACE(int32_t depth, int32_t width, int32_t height);
  VTPALMSURFACE(const VTPALMSURFACE&) = delete;
  VTPALMSURFACE& operator=(const VTPALMSURFACE&) = delete;
  ~VTPALMSURFACE();

  uint16_t* GetBackBuffer() const { return backBuffer; }
  // Copies what the grid marks to the frame buffer (the whole picture when
  // it is unrotated and more than half dirty), then re-initialises the grid
  // over the picture, which clears it. When it wrote anything it tells the
  // launcher that a new picture stands in the frame buffer.
  void Present(DirtyGrid* grid);

  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  SurfaceDesc BackDesc() const;
  SurfaceDesc FrontDesc() const;

  uint8_t* frontStart = nullptr;  // where logical pixel (0, 0) is shown
  int32_t frontXStep = 0;         // frame-buffer bytes between logical pixels
  int32_t frontYStep = 0;
  uint16_t* backBuffer = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 16;
  int32_t backXStep = 2;
  int32_t backYStep = 0;

 private:
  // Reads the launcher's screen from EngineGlobals and places the picture;
  // also sets the debug row width and, in mode 'S', the screen height.
  // Runs once, before the back buffer exists: it decides its size.
  void Init();
  void ClearBars() const;

  uint8_t* frameBuffer_ = nullptr;
  int32_t barRowBytes_ = 0;  // 'H' on a 480-high screen: the bars' rows
};
