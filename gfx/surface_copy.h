// CopySurfaceRect: copies one rectangle of RGB565 pixels between two pixel
// areas that may lie differently (rotated or mirrored by their steps). Used
// by the surface's Present to move the back buffer to the frame buffer; the
// two areas never overlap. The caller guarantees that every pixel of the
// rectangle lies inside both areas.
#pragma once

#include "gfx/draw_target.h"
#include "gfx/rect.h"

// Pixels of one tile of the rotated copy, each way: small enough that the
// tile's reads and scattered writes stay within the cache.
constexpr int32_t kCopyTile = 96;

// r is in logical coordinates, right and bottom exclusive; an empty r copies
// nothing. `whole` says r is the full picture, so that areas lying alike are
// copied as one block.
void CopySurfaceRect(const SurfaceDesc& src, const SurfaceDesc& dst, const Rect& r, bool whole);
