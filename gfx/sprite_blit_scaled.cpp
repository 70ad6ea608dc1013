#include "gfx/sprite_blit_scaled.h"

void SpriteBlitScaled(Layer*, const DrawTarget*, Sprite*, const BlitClip*) {}

void SpriteBlitSmooth(Layer*, const DrawTarget*, Sprite*, const BlitClip*) {}
