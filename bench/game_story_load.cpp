// World::LoadStory of a generated package of about 1 MB (500 people with
// topics, 300 monsters, 1000 items, 2000 flags), everything in the package,
// from a deflated member of data.zip; next to it, the floor: reading the
// same member through FileSystem::Read alone (opening and inflating it, no
// records). Also the cost a level load adds per person in a split story:
// World::LoadNpc of the last of the 100 records of one bucket file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "host/launcher.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"
#include "tools/story/story_generator.h"

namespace {

// The sizes the game's stories come to: a package of about a megabyte.
story::StorySize PackageSize() {
  story::StorySize size;
  size.npcs = 500;
  size.topicsPerNpc = 3;
  size.answerChars = 400;
  size.monsters = 300;
  size.items = 1000;
  size.flags = 2000;
  size.levels = 40;
  size.triggersPerLevel = 5;
  size.quests = 50;
  return size;
}

// 100 people, all in bucket 00 (UIDs that are multiples of 15).
story::Story BucketStory() {
  story::StorySize size;
  size.npcs = 100;
  size.answerChars = 200;
  story::Story s = story::GenerateStory(size);
  for (size_t i = 0; i < s.npcs.size(); ++i) s.npcs[i].uid = uint32_t(15 * (i + 1));
  return s;
}
constexpr uint32_t kLastPerson = 15 * 100;

// The heap as start-up leaves it before the story is read: fresh, with the
// file system and the string pool made. Each load starts from there (a
// heap left fragmented by deleting a world of 20,000 blocks is not where
// the game ever reads its story).
void FreshHeap() {
  HeapInit();
  VfsMount();
  gFileSystem = new FileSystem;
  StringPool::Create();
}

struct Bench {
  Bench() : launcher(Options(), clock) { launcher.Send(kCmdQuery); }

  // A fresh heap with the split story loaded.
  void LoadSplit() {
    FreshHeap();
    split = new World;
    if (split->LoadStory("Split") != 1) error = "the split story does not load";
  }
  host::LauncherOptions Options() {
    std::vector<story::StoryFile> plain, buckets;
    story::WriteStory(story::GenerateStory(PackageSize()), story::StoryLayout::Package(), "Story", &plain);
    story::WriteStory(BucketStory(), {true, true, true, false}, "Split", &buckets);
    packageBytes = plain[0].bytes.size();
    testzip::ZipBuilder zip;
    for (const story::StoryFile& f : plain) zip.Deflated(f.path, f.bytes);
    for (const story::StoryFile& f : buckets) zip.Deflated(f.path, f.bytes);
    host::LauncherOptions o;
    o.arenaBytes = 160u << 20;
    o.heapRegions = {96u << 20};
    o.dataPath = dir.Write("data.zip", zip.Build());
    return o;
  }

  TempDir dir;
  size_t packageBytes = 0;
  host::VirtualClock clock;
  host::Launcher launcher;
  World* split = nullptr;
  std::string error;
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

void BM_StoryLoad(benchmark::State& state) {
  Bench& bench = TheBench();
  for (auto _ : state) {
    state.PauseTiming();
    FreshHeap();
    state.ResumeTiming();
    World* world = new World;
    if (world->LoadStory("Story") != 1) state.SkipWithError("the package does not load");
    benchmark::DoNotOptimize(world->Index().Count());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bench.packageBytes));
}

void BM_FileSystemReadStory(benchmark::State& state) {
  Bench& bench = TheBench();
  static uint8_t buffer[2048];  // the record reader's buffer size
  for (auto _ : state) {
    state.PauseTiming();
    FreshHeap();
    state.ResumeTiming();
    FileHandle* handle = gFileSystem->Open("Story\\story.rpg");
    if (handle == nullptr) state.SkipWithError("no package");
    uint32_t total = 0;
    while (uint32_t n = gFileSystem->Read(handle, buffer, sizeof buffer)) total += n;
    gFileSystem->Close(handle);
    if (total != bench.packageBytes) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bench.packageBytes));
}

void BM_LoadNpcLastOfHundred(benchmark::State& state) {
  Bench& bench = TheBench();
  bench.LoadSplit();
  if (!bench.error.empty()) state.SkipWithError(bench.error.c_str());
  for (auto _ : state) {
    if (bench.split->LoadNpc(kLastPerson) == nullptr) state.SkipWithError("not found");
    state.PauseTiming();
    bench.split->ClearLiveNpcs();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_StoryLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileSystemReadStory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNpcLastOfHundred)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
