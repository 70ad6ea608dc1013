// Targets for the copy effects, made in code (for the tests and the copy
// effects' fuzz target): w x h frames stacked `frames` deep in one bitmap,
// banded or not, each pixel its own colour, with holes: key pixels in a
// keyed target, alpha 0 (over a coloured pixel) in a target drawn by its
// alpha plane. The holes move with the frame, so every frame differs; a
// seed changes the colours.
#pragma once

#include <cstdint>

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"

namespace copytest {

struct Shape {
  int32_t w, h, frames;
  bool banded, alpha;
};

inline bool Hole(int32_t x, int32_t y) { return (x * 7 + y * 3) % 5 == 0; }
// Pixel (x, y) of the bitmap (y counts every frame's rows); never the key.
inline uint16_t PixelOf(int32_t x, int32_t y, uint32_t seed = 0) {
  const uint16_t p = uint16_t(((x * 2654435761u + y * 40503u) ^ seed) >> 7);
  return p == 0xF81F ? 0xF81E : p;
}

// A bitmap of the shape registered unnamed in the cache, with one
// reference: the caller's.
inline Bitmap* Picture(const Shape& s, uint32_t seed = 0) {
  const int32_t rows = s.h * s.frames;
  Bitmap* b = Bitmap::Create(s.w, rows, (s.banded ? Bitmap::kBanded : 0) | (s.alpha ? Bitmap::kWithAlpha : 0));
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < s.w; ++x) {
      const bool hole = Hole(x + y / s.h, y);
      b->Row(y)[x] = hole && !s.alpha ? 0xF81F : PixelOf(x, y, seed);
      if (uint8_t* a = b->AlphaRow(y)) a[x] = uint8_t(hole ? 0 : 1 + (x + y) % 32);
    }
  }
  gBitmapCache->AddUnnamed(b);
  return b;
}

// The sprite bound to a new picture of the shape (frame 0), as a fighter
// reloaded into its sprite: place, depth, flags and alpha kept.
inline void Rebind(Sprite* sprite, const Shape& s, uint32_t seed = 0) {
  Bitmap* b = Picture(s, seed);
  const int32_t x = sprite->x, y = sprite->y, z = sprite->z, alpha = sprite->alpha;
  const uint32_t flags = sprite->flags;
  sprite->SetBitmap(b);
  gBitmapCache->Release(b);
  sprite->def->frameHeight = s.h;
  sprite->h = s.h;
  sprite->flags = flags;
  sprite->alpha = alpha;
  sprite->SetPos(x, y, z);
}

}  // namespace copytest
