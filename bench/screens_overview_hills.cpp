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

#include <algorithm>
#include <chrono>

#include "bench/demo_module.h"
#include "engine/document.h"
#include "game/game.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "gfx/screen_tint.h"
#include "gfx/vt_palm_surface.h"
#include "playfield/ground_block.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/upper_sprites.h"
#include "playfield/walking_state.h"
#include "screens/zoom_state.h"

namespace {

constexpr uint32_t kHills = 0x1202;
constexpr int32_t kBlockCells = 3;
constexpr int kThoughtTicks = 28;  // phase 0, untimed

class BenchDocument : public Document {
 public:
  explicit BenchDocument(World* world) { SetWorld(world); }
  ~BenchDocument() override { SetWorld(nullptr); }
};

struct Bench {
  Bench() {
    StringPool::Create();
    world = new World;
    world->LoadStory("Story");
    world->LoadGfxConfig();
    surface = new VTPALMSURFACE(1, 320, 320);
    document = new BenchDocument(world);
    RegisterWalkingState();
    RegisterZoomState();
    game = new Game(surface);
    document->AddApp(game);
    gCurrentApp = game;
    game->Start(0);
    world->GetHero()->AttachSprite(game->ObjectLayer(), world->CurrentLevel());  // as the start file does
    game->SwitchState("Walking", 0);
    game->GoToLevel(kHills, 3 * 32, 8 * 32, 20);
    game->BlackFader()->SetLevel(0);
    level = world->CurrentLevel();
    zoom = static_cast<ZoomState*>(game->FindState("Zoom"));
  }

  benchdemo::DemoModule module;
  World* world = nullptr;
  VTPALMSURFACE* surface = nullptr;
  BenchDocument* document = nullptr;
  Game* game = nullptr;
  MapLevel* level = nullptr;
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

int32_t Blocks(const MapLevel* level) {
  const int32_t across = (level->width + kBlockCells - 1) / kBlockCells;
  const int32_t down = (level->height + kBlockCells - 1) / kBlockCells;
  return across * down;
}

// Phase 0 untimed, then the build tick; back to the walk untimed.
void BM_HillsOverviewBuild(benchmark::State& state) {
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
  state.counters["blocks"] = Blocks(b.level);
  state.counters["cells"] = double(b.level->width) * b.level->height;
  state.counters["peak_heap_kb"] = double(peak) / 1024.0;
}

// Every block made and deleted by the builders alone.
void BuildEveryBlock(Bench& b) {
  Layer* objects = b.game->ObjectLayer();
  for (int32_t cy = 0; cy < b.level->height; cy += kBlockCells) {
    for (int32_t cx = 0; cx < b.level->width; cx += kBlockCells) {
      delete BuildGroundBlock(b.world, b.level, cx, cy);
      objects->DeleteSpriteList(BuildUpperSprites(b.world, b.level, objects, cx, cy));
      objects->DeleteSpriteList(BuildAnimObjectSprites(b.world, b.level, objects, cx, cy, 0));
    }
  }
}

// The floor.
void BM_HillsBuildersAlone(benchmark::State& state) {
  Bench& b = TheBench();
  b.world->Settings().graphicsQuality = 0;
  for (auto _ : state) BuildEveryBlock(b);
  b.world->Settings().graphicsQuality = 1;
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
    b.game->SwitchState("Zoom", 0);
    for (int i = 0; i < kThoughtTicks; ++i) b.zoom->Tick();
    auto start = std::chrono::steady_clock::now();
    b.zoom->Tick();
    build += Seconds(start);
    b.game->SwitchState("Walking", 0);
    b.world->Settings().graphicsQuality = 0;
    start = std::chrono::steady_clock::now();
    BuildEveryBlock(b);
    floor += Seconds(start);
    b.world->Settings().graphicsQuality = 1;
  }
  state.counters["ratio"] = floor > 0 ? build / floor : 0;
}

BENCHMARK(BM_HillsOverviewBuild)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HillsBuildersAlone)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_HillsBuildOverFloor)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
