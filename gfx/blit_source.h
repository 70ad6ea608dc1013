// What every sprite blitter sets up before it draws: the frame of the
// sprite's bitmap it reads (BlitSource: plain or banded rows, with the alpha
// plane), the blend mode and layer alpha, the placed picture clipped to the
// BlitClip (BlitArea, target pixels, right and bottom exclusive), and rows
// of the 16-bit target. Weights are 0..32; alphas written straight into a
// sprite or an alpha plane may be larger, so the layer alpha is clamped
// once per blit and pixel alphas as the pixel rules read them.
#pragma once

#include <cstdint>

#include "gfx/bitmap.h"
#include "gfx/blit_clip.h"
#include "gfx/draw_target.h"
#include "gfx/pixel_ops.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

struct BlitSource {
  const Bitmap* bitmap;
  int32_t firstRow;  // the bitmap row of the frame's row 0
  int32_t w, h;      // the frame's size, never past the bitmap's edges

  // Row r (0 <= r < h) of the frame, and its alpha row (null without an
  // alpha plane). A banded bitmap is addressed band by band.
  const uint16_t* Row(int32_t r) const {
    if (bitmap->bandCount != 0) return bitmap->Row(firstRow + r);
    return bitmap->pixels + intptr_t(firstRow + r) * bitmap->width;
  }
  const uint8_t* AlphaRow(int32_t r) const { return bitmap->AlphaRow(firstRow + r); }
};

// Calls stretch(pixels, alpha, rows) for the stretches of the frame's rows
// r .. r + count - 1 that lie in one block of the bitmap (the whole of it,
// or one band), each at column col: rows of a stretch lie width pixels
// apart, so per row the walk is one addition, whatever the banding. alpha
// is null without an alpha plane.
template <class Stretch>
void ForEachStretch(const BlitSource& src, int32_t r, int32_t count, int32_t col, Stretch stretch) {
  const Bitmap* b = src.bitmap;
  int32_t y = src.firstRow + r;
  if (b->bandCount == 0) {
    const intptr_t at = intptr_t(y) * b->width + col;
    stretch(b->pixels + at, b->alpha != nullptr ? b->alpha + at : nullptr, count);
    return;
  }
  while (count > 0) {
    const int32_t band = y / b->rowsPerBand, row = y % b->rowsPerBand;
    const int32_t rows = b->rowsPerBand - row < count ? b->rowsPerBand - row : count;
    const intptr_t at = intptr_t(row) * b->width + col;
    stretch(b->bandPixels[band] + at, b->bandAlpha != nullptr ? b->bandAlpha[band] + at : nullptr,
            rows);
    y += rows;
    count -= rows;
  }
}

// The frame of the sprite's bitmap whose row 0 is bitmap row firstRow, at
// the sprite's size, clipped to the bitmap; false (nothing to read) without
// a bitmap or when nothing of it is left. FrameRowOf gives the first row of
// the sprite's current frame.
bool FrameSource(const Sprite* sprite, int64_t firstRow, BlitSource* source);
int64_t FrameRowOf(const Sprite* sprite);

// The steps every blitter takes first: ALPHA_PIXEL leaves the sprite's flags
// for good when its bitmap has no alpha plane; then the frame is found.
// False (draw nothing) without a bitmap, for a target that is not rows of
// adjacent 16-bit pixels, or for a frame outside its bitmap. A frame that
// would reach past its bitmap is drawn as far as the bitmap goes.
bool OpenBlitSource(Sprite* sprite, const DrawTarget* target, BlitSource* source);

inline uint32_t BlendModeOf(const Sprite* s) { return s->flags & SpriteFlags::BLEND_MASK; }

// The sprite's alpha as a weight, 0..32.
inline uint32_t LayerAlphaOf(const Sprite* s) { return uint32_t(ClampAlpha(s->alpha)); }

struct BlitArea {
  int32_t left, top, right, bottom;
};

// A picture of w x h pixels whose top left lies at (x0, y0) in target
// coordinates, clipped; false when nothing of it is left.
bool ClipToArea(int64_t x0, int64_t y0, int64_t w, int64_t h, const BlitClip* clip,
                BlitArea* area);

inline uint16_t* TargetRow(const DrawTarget* t, int32_t y) {
  return reinterpret_cast<uint16_t*>(t->pixels + intptr_t(y) * t->yStep);
}
