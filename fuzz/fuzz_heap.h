// Shared set-up of the fuzz targets: a launcher bound to the module and a
// fresh engine heap per input, so that a target can check nothing leaked.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "engine/heap.h"
#include "engine/launcher_abi.h"
#include "host/clock.h"
#include "host/launcher.h"

namespace fuzz {

inline host::Launcher& BoundLauncher() {
  static host::VirtualClock clock;
  static host::Launcher* launcher = [] {
    host::LauncherOptions o;
    o.arenaBytes = 48u << 20;
    o.heapRegions = {16u << 20};
    auto* l = new host::Launcher(o, clock);
    l->SetHaltHandler([](int code, const char* l1, const char*) {
      std::fprintf(stderr, "critical error %d: %s\n", code, l1 ? l1 : "");
      std::abort();
    });
    l->Send(kCmdQuery);
    return l;
  }();
  return *launcher;
}

// Lays a fresh heap; call at the start of every input.
inline void FreshHeap() {
  static uint32_t start = BoundLauncher().arena().Alloc(24u << 20);
  HeapReset();
  HeapAddRegion(start, 24u << 20);
}

inline void ExpectHeapEmpty() {
  if (HeapAllocated() != 0 || HeapVerify() != 0) {
    std::fprintf(stderr, "heap not empty or broken after the input\n");
    std::abort();
  }
}

}  // namespace fuzz
