// A launcher bound to the module by a query command, with the engine heap
// laid over its one region: for programs that call module functions
// directly (benchmarks, fuzz targets). Lives as long as the caller keeps it.
#pragma once

#include <cstdint>

#include "engine/heap.h"
#include "engine/launcher_abi.h"
#include "host/clock.h"
#include "host/launcher.h"

namespace host {

class BoundModule {
 public:
  explicit BoundModule(uint32_t heapBytes) : launcher_(Options(heapBytes), clock_) {
    launcher_.Send(kCmdQuery);
    HeapInit();
  }
  Launcher& launcher() { return launcher_; }

 private:
  static LauncherOptions Options(uint32_t heapBytes) {
    LauncherOptions o;
    o.arenaBytes = heapBytes + (8u << 20);
    o.heapRegions = {heapBytes};
    return o;
  }

  VirtualClock clock_;  // before the launcher, which keeps a reference
  Launcher launcher_;
};

}  // namespace host
