#include "gfx/sprite_blit.h"

void SpriteBlit(Layer*, const DrawTarget*, Sprite*, const BlitClip*) {}
