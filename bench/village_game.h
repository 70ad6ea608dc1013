// What the map benchmarks share: a Game over the demo archive's tile
// sheets (build/data.zip) on a 150 x 150-cell level of the demo village's
// cell mix, repeated in a fixed pseudo-random order, under a 320 x 320
// view, walking (a plain state) with the black fader off. Made once per
// program; the launcher's arena holds it all.
#pragma once

#include <cstdint>
#include <iterator>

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
#include "gfx/resource_caches.h"
#include "gfx/screen_tint.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/vt_palm_surface.h"
#include "host/launcher.h"
#include "playfield/hero.h"
#include "playfield/level_tile_sheets.h"
#include "playfield/map_region.h"

namespace benchvillage {

constexpr int32_t kSide = 150;  // cells: the largest level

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

struct VillageGame {
  // beforeGame, when given, runs just before the Game is made (a state
  // class to register).
  explicit VillageGame(void (*beforeGame)() = nullptr) : launcher(Options(), clock) {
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
    if (beforeGame != nullptr) beforeGame();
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

}  // namespace benchvillage
