/*
 * Hooks BMP decoding into the shared cache; Preload drops its own reference at once, leaving the
 * bitmap cached unused.
 */
#include "gfx/bitmap_cache.h"

#include "gfx/bmp_reader.h"

Bitmap* BitmapCache::LoadObject(const char* name, uint32_t flags) {
  return LoadBmpFile(fileSystem(), name, flags);
}

void BitmapCache::Preload(const char* name, uint32_t flags) {
  if (!KeepUnreferenced() || Find(name, flags) >= 0) return;
  Release(Get(name, flags, true));
}
template class ResourceCache<BitmapCache, Bitmap>;
