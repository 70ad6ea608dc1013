/*
 * Turns free megabytes into switches that add up as memory shrinks: at 3 MB releaseSprites and
 * purgeAfterRestore are on, the radii are kKeepNear and prefetch is off.
 */
#include "game/memory_band.h"

#include "engine/heap.h"

MemoryBand BandOf(int freeMB, int32_t graphicsQuality) {
  MemoryBand band;
  band.flushCaches = freeMB < 1;
  band.purgeEachSprite = freeMB < 2;
  band.purgeEachRestore = freeMB < 3;
  band.releaseSprites = freeMB < 4;
  band.purgeAfterRestore = freeMB < 5;
  band.prefetch = freeMB > 8 && graphicsQuality != 0;
  band.radii = freeMB < 2 ? kKeepScreen : freeMB < 5 ? kKeepNear : kKeepFar;
  return band;
}

MemoryBand CurrentBand(int32_t graphicsQuality) { return BandOf(FreeHeapMB(), graphicsQuality); }
