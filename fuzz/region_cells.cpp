// Reads arbitrary bytes as the region file of a small fixed story through
// MapRegion::LoadCells: whatever the counts, lengths and flag bytes say,
// every read stays inside the file, each level ends with whole cells of its
// own sides or none, every cell operation answers inside the grid, the
// edit log replays without growing, and freeing the cells gives back all
// that loading took. Seeds: fuzz/corpus/fuzz_region_cells/, written by
// tools/story's varnolt_region_seeds for this story.
#include <cstddef>
#include <cstdint>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/vfs.h"
#include "engine/vfs_abi.h"
#include "fuzz/pool_file.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "host/bound_module.h"
#include "playfield/map_region.h"

namespace {

// Region 0x2A: map 0 with levels of 6 x 4 and 1 x 1 cells, map 1 with a
// level of no valid sides (0 x 3) and one of 10 x 10. The seed writer
// (tools/story/make_region_seeds.cpp) writes files of this shape.
constexpr uint32_t kRegionUid = 0x2A;
struct LevelShape {
  int map;
  uint32_t uid;
  int32_t width, height;
};
constexpr LevelShape kLevels[] = {{0, 0x101, 6, 4}, {0, 0x102, 1, 1}, {1, 0x201, 0, 3}, {1, 0x202, 10, 10}};
constexpr const char* kPath = "Story/0000002A.rgn";

volatile uint32_t gSink;

MapRegion* BuildStory(World* world) {
  world->SetStoryFolder("Story");
  MapRegion* region = new MapRegion(world);
  world->Regions().Add(region);
  world->RegisterRecord(region, kRegionUid);
  for (int m = 0; m < 2; ++m) region->maps.Add(new Map(region));
  for (const LevelShape& shape : kLevels) {
    MapLevel* level = new MapLevel(region->maps.At(shape.map));
    level->width = shape.width;
    level->height = shape.height;
    level->SetName("level");
    region->maps.At(shape.map)->levels.Add(level);
    world->RegisterRecord(level, shape.uid);
  }
  // Logged before any cells exist, as a loaded save would leave them.
  MapLevel* first = region->maps.At(0)->levels.At(0);
  first->SetCell(1, 1, kLayerWalls, 0x82000041u, 1);
  first->SetCell(5, 3, kLayerObject, 0x2A5, 1);
  first->SetCell(0, 0, 9, 7, 1);
  region->maps.At(1)->levels.At(1)->SetCell(9, 9, kLayerAnimatedObject, 3, 1);
  return region;
}

// Every cell question a drawing or walking pass could ask, one cell beyond
// the sides all round.
uint32_t Touch(const MapLevel& level) {
  uint32_t sum = 0;
  for (int32_t y = -1; y <= level.height && y <= MapLevel::kMaxSide; ++y) {
    for (int32_t x = -1; x <= level.width && x <= MapLevel::kMaxSide; ++x) {
      if (const LevelCell* cell = level.CellAt(x, y)) sum += cell->walls + cell->object + cell->decoration;
      sum += uint32_t(level.GetSwitchState(x, y, 0) + level.GetSwitchState(x, y, 1) + level.ArrivalSide(x, y));
    }
  }
  return sum;
}

void ResetNames(MapRegion* region) {
  for (int m = 0; m < region->maps.Count(); ++m) {
    const PtrArray<MapLevel>& levels = region->maps.At(m)->levels;
    for (int l = 0; l < levels.Count(); ++l) levels.At(l)->SetName("level");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(16u << 20);
  static MapRegion* region = [] {
    VfsMount();
    gFileSystem = new FileSystem;
    StringPool::Create();
    return BuildStory(new World);
  }();
  WriteFuzzPoolFile(kPath, data, size);
  const uint32_t before = HeapAllocated();
  const int edits = region->maps.At(0)->levels.At(0)->edits.Count();
  region->LoadCells();
  uint32_t sum = 0;
  for (int m = 0; m < region->maps.Count(); ++m) {
    const PtrArray<MapLevel>& levels = region->maps.At(m)->levels;
    for (int l = 0; l < levels.Count(); ++l) {
      const MapLevel& level = *levels.At(l);
      if (level.cells != nullptr && (!level.HasValidSides() || level.CellAt(level.width - 1, level.height - 1) == nullptr)) {
        __builtin_trap();
      }
      sum += Touch(level);
    }
  }
  region->FreeCells();
  ResetNames(region);
  if (region->maps.At(0)->levels.At(0)->edits.Count() != edits) __builtin_trap();
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  gSink = sum;
  return 0;
}
