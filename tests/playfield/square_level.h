// A side x side level with empty cells for benchmarks that have no test
// fixture: region 1, map and level 2 of its own in the World, which owns
// all three.
#pragma once

#include <cstdint>

#include "game/world.h"
#include "playfield/map_region.h"

inline MapLevel* NewSquareLevel(World* world, int32_t side) {
  MapRegion* region = new MapRegion(world);
  world->Regions().Add(region);
  world->RegisterRecord(region, 1);
  Map* map = new Map(region);
  region->maps.Add(map);
  MapLevel* level = new MapLevel(map);
  level->width = level->height = side;
  map->levels.Add(level);
  world->RegisterRecord(level, 2);
  level->AllocateCells();
  return level;
}
