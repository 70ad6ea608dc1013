// One logic tick of 50 people and monsters (Creature::Update each, active,
// in every walk mode, some walking waypoints) on a 60 x 60 level whose map
// blocks are full of trees and walls: about a third of the cells hold a
// shape, as a wooded map does. The hero stands among them, so some chase,
// face or flee. Next to it, the floor: the very IsBlockedAt calls that
// ticks made (recorded through a linker wrap of IsBlockedAt), replayed
// over blocks that are built but empty, so that only the bodies and the
// ground are tested. The goal is a tick within 2 % of the 12 ms logic
// period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "host/launcher.h"
#include "playfield/collision.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/map_blocks.h"
#include "playfield/map_region.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "tests/playfield/square_level.h"

// The linker sends the module's calls of IsBlockedAt here (see
// bench/CMakeLists.txt); recording is off while ticks are timed.
struct BlockedCall {
  int32_t px, py;
  const Creature* mover;
  const MapLevel* level;
  int32_t isPerson;
};
static std::vector<BlockedCall>* gRecording = nullptr;

extern "C" int __real__Z11IsBlockedAtiiPK8CreaturePK8MapLeveli(int32_t, int32_t, const Creature*,
                                                                const MapLevel*, int32_t);
extern "C" int __wrap__Z11IsBlockedAtiiPK8CreaturePK8MapLeveli(int32_t px, int32_t py, const Creature* mover,
                                                                const MapLevel* level, int32_t isPerson) {
  if (gRecording != nullptr) gRecording->push_back(BlockedCall{px, py, mover, level, isPerson});
  return __real__Z11IsBlockedAtiiPK8CreaturePK8MapLeveli(px, py, mover, level, isPerson);
}

namespace {

constexpr int32_t kSide = 60;            // cells
constexpr int32_t kBlocks = kSide / 3;   // blocks a side
constexpr int kCreatures = 50;
constexpr int kRecordedTicks = 200;

uint32_t Next(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  return *seed >> 8;
}

struct Bench {
  Bench() : launcher(Options(), clock) {
    launcher.Send(kCmdQuery);
    HeapInit();
    CreateResourceCaches(nullptr);
    world = new World;
    level = NewSquareLevel(world, kSide);
    layer = new Layer();
    Furnish();
    world->PlaceHero(2, 30 * 32, 30 * 32, 30);
    AddCreatures();
    gMapBlocks = &full;
  }
  host::LauncherOptions Options() {
    host::LauncherOptions o;
    o.arenaBytes = 64u << 20;
    o.heapRegions = {16u << 20};
    return o;
  }

  // Every cell gets ground; a third get a tree (32 x 48, its foot on the
  // cell) or a wall (32 x 32) listed in their block's upper group, and
  // some blocks an animated object.
  void Furnish() {
    uint32_t seed = 7;
    for (int32_t r = 0; r < kBlocks; ++r) {
      for (int32_t c = 0; c < kBlocks; ++c) {
        full.upper[r][c] = new SpriteRefList;
        full.animated[r][c] = new SpriteRefList;
        empty.upper[r][c] = new SpriteRefList;
        empty.animated[r][c] = new SpriteRefList;
      }
    }
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        LevelCell* cell = level->CellAt(x, y);
        cell->background = 2;
        cell->tile = uint8_t(1 + x % 7);
        const uint32_t r = Next(&seed);
        occupied[y][x] = r % 3 == 0 && (x < 27 || x > 33 || y < 27 || y > 33);
        if (!occupied[y][x]) continue;
        const bool tree = r % 2 == 0;
        if (!tree) cell->walls = 1 + r % 100;
        AddShape(x * 32, y * 32 - (tree ? 16 : 0), 32, tree ? 48 : 32, full.upper[y / 3][x / 3]);
        if (r % 17 == 0) AddShape(x * 32 + 8, y * 32 + 8, 16, 16, full.animated[y / 3][x / 3]);
      }
    }
  }
  void AddShape(int32_t x, int32_t y, int32_t w, int32_t h, SpriteRefList* group) {
    Sprite* s = new Sprite();
    layer->AddSprite(s, x, y, y + 1002, 0, SpriteRefList::kHitBox, 0);
    s->w = w;
    s->h = h;
    group->Add(s, 0, 0, 0, 0);
  }

  // Mixed walk modes around the hero, on free cells; every fifth walks
  // a waypoint across the level.
  void AddCreatures() {
    NpcRecord* person = new NpcRecord;
    world->Npcs().Add(person);
    world->RegisterRecord(person, 0x500);
    MonsterRecord* beast = new MonsterRecord;
    world->Monsters().Add(beast);
    world->RegisterRecord(beast, 0x600);
    uint32_t seed = 11;
    for (int i = 0; i < kCreatures;) {
      const int32_t x = 10 + int32_t(Next(&seed) % 40), y = 10 + int32_t(Next(&seed) % 40);
      if (occupied[y][x]) continue;
      const SpawnPoint at = {x * 32, y * 32, x * 32, y * 32};
      Creature* c = i % 2 == 0 ? static_cast<Creature*>(SpawnCreature(world, person, level, at, layer))
                               : static_cast<Creature*>(SpawnCreature(world, beast, level, at, layer));
      c->walkMode = i % 11;
      if (i % 2 == 1) c->aggressive = i % 4 == 1;  // half the monsters chase
      if (i % 5 == 0) c->waypoints.Add(uint32_t(59 - x) | uint32_t(59 - y) << 16);
      creatures.push_back(c);
      ++i;
    }
  }

  void Tick() {
    for (Creature* c : creatures) {
      c->active = 1;
      c->Update();
    }
  }

  host::VirtualClock clock;
  host::Launcher launcher;
  World* world = nullptr;
  MapLevel* level = nullptr;
  Layer* layer = nullptr;
  MapBlocks full, empty;
  bool occupied[kSide][kSide] = {};
  std::vector<Creature*> creatures;
};

Bench& TheBench() {
  static Bench* bench = new Bench;
  return *bench;
}

// Also reports the slowest tick: a wanderer may try up to 500 targets.
void BM_CreaturesTick(benchmark::State& state) {
  Bench& b = TheBench();
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    b.Tick();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    if (took.count() > worst) worst = took.count();
  }
  state.counters["worst_tick_us"] = worst;
  state.SetItemsProcessed(int64_t(state.iterations()) * kCreatures);
}

// The calls of kRecordedTicks ticks, one tick's calls per iteration.
void Replay(benchmark::State& state, const MapBlocks* blocks) {
  Bench& b = TheBench();
  std::vector<std::vector<BlockedCall>> ticks(kRecordedTicks);
  size_t total = 0, most = 0;
  for (std::vector<BlockedCall>& calls : ticks) {
    gRecording = &calls;
    b.Tick();
    total += calls.size();
    most = calls.size() > most ? calls.size() : most;
  }
  gRecording = nullptr;
  gMapBlocks = blocks;
  size_t t = 0;
  for (auto _ : state) {
    int blocked = 0;
    for (const BlockedCall& c : ticks[t]) blocked += IsBlockedAt(c.px, c.py, c.mover, c.level, c.isPerson);
    benchmark::DoNotOptimize(blocked);
    t = (t + 1) % ticks.size();
  }
  gMapBlocks = &b.full;
  state.counters["calls_per_tick"] = double(total) / kRecordedTicks;
  state.counters["most_calls_in_a_tick"] = double(most);
}

void BM_SameCollisionTestsOnEmptyBlocks(benchmark::State& state) { Replay(state, &TheBench().empty); }
void BM_SameCollisionTestsOnFullBlocks(benchmark::State& state) { Replay(state, &TheBench().full); }

BENCHMARK(BM_CreaturesTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameCollisionTestsOnEmptyBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameCollisionTestsOnFullBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
