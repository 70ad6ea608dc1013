// What the frame benchmarks share: the module bound to a launcher over the
// demo archive (build/data.zip), with the heap, the file layer, the
// FileSystem and both resource caches (keeping unreferenced pictures, as
// the game does) made once; and the floor of merely touching a frame's
// pixels with memcpy.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "host/launcher.h"

namespace benchdemo {

inline host::LauncherOptions DemoOptions() {
  host::LauncherOptions o;
  o.arenaBytes = 48u << 20;
  o.heapRegions = {16u << 20};
  o.dataPath = VARNOLT_DATA_ZIP;
  return o;
}

struct DemoModule {
  host::VirtualClock clock{1000};
  host::Launcher launcher{DemoOptions(), clock};

  DemoModule() {
    launcher.Send(kCmdQuery);
    launcher.pool().LoadOnce();
    HeapInit();
    VfsMount();
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
    gBitmapCache->SetKeepUnreferenced(true);
    gSpriteDefCache->SetKeepUnreferenced(true);
  }
};

// memcpy of a frame's pixels, once per iteration.
inline void CopyFrames(benchmark::State& state, const std::vector<uint16_t>& pixels) {
  std::vector<uint16_t> copy(pixels.size());
  for (auto _ : state) {
    memcpy(copy.data(), pixels.data(), pixels.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(copy.data());
  }
}

}  // namespace benchdemo
