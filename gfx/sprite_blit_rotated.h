// SpriteBlitRotated: draws a sprite's current frame turned by its rotation
// (16.16 degrees) and scaled by its zoom (1024 = 100 %) around its position,
// for RZ_ROTOZOOMED sprites. Same arguments and pixel rules as SpriteBlit;
// anchors play no part. RotatedBox is the box it draws within, shared with
// the sprite's screen box so that what it draws is always redrawn.
#pragma once

#include <cstdint>

#include "gfx/rect.h"

struct BlitClip;
struct DrawTarget;
class Layer;
class Sprite;

void SpriteBlitRotated(Layer* layer, const DrawTarget* target, Sprite* sprite, const BlitClip* clip);

// The four corners of a w x h frame centred on (0, 0), turned and scaled,
// their extremes truncated to whole pixels: every pixel the blitter draws
// lies in {left, top, right, bottom} around the centre (right and bottom
// exclusive). Worked in 64 bits, so no size or zoom overflows.
Rect RotatedBox(int32_t w, int32_t h, int32_t rotation, int32_t zoom);
