// The game's map block cache while the camera pans: a 150 x 150-cell level
// of the demo archive's tile sheets (the demo village's cell mix, repeated)
// under a 320 x 320 view, the hero walking 2 pixels a frame along the
// diagonal. Per frame the game's pre-draw hook (Game::UpdateCamera: the
// camera, the window test, freeing what left the keep radii and building
// at most one piece per quick call) is timed: its mean and its worst frame.
// Next to it: a jump (every block of the window built at once, as after a
// level load), an update whose window did not change, and the floor, one
// whole-frame render of the same view (RenderWholeFrame: every layer drawn
// and presented).
//
// Goals: the worst streaming frame within one whole-frame render; an
// unchanged window within 1 % of it.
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
#include "gfx/render_frame.h"
#include "gfx/resource_caches.h"
#include "gfx/screen_tint.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "gfx/vt_palm_surface.h"
#include "host/launcher.h"
#include "playfield/hero.h"
#include "playfield/level_tile_sheets.h"
#include "playfield/map_region.h"

namespace {

constexpr int32_t kSide = 150;    // cells: the largest level
constexpr int32_t kStep = 2;      // pixels a frame, each axis
constexpr int32_t kStart = 200;   // the pan's first and last hero points
constexpr int32_t kEnd = kSide * 32 - 200;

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
    level = NewLevel();
    surface = new VTPALMSURFACE(1, 320, 320);
    document = new BenchDocument(world);
    game = new Game(surface);
    document->AddApp(game);
    gCurrentApp = game;
    game->AddState("Walking", new GameState);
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
};

Bench& TheBench() {
  static Bench* bench = new Bench;
  return *bench;
}

double Micros(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

// One pan from a jump at its start; each frame's time into `frames` when given.
void Pan(Bench& b, std::vector<double>* frames) {
  b.PutHero(kStart, kStart);
  b.game->ResetMapBlocks(0);
  b.game->UpdateCamera();
  for (int32_t p = kStart + kStep; p <= kEnd; p += kStep) {
    b.PutHero(p, p);
    const auto start = std::chrono::steady_clock::now();
    b.game->UpdateCamera();
    if (frames != nullptr) frames->push_back(Micros(start));
  }
}

// One whole pan per iteration, after one untimed pan (the first uses of
// each sheet's definitions); every frame timed. The argument is the
// graphics quality: 1 gives the ground blocks their light noise.
void BM_BlocksPanFrame(benchmark::State& state) {
  Bench& b = TheBench();
  b.world->Settings().graphicsQuality = int32_t(state.range(0));
  Pan(b, nullptr);
  std::vector<double> frames;
  for (auto _ : state) Pan(b, &frames);
  double total = 0, worst = 0;
  for (double f : frames) {
    total += f;
    worst = f > worst ? f : worst;
  }
  std::sort(frames.begin(), frames.end());
  state.counters["mean_frame_us"] = total / double(frames.size());
  state.counters["p99_frame_us"] = frames[frames.size() * 99 / 100];
  state.counters["worst_frame_us"] = worst;
  state.counters["frames"] = double(frames.size());
  b.world->Settings().graphicsQuality = 1;
}

// Every block of the window at once, as the first update after a load.
void BM_BlocksJump(benchmark::State& state) {
  Bench& b = TheBench();
  b.PutHero(2400, 2400);
  for (auto _ : state) {
    b.game->ResetMapBlocks(0);
    b.game->UpdateCamera();
  }
  state.counters["blocks"] = b.game->Blocks().GroundCount();
}

// The hero stands still: the window test alone.
void BM_BlocksUnchangedWindow(benchmark::State& state) {
  Bench& b = TheBench();
  b.PutHero(2400, 2400);
  b.game->ResetMapBlocks(0);
  for (int i = 0; i < 100; ++i) b.game->UpdateCamera();
  for (auto _ : state) b.game->UpdateCamera();
}

// The floor: the same view drawn and presented whole.
void BM_WholeFrameRender(benchmark::State& state) {
  Bench& b = TheBench();
  b.PutHero(2400, 2400);
  b.game->ResetMapBlocks(0);
  for (int i = 0; i < 100; ++i) b.game->UpdateCamera();
  for (auto _ : state) {
    b.game->GetView()->InvalidateAll();
    RenderWholeFrame();
  }
}

BENCHMARK(BM_BlocksPanFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlocksJump)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlocksUnchangedWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrameRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
