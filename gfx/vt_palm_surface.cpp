#include "gfx/vt_palm_surface.h"

#include "engine/heap.h"
#include "gfx/dirty_grid.h"

VTPALMSURFACE::VTPALMSURFACE(int32_t, int32_t requestedWidth, int32_t requestedHeight)
    : width(requestedWidth), height(requestedHeight) {
  Init();
  backBuffer = static_cast<uint16_t*>(MemCalloc(size_t(width) * size_t(height), 2));
  backXStep = 2;
  backYStep = 2 * width;
}

VTPALMSURFACE::~VTPALMSURFACE() { MemFree(backBuffer); }

// Until the display-mode table is in, the picture keeps the requested size
// and is not shown.
void VTPALMSURFACE::Init() { bitsPerPixel = 16; }

void VTPALMSURFACE::Present(DirtyGrid* grid) { grid->Init(Rect{0, 0, width, height}); }
