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

#include "engine/document.h"
#include "engine/file_system.h"
#include "engine/game_state.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/vfs.h"
#include "game/game.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/screen_tint.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/sprite_ref_list.h"
#include "gfx/vt_palm_surface.h"
#include "host/launcher.h"
#include "playfield/ground_block.h"
#include "playfield/hero.h"
#include "playfield/level_tile_sheets.h"
#include "playfield/map_region.h"
#include "playfield/upper_sprites.h"
#include "screens/zoom_state.h"

namespace {

constexpr int32_t kSide = 150;  // cells: the largest level, 50 x 50 blocks
constexpr int32_t kBlockCells = 3;
constexpr int kThoughtTicks = 28;  // phase 0, untimed

// The demo village's cells (background, tile, decoration, shade, trees,
// walls, object, animated object), as the level picture test draws them.
constexpr uint32_t kGreyWall = 0x81000000u | 16 | 16 << 6 | 1 << 12 | 1 << 18;
const LevelCell kMix[] = {
    {2, 0, 0, 0, 0, 0, 0, 0},       {2, 0, 1, 0, 0, 0, 0, 0},    {2, 1, 0, 0, 0, 0, 0, 0},
    {2, 4, 0, 0, 0, 0, 0, 0},       {3, 0, 2, 0, 0, 0, 0, 0},    {2, 0, 0, 0xC1, 0x81, 0, 0, 0},
    {2, 0, 0, 0, 0x42, 0, 0, 0},    {14, 0, 0, 0, 0, 0, 0, 0},   {2, 0, 0, 0, 0, 29, 0, 0},
    {2, 0, 0, 0, 0, 2, 0, 0},       {2, 7, 0, 0, 0, 0, 55, 0},   {2, 1, 0, 0x83, 0, 0, 0, 0},
    {2, 0, 0, 0, 0, kGreyWall, 0, 0}, {3, 0, 0, 0, 0, 0, 11, 0}, {3, 0, 0, 0x04, 0, 0, 0, 1},
    {3, 0, 0, 0, 0, 0, 0, 3},       {2, 0, 0, 0, 0, 0, 0, 0},    {2, 0, 3, 0, 0, 0, 0, 0},
};

uint32_t Next(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  return *seed >> 8;
}

class BenchDocument : public Document {
 public:
  explicit BenchDocument(World* world) { SetWorld(world); }
  ~BenchDocument() override { SetWorld(nullptr); }
};

struct Bench {
  Bench() : launcher(Options(), clock) {
    launcher.Send(kCmdQuery);
    launcher.pool().LoadOnce();
    HeapInit();
    VfsMount();
    gFileSystem = new FileSystem;
    StringPool::Create();
    world = new World;
    CreateResourceCaches(gFileSystem);
    gBitmapCache->SetKeepUnreferenced(true);
    gSpriteDefCache->SetKeepUnreferenced(true);
    world->Settings().graphicsQuality = 1;
    RegisterZoomState();
    level = NewLevel();
    surface = new VTPALMSURFACE(1, 320, 320);
    document = new BenchDocument(world);
    game = new Game(surface);
    document->AddApp(game);
    gCurrentApp = game;
    game->AddState("Walking", new GameState);
    zoom = static_cast<ZoomState*>(game->FindState("Zoom"));
    game->Start(0);
    // No region file: the cells and their tile sheets are put in after
    // the load, as it would have.
    Furnish();
    CollectLevelTileSheets(world, level);
    game->SwitchState("Walking", 0);
    game->BlackFader()->SetLevel(0);
  }
  host::LauncherOptions Options() {
    host::LauncherOptions o;
    o.arenaBytes = 64u << 20;
    o.heapRegions = {24u << 20};
    o.dataPath = VARNOLT_DATA_ZIP;
    return o;
  }
  MapLevel* NewLevel() {
    MapRegion* region = new MapRegion(world);
    region->SetName("Vale");
    world->Regions().Add(region);
    world->RegisterRecord(region, 0x7001);
    Map* map = new Map(region);
    region->maps.Add(map);
    world->RegisterRecord(map, 0x7002);
    MapLevel* l = new MapLevel(map);
    l->SetName("village");
    l->width = l->height = kSide;
    map->levels.Add(l);
    world->RegisterRecord(l, 0x7003);
    return l;
  }
  void Furnish() {
    level->AllocateCells();
    uint32_t seed = 11;
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) *level->CellAt(x, y) = kMix[Next(&seed) % std::size(kMix)];
    }
  }
  void PutHero(int32_t x, int32_t y) {
    world->GetHero()->PosX = x;
    world->GetHero()->PosY = y;
  }

  host::VirtualClock clock;
  host::Launcher launcher;
  World* world = nullptr;
  MapLevel* level = nullptr;
  VTPALMSURFACE* surface = nullptr;
  BenchDocument* document = nullptr;
  Game* game = nullptr;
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
