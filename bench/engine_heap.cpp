// The engine heap against glibc malloc on the same mixed workload: sizes from
// 16 B to 64 KiB, frees in random order, about 400 live blocks. The sizes
// mirror the game's mix: many small records and strings, some bitmap bands.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/heap.h"
#include "host/bound_module.h"

namespace {

constexpr int kOps = 4096;          // operations per iteration
constexpr int kLive = 400;          // live blocks kept around
constexpr uint32_t kHeapBytes = 64u << 20;

struct Op {
  uint32_t size;
  uint32_t victim;
};

std::vector<Op> MakeWorkload() {
  std::vector<Op> ops(kOps);
  uint32_t seed = 7;
  auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
  for (Op& op : ops) {
    const uint32_t r = next();
    // 7 of 8 small (16..1024), 1 of 8 large (up to 64 KiB).
    op.size = (r & 7) ? 16 + (next() >> 8) % 1008 : 16 + (next() >> 8) % 65520;
    op.victim = (next() >> 8) % kLive;
  }
  return ops;
}

template <class Alloc, class Free>
void RunWorkload(benchmark::State& state, Alloc alloc, Free release) {
  const std::vector<Op> ops = MakeWorkload();
  std::vector<void*> live(kLive, nullptr);
  for (auto _ : state) {
    for (const Op& op : ops) {
      void*& slot = live[op.victim];
      release(slot);
      slot = alloc(op.size);
      benchmark::DoNotOptimize(slot);
    }
  }
  for (void*& p : live) release(p);
  state.SetItemsProcessed(state.iterations() * kOps * 2);
}

void BM_HeapMixed(benchmark::State& state) {
  host::BoundModule module(kHeapBytes);
  RunWorkload(state, [](size_t n) { return MemAlloc(n); }, [](void* p) { MemFree(p); });
}
BENCHMARK(BM_HeapMixed);

void BM_MallocMixed(benchmark::State& state) {
  RunWorkload(state, [](size_t n) {
    void* p = malloc(n);
    memset(p, 0xAB, n);  // the same fill the engine heap does
    return p;
  }, [](void* p) { free(p); });
}
BENCHMARK(BM_MallocMixed);

}  // namespace

BENCHMARK_MAIN();
