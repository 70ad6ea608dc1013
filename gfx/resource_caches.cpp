/*
 * Creates, purges and deletes the two global caches, and hooks the purge into the heap.
 */
#include "gfx/resource_caches.h"

#include "engine/heap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/sprite_def_cache.h"

BitmapCache* gBitmapCache = nullptr;
SpriteDefCache* gSpriteDefCache = nullptr;

void CreateResourceCaches(FileSystem* fileSystem) {
  gBitmapCache = new BitmapCache(fileSystem);
  gSpriteDefCache = new SpriteDefCache(fileSystem, gBitmapCache);
  SetCachePurger(PurgeGfxCaches);
}

void DestroyResourceCaches() {
  SetCachePurger(nullptr);
  // The definitions release their bitmaps, so they go first.
  if (gSpriteDefCache != nullptr) gSpriteDefCache->Clear();
  delete gSpriteDefCache;
  // Sprites deleted after this find null and skip releasing their definition.
  gSpriteDefCache = nullptr;
  delete gBitmapCache;
  gBitmapCache = nullptr;
}

void PurgeGfxCaches() {
  // Definitions purged here release their bitmaps, which the second purge can then free in the
  // same call.
  if (gSpriteDefCache != nullptr) gSpriteDefCache->Purge();
  if (gBitmapCache != nullptr) gBitmapCache->Purge();
}
