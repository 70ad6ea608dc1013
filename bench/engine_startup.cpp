// Command 1 over the demo archive, from the entry to its return: heap, file
// layer, file system, caches, local texts, the surface, the two loading
// fades (ten whole frames), the story, and the game's start (settings, start
// file, new-game snapshot, the first level, the walking HUD). Each run gets
// a fresh launcher; its set-up and the shutdown are not timed. The heap
// figures are read at the module's calls to the launcher during the command
// (the peak is the highest use seen there) and after it returns. The
// medians of nine runs are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "engine/heap.h"
#include "host/launcher.h"

namespace {

constexpr uint32_t kHeapBytes = 16u << 20;  // what the launchers give by default

host::LauncherOptions DemoOptions() {
  host::LauncherOptions o;
  o.arenaBytes = kHeapBytes + (16u << 20);
  o.heapRegions = {kHeapBytes};
  o.dataPath = VARNOLT_DATA_ZIP;
  return o;
}

void BM_StartupCommand(benchmark::State& state) {
  double freeBefore = 0, freeAfter = 0, peakKB = 0, afterKB = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host::VirtualClock clock(1000);
    auto launcher = std::make_unique<host::Launcher>(DemoOptions(), clock);
    launcher->Send(kCmdQuery);
    int firstFree = -1;
    uint32_t peak = 0;
    launcher->SetCallObserver([&](uint32_t) {
      if (firstFree < 0) firstFree = FreeHeapMB();
      peak = std::max(peak, HeapAllocated());
    });
    state.ResumeTiming();
    launcher->Send(kCmdInit);
    state.PauseTiming();
    launcher->SetCallObserver(nullptr);
    freeBefore = firstFree;
    freeAfter = FreeHeapMB();
    peakKB = std::max(peak, HeapAllocated()) / 1024.0;
    afterKB = HeapAllocated() / 1024.0;
    launcher->Send(kCmdShutdown);
    launcher.reset();
    state.ResumeTiming();
  }
  state.counters["free_mb_before"] = freeBefore;
  state.counters["free_mb_after"] = freeAfter;
  state.counters["peak_heap_kb"] = peakKB;
  state.counters["heap_after_kb"] = afterKB;
}
BENCHMARK(BM_StartupCommand)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
