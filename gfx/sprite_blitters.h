// Which blitter draws a sprite. The four blitters sit in one table that
// Layer::Draw, Layer::DrawSpriteInto and Layer::RenderInto call through, so
// that a test can swap in its own and see the choice. On screen the resize
// field picks the blitter, and a sprite shown unzoomed, unrotated and
// anchored GRAB_CENTER takes the plain 1:1 blitter; off-screen the resize
// field alone decides.
#pragma once

#include <cstdint>

struct BlitClip;
struct DrawTarget;
class Layer;
class Sprite;

using SpriteBlitter = void (*)(Layer* layer, const DrawTarget* target, Sprite* sprite,
                               const BlitClip* clip);

struct SpriteBlitters {
  SpriteBlitter plain;    // SpriteBlit
  SpriteBlitter scaled;   // SpriteBlitScaled
  SpriteBlitter smooth;   // SpriteBlitSmooth
  SpriteBlitter rotated;  // SpriteBlitRotated
};

// Starts out as the real blitters.
extern SpriteBlitters gSpriteBlitters;
SpriteBlitters DefaultSpriteBlitters();

// Null when the resize field (flags & 0xF00) is none of 0, 0x100, 0x200 and
// 0x800: such sprites are not drawn.
SpriteBlitter ScreenBlitterFor(uint32_t flags, int32_t zoom, int32_t rotation);
SpriteBlitter OffscreenBlitterFor(uint32_t flags);
