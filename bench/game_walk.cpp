// The walking state's logic phase on the demo world's Hills: the game's
// tick and the walking state's tick (queued actions, the people and
// monsters walking, the hero's move, the cell report and the encounter
// count), with the hero walking to and fro along a row, the level's slime
// and eight people of the village spawned there wandering. Next to it, the
// floor: one whole-frame render of that view (every layer drawn and
// presented).
//
// Goal: the logic phase within a quarter of the whole-frame render.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/story_game.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/npc_record.h"
#include "game/world.h"
#include "gfx/render_frame.h"
#include "gfx/screen_tint.h"
#include "gfx/view.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/npc.h"
#include "playfield/walking_state.h"

namespace {

constexpr uint32_t kHills = 0x1202;
constexpr int32_t kRow = 8 * 32;               // the hero's row
constexpr int32_t kWest = 3 * 32, kEast = 9 * 32;  // turning points, west of the river
constexpr uint32_t kLeftKey = 1, kRightKey = 2;

struct Bench : benchdemo::StoryGame {
  Bench() {
    for (int i = 0; i < 300; ++i) Logic();  // the village's people are placed
    std::vector<NpcRecord*> people;
    MapLevel* village = world->CurrentLevel();
    for (int i = 0; i < village->people.Count(); ++i) people.push_back(village->people.At(i)->record);
    game->GoToLevel(kHills, kWest, kRow, 20);
    Populate(people);
    game->BlackFader()->SetLevel(0);
    for (int i = 0; i < 300; ++i) Logic();  // the Hills' slime is placed
  }
  // The village's people wander on the Hills, two cells apart.
  void Populate(const std::vector<NpcRecord*>& people) {
    MapLevel* hills = world->CurrentLevel();
    for (size_t i = 0; i < people.size(); ++i) {
      const int32_t x = int32_t(2 + 2 * (i % 4)) * 32, y = int32_t(10 + 2 * (i / 4)) * 32;
      Npc* person = SpawnCreature(world, people[i], hills, SpawnPoint{x, y, x, y}, game->ObjectLayer());
      person->walkMode = kWalkWander;
    }
  }
  // One logic tick, the hero turning at the row's ends; no fights.
  void Logic() {
    Hero* hero = world->GetHero();
    if (hero->PosX <= kWest) keys = kRightKey;
    if (hero->PosX >= kEast) keys = kLeftKey;
    game->SetHeldKeys(keys);
    walking->encounterCountdown = 1000;
    game->UpdateCamera();
    game->Tick();
    walking->Tick();
    game->FrameTick();  // fades and play time
  }

  uint32_t keys = kRightKey;
};

Bench& TheBench() {
  static Bench* bench = new Bench;
  return *bench;
}

// The camera's update is part of the frame, not of the logic phase: it is
// timed with the render's floor in game_blocks.
void BM_WalkLogicTick(benchmark::State& state) {
  Bench& b = TheBench();
  for (auto _ : state) {
    b.game->Tick();
    b.walking->Tick();
    state.PauseTiming();
    b.Logic();  // keeps the walk going and the blocks current, untimed
    state.ResumeTiming();
  }
  int active = 0;
  for (int i = 0; i < b.world->CurrentLevel()->people.Count(); ++i) active += b.world->CurrentLevel()->people.At(i)->active;
  state.counters["active_people"] = active;
  state.counters["hero_x"] = b.world->GetHero()->PosX;
  state.counters["figures"] = double(b.world->CurrentLevel()->people.Count() + b.world->CurrentLevel()->monsters.Count());
}

void BM_WholeFrameRender(benchmark::State& state) {
  Bench& b = TheBench();
  for (auto _ : state) {
    b.game->GetView()->InvalidateAll();
    RenderWholeFrame();
  }
}

BENCHMARK(BM_WalkLogicTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrameRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
