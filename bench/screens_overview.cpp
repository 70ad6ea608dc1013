// The map overview's build: the one tick in which "Zoom" draws every map
// block of a 150 x 150-cell level of the demo archive's tile sheets (the
// demo village's cell mix, repeated) into its scratch picture and samples
// it into the overview, with the stray-pixel pass. Next to it, the floor:
// the same 2500 blocks made and deleted by the map's builders alone
// (ground picture, upper and animated objects) at the same graphics
// quality 0, in the same run. The build's peak heap above what it started
// with is sampled at every block.
//
// Goal: the build within 1.5 x the builders alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/village_game.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/ground_block.h"
#include "playfield/upper_sprites.h"
#include "screens/zoom_state.h"

namespace {

constexpr int32_t kBlockCells = 3;
constexpr int kThoughtTicks = 28;  // phase 0, untimed

using benchvillage::kSide;

struct Bench : benchvillage::VillageGame {
  Bench() : VillageGame(RegisterZoomState) { zoom = static_cast<ZoomState*>(game->FindState("Zoom")); }
  ZoomState* zoom = nullptr;
};

Bench& TheBench() {
  static Bench* bench = new Bench;
  return *bench;
}

// The heap in use at each block the overview asks for, its largest value.
uint32_t gPeak = 0;
Sprite* PeakGround(World* w, const MapLevel* l, int32_t cx, int32_t cy) {
  gPeak = std::max(gPeak, HeapAllocated());
  return BuildGroundBlock(w, l, cx, cy);
}

// Phase 0 untimed, then the build tick; back to the walk untimed.
void BM_OverviewBuild(benchmark::State& state) {
  Bench& b = TheBench();
  b.zoom->SetBuilders({PeakGround, BuildUpperSprites, BuildAnimObjectSprites});
  uint32_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.game->SwitchState("Zoom", 0);
    for (int i = 0; i < kThoughtTicks; ++i) b.zoom->Tick();
    const uint32_t before = HeapAllocated();
    gPeak = before;
    state.ResumeTiming();
    b.zoom->Tick();
    state.PauseTiming();
    peak = std::max(peak, gPeak - before);
    b.game->SwitchState("Walking", 0);
    state.ResumeTiming();
  }
  state.counters["blocks"] = double((kSide / kBlockCells) * (kSide / kBlockCells));
  state.counters["peak_heap_kb"] = double(peak) / 1024.0;
}

// The floor: every block made and deleted by the builders alone.
void BM_BuildersAlone(benchmark::State& state) {
  Bench& b = TheBench();
  b.world->Settings().graphicsQuality = 0;
  Layer* objects = b.game->ObjectLayer();
  for (auto _ : state) {
    for (int32_t cy = 0; cy < kSide; cy += kBlockCells) {
      for (int32_t cx = 0; cx < kSide; cx += kBlockCells) {
        delete BuildGroundBlock(b.world, b.level, cx, cy);
        objects->DeleteSpriteList(BuildUpperSprites(b.world, b.level, objects, cx, cy));
        objects->DeleteSpriteList(BuildAnimObjectSprites(b.world, b.level, objects, cx, cy, 0));
      }
    }
  }
  b.world->Settings().graphicsQuality = 1;
}

BENCHMARK(BM_OverviewBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuildersAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
