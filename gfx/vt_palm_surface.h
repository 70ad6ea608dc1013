// VTPALMSURFACE: the one screen of the program. Owns the back buffer, a plain
// unrotated RGB565 picture of width x height pixels that every view draws
// into, and presents its dirty parts to the launcher's frame buffer once per
// frame. One instance, made at start-up and handed to every Application.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class DirtyGrid;

class VTPALMSURFACE : public HeapObject {
 public:
  // The arguments are the size the start-up asks for; the display mode of
  // the launcher decides the size the picture gets.
  VTPALMSURFACE(int32_t depth, int32_t width, int32_t height);
  VTPALMSURFACE(const VTPALMSURFACE&) = delete;
  VTPALMSURFACE& operator=(const VTPALMSURFACE&) = delete;
  ~VTPALMSURFACE();

  // Maps the logical picture onto the frame buffer for the display mode.
  void Init();
  uint16_t* GetBackBuffer() const { return backBuffer; }
  // Copies what the grid marks to the frame buffer, then clears the grid.
  void Present(DirtyGrid* grid);

  int32_t Width() const { return width; }
  int32_t Height() const { return height; }

  uint8_t* frontStart = nullptr;
  int32_t frontXStep = 0;
  int32_t frontYStep = 0;
  uint16_t* backBuffer = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 16;
  int32_t backXStep = 2;
  int32_t backYStep = 0;
};
