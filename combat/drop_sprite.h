// Deleting a sprite an effect made: out of its layer when it is in one (so
// the layer's removal hook hears of it), else on its own. The pointer
// becomes null first; null does nothing.
#pragma once

#include "gfx/layer.h"
#include "gfx/sprite.h"

inline void DropSprite(Sprite*& sprite) {
  Sprite* s = sprite;
  sprite = nullptr;
  if (s == nullptr) return;
  if (s->layer != nullptr) s->layer->DeleteSprite(s);
  else delete s;
}
