// BitmapCache: every Bitmap read from a BMP file or made in code, shared and
// counted by reference (see ResourceCache for the rules). The key of a file
// bitmap is its name with its load flags: the same file read with other
// flags is a second bitmap. One global instance (resource_caches.h).
#pragma once

#include "gfx/bitmap.h"
#include "gfx/resource_cache.h"

class BitmapCache : public ResourceCache<BitmapCache, Bitmap> {
 public:
  explicit BitmapCache(FileSystem* fileSystem) : ResourceCache(fileSystem) {}

  // With keep-unreferenced set and the bitmap not cached yet: loads it
  // (mandatory) and keeps it without a user.
  void Preload(const char* name, uint32_t flags);

  Bitmap* LoadObject(const char* name, uint32_t flags);
};
