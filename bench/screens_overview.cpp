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

#include "bench/overview_bench.h"
#include "bench/village_game.h"
#include "screens/zoom_state.h"

namespace {

using benchvillage::kSide;

struct Bench : benchvillage::VillageGame {
  Bench() : VillageGame(RegisterZoomState) { zoom = static_cast<ZoomState*>(game->FindState("Zoom")); }
  ZoomState* zoom = nullptr;
};

Bench& TheBench() {
  static Bench* bench = new Bench;
  return *bench;
}

void BM_OverviewBuild(benchmark::State& state) {
  Bench& b = TheBench();
  benchoverview::TimeBuild(state, b.game, b.zoom);
  state.counters["blocks"] = benchoverview::Blocks(b.level);
}

void BM_BuildersAlone(benchmark::State& state) {
  Bench& b = TheBench();
  for (auto _ : state) benchoverview::BuildEveryBlock(b.world, b.level, b.game->ObjectLayer());
}

BENCHMARK(BM_OverviewBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BuildersAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
