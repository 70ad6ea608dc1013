// SpriteBlit: draws a sprite's current frame 1:1 into a 16-bit target (the
// back buffer through a View, or a sprite's bitmap), placed by its anchor
// bits, clipped to the BlitClip, combined by its blend mode. The layer is
// context only. It may remove ALPHA_PIXEL from the sprite's flags when the
// bitmap has no alpha plane; modes it does not draw are skipped silently.
#pragma once

struct BlitClip;
struct DrawTarget;
class Layer;
class Sprite;

void SpriteBlit(Layer* layer, const DrawTarget* target, Sprite* sprite, const BlitClip* clip);
