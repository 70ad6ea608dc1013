// What the map overview's benchmarks share: the build tick of "Zoom" timed
// alone (phase 0 and the way back to the walk untimed), with the build's
// peak heap above its start sampled at every block; and the floor, every
// block of the level made and deleted by the map's builders alone at
// graphics quality 0.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/heap.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/ground_block.h"
#include "playfield/map_level.h"
#include "playfield/upper_sprites.h"
#include "screens/zoom_state.h"

namespace benchoverview {

constexpr int32_t kBlockCells = 3;
constexpr int kThoughtTicks = 28;  // phase 0, untimed

// The heap in use at each block the overview asks for, its largest value.
inline uint32_t gPeak = 0;
inline Sprite* PeakGround(World* w, const MapLevel* l, int32_t cx, int32_t cy) {
  gPeak = std::max(gPeak, HeapAllocated());
  return BuildGroundBlock(w, l, cx, cy);
}

// Into the overview and through its thinking phase, untimed.
inline void EnterZoom(Game* game, ZoomState* zoom) {
  game->SwitchState("Zoom", 0);
  for (int i = 0; i < kThoughtTicks; ++i) zoom->Tick();
}

// The build tick per iteration; counter "peak_heap_kb".
inline void TimeBuild(benchmark::State& state, Game* game, ZoomState* zoom) {
  zoom->SetBuilders({PeakGround, BuildUpperSprites, BuildAnimObjectSprites});
  uint32_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EnterZoom(game, zoom);
    const uint32_t before = HeapAllocated();
    gPeak = before;
    state.ResumeTiming();
    zoom->Tick();
    state.PauseTiming();
    peak = std::max(peak, gPeak - before);
    game->SwitchState("Walking", 0);
    state.ResumeTiming();
  }
  state.counters["peak_heap_kb"] = double(peak) / 1024.0;
}

// The floor: every block of the level made and deleted by the builders.
inline void BuildEveryBlock(World* world, const MapLevel* level, Layer* objects) {
  const int32_t quality = world->Settings().graphicsQuality;
  world->Settings().graphicsQuality = 0;
  for (int32_t cy = 0; cy < level->height; cy += kBlockCells) {
    for (int32_t cx = 0; cx < level->width; cx += kBlockCells) {
      delete BuildGroundBlock(world, level, cx, cy);
      objects->DeleteSpriteList(BuildUpperSprites(world, level, objects, cx, cy));
      objects->DeleteSpriteList(BuildAnimObjectSprites(world, level, objects, cx, cy, 0));
    }
  }
  world->Settings().graphicsQuality = quality;
}

inline int32_t Blocks(const MapLevel* level) {
  return ((level->width + kBlockCells - 1) / kBlockCells) * ((level->height + kBlockCells - 1) / kBlockCells);
}

}  // namespace benchoverview
