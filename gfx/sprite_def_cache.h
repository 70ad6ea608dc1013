// SpriteDefCache: every SpriteDef read from a .spr file or made in code,
// shared and counted by reference (see ResourceCache for the rules). Its
// definitions take their bitmaps from the BitmapCache given here, which must
// outlive it. One global instance (resource_caches.h).
#pragma once

#include "gfx/resource_cache.h"
#include "gfx/sprite_def.h"

class SpriteDefCache : public ResourceCache<SpriteDefCache, SpriteDef> {
 public:
  SpriteDefCache(FileSystem* fileSystem, BitmapCache* bitmapCache)
      : ResourceCache(fileSystem), bitmapCache_(bitmapCache) {}

  BitmapCache* bitmapCache() const { return bitmapCache_; }
  SpriteDef* LoadObject(const char* name, uint32_t flags);

 private:
  BitmapCache* bitmapCache_;
};
