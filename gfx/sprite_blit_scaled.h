// The scaled sprite blitters, for sprites drawn at their zoom (1024 = 100 %):
// SpriteBlitScaled samples the nearest source pixel (RZ_ZOOMED),
// SpriteBlitSmooth averages a 2 x 2 box of samples (RZ_HQZOOMED). Same
// arguments and pixel rules as SpriteBlit; each draws its own set of blend
// modes and skips the others silently.
#pragma once

struct BlitClip;
struct DrawTarget;
class Layer;
class Sprite;

void SpriteBlitScaled(Layer* layer, const DrawTarget* target, Sprite* sprite, const BlitClip* clip);
void SpriteBlitSmooth(Layer* layer, const DrawTarget* target, Sprite* sprite, const BlitClip* clip);
