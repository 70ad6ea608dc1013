// GameStartup and GameShutdown: the game's part of commands 1 and 4.
#include "game/game_startup.h"

#include "engine/heap.h"
#include "engine/launcher.h"
#include "engine/random.h"
#include "engine/startup.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/vt_palm_surface.h"

namespace {
VTPALMSURFACE* gSurface = nullptr;

// The display mode decides the picture's size; 'L' asks for the wide one.
void CreateSurface() {
  const int32_t height = DisplayModeLetter() == 'L' ? 480 : 320;
  gSurface = new VTPALMSURFACE(1, 320, height);
}

// From here on, pictures that lose their last user stay loaded until a
// purge, so screens that come back find them.
void KeepUnreferencedResources() {
  if (gBitmapCache != nullptr) gBitmapCache->SetKeepUnreferenced(true);
  if (gSpriteDefCache != nullptr) gSpriteDefCache->SetKeepUnreferenced(true);
}
}  // namespace

VTPALMSURFACE* GameSurface() { return gSurface; }

int GameStartup() {
  CreateSurface();
  MemCreateReserve(kHeapReserveBytes);
  SRand(ClockMs());
  KeepUnreferencedResources();
  return 1;
}

int GameShutdown() { return 1; }
