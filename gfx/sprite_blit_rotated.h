// SpriteBlitRotated: draws a sprite's current frame turned by its rotation
// (16.16 degrees) and scaled by its zoom (1024 = 100 %) around its position,
// for RZ_ROTOZOOMED sprites. It works backwards: a target pixel is drawn when
// its source position, truncated toward zero, lies strictly inside the
// frame's half sizes around the frame's centre. Same arguments and pixel
// rules as SpriteBlit; anchors play no part. RotatedBox is the box it draws
// within, shared with the sprite's screen box so that what it draws is
// always redrawn.
#pragma once

#include <cstdint>

#include "gfx/rect.h"

struct BlitClip;
struct DrawTarget;
class Layer;
class Sprite;

void SpriteBlitRotated(Layer* layer, const DrawTarget* target, Sprite* sprite, const BlitClip* clip);

// The box around the centre that holds every pixel the blitter draws for a
// w x h frame (right and bottom exclusive): the exact bounds of the target
// offsets whose source position passes the inside test, found by inverting
// the sampling, so it never cuts off an edge pixel. Empty for a zoom of 0 or
// below and for frames 1 pixel wide or high (nothing is inside). Worked in
// 64 bits, so no size or zoom overflows.
Rect RotatedBox(int32_t w, int32_t h, int32_t rotation, int32_t zoom);
