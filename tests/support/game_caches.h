// The resource caches as the game sets them after start-up: unreferenced
// bitmaps and definitions are kept until a purge. Tests over a World make
// them before it and destroy them (DestroyResourceCaches) after it.
#pragma once

#include "engine/file_system.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"

inline void CreateGameCaches(FileSystem* files) {
  CreateResourceCaches(files);
  gBitmapCache->SetKeepUnreferenced(true);
  gSpriteDefCache->SetKeepUnreferenced(true);
}
