// The map overview's build on the demo world's Hills (the story's own
// level, its tile sheets, objects and animated water), walking there with
// the real walking state: the one tick in which "Zoom" draws every block
// into its scratch picture and samples it. Next to it, the floor: the same
// blocks made and deleted by the map's builders alone at graphics quality
// 0, in the same run. The synthetic 150 x 150-cell case is
// screens_overview.cpp.
//
// Goal: the build within 1.5 x the builders alone.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/overview_bench.h"
#include "bench/story_game.h"
#include "game/game.h"
#include "game/world.h"
#include "screens/zoom_state.h"

namespace {

constexpr uint32_t kHills = 0x1202;

struct Bench : benchdemo::StoryGame {
  Bench() : StoryGame(RegisterZoomState) {
    game->GoToLevel(kHills, 3 * 32, 8 * 32, 20);
    game->BlackFader()->SetLevel(0);
    level = world->CurrentLevel();
    zoom = static_cast<ZoomState*>(game->FindState("Zoom"));
  }
  MapLevel* level = nullptr;
  ZoomState* zoom = nullptr;
};

Bench& TheBench() {
  static Bench* bench = new Bench;
  return *bench;
}

void BM_HillsOverviewBuild(benchmark::State& state) {
  Bench& b = TheBench();
  benchoverview::TimeBuild(state, b.game, b.zoom);
  state.counters["blocks"] = benchoverview::Blocks(b.level);
  state.counters["cells"] = double(b.level->width) * b.level->height;
}

void BM_HillsBuildersAlone(benchmark::State& state) {
  Bench& b = TheBench();
  for (auto _ : state) benchoverview::BuildEveryBlock(b.world, b.level, b.game->ObjectLayer());
}

// Both, one after the other in each iteration, so that a busy machine
// slows both alike: "ratio" is the build's time over the floor's.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
void BM_HillsBuildOverFloor(benchmark::State& state) {
  Bench& b = TheBench();
  b.zoom->SetBuilders(MapOverviewBuilders());
  double build = 0, floor = 0;
  for (auto _ : state) {
    benchoverview::EnterZoom(b.game, b.zoom);
    auto start = std::chrono::steady_clock::now();
    b.zoom->Tick();
    build += Seconds(start);
    b.game->SwitchState("Walking", 0);
    start = std::chrono::steady_clock::now();
    benchoverview::BuildEveryBlock(b.world, b.level, b.game->ObjectLayer());
    floor += Seconds(start);
  }
  state.counters["ratio"] = floor > 0 ? build / floor : 0;
}

BENCHMARK(BM_HillsOverviewBuild)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HillsBuildersAlone)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HillsBuildOverFloor)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
