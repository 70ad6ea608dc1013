// MapRegion::LoadCells of a region of four 150 x 150 levels (the largest
// levels there are) of mixed cells: ground everywhere, walls, objects,
// trees, shades and decorations here and there, as drawn maps mix them;
// about 4.3 bytes a cell packed, 385 KB in all. Next to it, the floor: FileSystem::LoadFile
// of the same region file, the file's bytes with no record reading, no
// decoding and no cell grids. Both from data.zip, once with the member
// stored and once deflated (the data builder deflates every region file).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "host/launcher.h"
#include "playfield/map_region.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"
#include "tools/story/map_writer.h"

namespace {

constexpr int32_t kSide = 150;
constexpr int kLevels = 4;
constexpr uint32_t kStoredUid = 0x2A;
constexpr uint32_t kDeflatedUid = 0x2B;

LevelCell MixedCell(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  const uint32_t r = *seed >> 8;
  LevelCell c = {};
  c.background = uint8_t(1 + r % 2);
  c.tile = uint8_t(1 + (r >> 3) % 40);
  if (r % 7 == 0) c.walls = (r % 14 == 0) ? 0x81000040u : 1 + (r >> 5) % 120;
  if (r % 9 == 0) c.object = uint16_t(1 + (r >> 4) % 600);
  if (r % 31 == 0) c.animatedObject = uint8_t(1 + (r >> 6) % 12);
  if (r % 5 == 0) c.shade = uint8_t(1 + (r >> 7) % 40);
  if (r % 11 == 0) c.trees = uint8_t(0x41 + (r >> 9) % 8);
  if (r % 6 == 0) c.decoration = uint8_t(1 + (r >> 2) % 30);
  return c;
}

std::string RegionFile(uint32_t uid) {
  story::MapRegion region;
  region.uid = uid;
  region.maps.resize(1);
  uint32_t seed = uid;
  for (int l = 0; l < kLevels; ++l) {
    story::MapLevel level;
    level.width = level.height = kSide;
    level.name = "level " + std::to_string(l);
    for (int i = 0; i < kSide * kSide; ++i) level.cells.push_back(MixedCell(&seed));
    region.maps[0].levels.push_back(level);
  }
  story::FileBytes file;
  story::WriteRegionCells(file.Write(), region);
  return file.String();
}

MapRegion* AddRegion(World* world, uint32_t uid) {
  MapRegion* region = new MapRegion(world);
  world->Regions().Add(region);
  world->RegisterRecord(region, uid);
  Map* map = new Map(region);
  region->maps.Add(map);
  for (int l = 0; l < kLevels; ++l) {
    MapLevel* level = new MapLevel(map);
    level->width = level->height = kSide;
    map->levels.Add(level);
  }
  return region;
}

// The launcher over data.zip with both region files, the file system, the
// string pool and a world holding both regions; made once.
struct Bench {
  Bench() : launcher(Options(), clock) {
    launcher.Send(kCmdQuery);
    HeapInit();
    VfsMount();
    gFileSystem = new FileSystem;
    StringPool::Create();
    world = new World;
    world->SetStoryFolder("Story");
    stored = AddRegion(world, kStoredUid);
    deflated = AddRegion(world, kDeflatedUid);
  }
  host::LauncherOptions Options() {
    const std::string a = RegionFile(kStoredUid), b = RegionFile(kDeflatedUid);
    bytes = a.size();
    host::LauncherOptions o;
    o.arenaBytes = 96u << 20;
    o.heapRegions = {48u << 20};
    o.dataPath = dir.Write("data.zip", testzip::ZipBuilder()
                                           .Stored(story::RegionPath("Story", kStoredUid), a)
                                           .Deflated(story::RegionPath("Story", kDeflatedUid), b)
                                           .Build());
    return o;
  }

  TempDir dir;
  size_t bytes = 0;
  host::VirtualClock clock;
  host::Launcher launcher;
  World* world = nullptr;
  MapRegion* stored = nullptr;
  MapRegion* deflated = nullptr;
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

void LoadCells(benchmark::State& state, MapRegion* region) {
  for (auto _ : state) {
    region->LoadCells();
    benchmark::DoNotOptimize(region->maps.At(0)->levels.At(kLevels - 1)->cells);
    state.PauseTiming();
    if (region->maps.At(0)->levels.At(kLevels - 1)->cells == nullptr) state.SkipWithError("no cells");
    region->FreeCells();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TheBench().bytes));
}

void LoadFile(benchmark::State& state, uint32_t uid) {
  const std::string path = story::RegionPath("Story", uid);
  for (auto _ : state) {
    void* buffer = nullptr;
    uint32_t size = 0;
    if (gFileSystem->LoadFile(path.c_str(), &buffer, &size) != 0) state.SkipWithError("no file");
    benchmark::DoNotOptimize(buffer);
    MemFree(buffer);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TheBench().bytes));
}

void BM_RegionLoadCellsStored(benchmark::State& state) { LoadCells(state, TheBench().stored); }
void BM_FileSystemLoadFileStored(benchmark::State& state) { TheBench(); LoadFile(state, kStoredUid); }
void BM_RegionLoadCellsDeflated(benchmark::State& state) { LoadCells(state, TheBench().deflated); }
void BM_FileSystemLoadFileDeflated(benchmark::State& state) { TheBench(); LoadFile(state, kDeflatedUid); }
BENCHMARK(BM_RegionLoadCellsStored)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileSystemLoadFileStored)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegionLoadCellsDeflated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileSystemLoadFileDeflated)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
