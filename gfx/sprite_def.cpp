#include "gfx/sprite_def.h"

#include <cstring>

#include "engine/array_growth.h"
#include "engine/heap.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"

namespace {

char* CopyOrNone(const char* s) {
  if (s == nullptr || s[0] == '\0') return nullptr;
  const size_t n = strlen(s) + 1;
  char* copy = static_cast<char*>(MemAlloc(n));
  memcpy(copy, s, n);
  return copy;
}

}  // namespace

SpriteDef::~SpriteDef() {
  if (bitmap != nullptr && bitmapCache_ != nullptr) bitmapCache_->Release(bitmap);
  for (int i = 0; i < animationCount_; ++i) {
    const SpriteAnimation& a = animations_[i];
    MemFree(a.name);
    MemFree(a.intro);
    MemFree(a.loop);
    MemFree(a.outro);
  }
  MemFree(animations_);
}

void SpriteDef::AddAnimation(const char* name, int32_t delay, const char* intro, const char* loop,
                             const char* outro) {
  // Copies first: the growth below must see a complete record count.
  const SpriteAnimation record = {CopyCacheName(name != nullptr ? name : ""), delay, CopyOrNone(intro),
                                  CopyOrNone(loop), CopyOrNone(outro)};
  animations_ = static_cast<SpriteAnimation*>(
      GrowForOne(animations_, animationCount_, &animationCapacity_, sizeof(SpriteAnimation)));
  animations_[animationCount_++] = record;
}

SpriteDef* SpriteDef::Clone() const {
  SpriteDef* copy = new SpriteDef(bitmapCache_);
  copy->bitmap = bitmap;
  if (bitmap != nullptr && bitmapCache_ != nullptr) bitmapCache_->AddRef(bitmap);
  copy->frameHeight = frameHeight;
  copy->defAlpha = defAlpha;
  copy->defFlags = defFlags;
  copy->defRotate = defRotate;
  copy->defZoom = defZoom;
  copy->defPhase = defPhase;
  for (int i = 0; i < animationCount_; ++i) {
    const SpriteAnimation& a = animations_[i];
    copy->AddAnimation(a.name, a.delay, a.intro, a.loop, a.outro);
  }
  return copy;
}

int SpriteDef::FrameCount() const {
  if (bitmap == nullptr || frameHeight <= 0) return 1;
  const int n = bitmap->height / frameHeight;
  return n < 1 ? 1 : n;
}

SpriteDef* SpriteDef::Load(BitmapCache*, const char*, uint32_t) { return nullptr; }  // TEMP until the text parser lands
