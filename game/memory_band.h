// What the game does at each amount of free heap: one pure function of the
// free heap in whole megabytes (FreeHeapMB) and the graphics quality
// setting, so every threshold of the ticks, the sprite release, the level
// loads and the block cache is read from one table.
#pragma once

#include <cstdint>

// How far the block cache keeps blocks around the screen.
enum KeepRadii : int32_t {
  kKeepScreen = 0,  // below 2 MB: the screen and one block more
  kKeepNear = 1,    // 2 to 4 MB: the longer side and three blocks (objects two)
  kKeepFar = 2,     // 5 MB and more: four blocks (objects three)
};

struct MemoryBand {
  bool flushCaches = false;     // < 1: the periodic flush of the caches
  bool purgeEachSprite = false; // < 2: purge after each person attached and after a level load
  bool purgeEachRestore = false;// < 3: purge after each restored sprite and an unload; a
                                //      skipped cut-scene drops the blocks and tile sheets
  bool releaseSprites = false;  // < 4: people's sprites go behind full screens; a level
                                //      load drops the tile sheets instead of preloading
  bool purgeAfterRestore = false;  // < 5
  bool prefetch = false;        // > 8 and quality on: blocks around the hero after a reset
  KeepRadii radii = kKeepFar;
};

MemoryBand BandOf(int freeMB, int32_t graphicsQuality);
// BandOf(FreeHeapMB(), quality).
MemoryBand CurrentBand(int32_t graphicsQuality);
