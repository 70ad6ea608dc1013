// SpriteDef: how a bitmap is shown: the bitmap (a reference held in the
// BitmapCache), its cut into frames stacked from the top, the defaults a new
// sprite starts with and the named animations. Read from .spr files and
// shared through the SpriteDefCache, which owns every definition; deleting
// one releases its bitmap. Rotation is 16.16 degrees, zoom 1024 = 100 %,
// alpha 0..32 (32 opaque).
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class Bitmap;
class BitmapCache;

// One Animation line. Frame letters: 'A' frame 0, 'B' frame 1, ...; a frame
// string is null when the line leaves it empty. All strings are owned.
struct SpriteAnimation {
  char* name;
  int32_t delay;  // ticks between steps
  char* intro;
  char* loop;
  char* outro;
};

class SpriteDef : public HeapObject {
 public:
  explicit SpriteDef(BitmapCache* bitmapCache) : bitmapCache_(bitmapCache) {}
  SpriteDef(const SpriteDef&) = delete;
  SpriteDef& operator=(const SpriteDef&) = delete;
  ~SpriteDef();

  // Reads a definition from the text of a .spr file (NUL-terminated) and
  // fetches its bitmap from the cache (mandatory: a missing bitmap file is
  // fatal). Null when the text names no bitmap. `flags` (the cache key's)
  // do not change the result.
  static SpriteDef* Load(BitmapCache* bitmapCache, const char* text, uint32_t flags);

  // Same bitmap (one more reference), same defaults, own copies of every
  // animation.
  SpriteDef* Clone() const;

  // Appends an animation with copies of the strings (null or "" frame
  // strings are stored as none).
  void AddAnimation(const char* name, int32_t delay, const char* intro, const char* loop, const char* outro);
  int AnimationCount() const { return animationCount_; }
  const SpriteAnimation& AnimationAt(int i) const { return animations_[i]; }

  // The height of one frame when frameHeight cuts the bitmap into frames
  // (1 .. bitmap height), else 0: the whole bitmap is one image.
  int32_t StripeHeight() const;
  // Frames stacked in the bitmap: bitmap height / StripeHeight, 1 for a
  // single image, 0 without a bitmap.
  int FrameCount() const;
  BitmapCache* bitmapCache() const { return bitmapCache_; }

  Bitmap* bitmap = nullptr;
  int32_t frameHeight = 0;  // 0: the whole bitmap is one frame
  uint8_t defAlpha = 32;
  uint32_t defFlags = 0;    // SpriteFlags
  int32_t defRotate = 0;
  int32_t defZoom = 1024;
  int32_t defPhase = 0;     // -1: a random frame

 private:
  BitmapCache* bitmapCache_;
  SpriteAnimation* animations_ = nullptr;
  int32_t animationCount_ = 0;
  int32_t animationCapacity_ = 0;
};
