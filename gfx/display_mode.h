// The display-mode table: for the launcher's mode letter and screen, the size
// of the logical picture and where and which way it lies in the frame buffer
// (the start of pixel (0, 0) and the byte steps between neighbouring pixels;
// negative or swapped steps turn the picture). Pure; VTPALMSURFACE::Init
// applies the result. Sizes in pixels, steps and the start in bytes.
#pragma once

#include <cstdint>

// What the launcher says about its screen (EngineGlobals).
struct LauncherScreen {
  char letter;      // the display-mode letter
  int32_t width;    // pixels
  int32_t height;   // pixels
  int32_t xStep;    // bytes between neighbouring frame-buffer pixels along x
  int32_t yStep;    // ... along y
  uint32_t rotation;
};

struct DisplayMode {
  bool supported = false;  // false: no row of the table fits the screen
  int32_t width = 0;       // the logical picture
  int32_t height = 0;
  int32_t xStep = 0;       // frame-buffer bytes between logical pixels along x
  int32_t yStep = 0;       // ... along y
  int64_t start = 0;       // bytes from the frame buffer to logical pixel (0, 0)
  // Pixels per frame-buffer row for the debug text and the error screen;
  // set also for an unsupported screen, which still shows the error.
  int32_t debugRowWidth = 320;
  // The screen height EngineGlobals holds afterwards (mode 'S' rewrites it).
  int32_t screenHeight = 0;
  // Bytes per frame-buffer row of the black bars above and below the picture
  // ('H' on a 480-high screen); 0 when there are none.
  int32_t barRowBytes = 0;
};

// A screen smaller than the picture a row would place on it is unsupported,
// never an overrun.
DisplayMode ChooseDisplayMode(const LauncherScreen& screen);
