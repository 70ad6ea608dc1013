// The text data parser on the two loads that reach frame time: an effect
// file parsed when a combat cue starts (about 50 KB: a path of repeated
// "Place" lines plus the particle keys, the largest shape the game uses),
// and GetInt over a file of many sections (the text effect definitions are
// read this way while texts animate). BM_IniReadLines is the floor: the
// line splitting alone over the same effect file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "host/bound_module.h"

namespace {

constexpr int kPlaceLines = 2900;    // with the keys below: about 50 KB
constexpr int kSections = 600;       // texteffects.ini has tens; this is ten times more
constexpr int kKeysPerSection = 20;
constexpr uint32_t kHeapBytes = 32u << 20;

IniSymbolEntry gTypes[] = {
    {"PARTICLESYS", 0, kIniHashUnset}, {"DRAGONFLY", 3, kIniHashUnset},
    {"GREY", 0, kIniHashUnset},        {"RED", 1, kIniHashUnset},
    {"GREEN", 2, kIniHashUnset},       {"BLUE", 3, kIniHashUnset},
    {nullptr, 0, 0},
};

std::string EffectFile() {
  std::string s = "; generated dragonfly path\n[fireball]\nType = DRAGONFLY\n";
  s += "Sprite = \"fx/sparks\"\nNsteps = 2600\nChgAlpha = 1\nS = 10\nTTL = 30\n";
  s += "SpawnCount = 1\nP1 = 10\nP2 = 20\nP3 = 10\nSpeed = _1.25\nColor = RED | BLUE\n";
  char line[64];
  for (int i = 0; i < kPlaceLines; ++i) {
    snprintf(line, sizeof line, "Place = %d, %d\r\n", (i * 37) % 320 - 160, (i * 91) % 240);
    s += line;
  }
  return s;
}

std::string ManySections() {
  std::string s;
  char line[64];
  for (int i = 0; i < kSections; ++i) {
    snprintf(line, sizeof line, "[effect%d]\n", i);
    s += line;
    for (int k = 0; k < kKeysPerSection; ++k) {
      snprintf(line, sizeof line, "KEY_%02d = %d, #F81F, \"v\"\n", k, i * 100 + k);
      s += line;
    }
  }
  return s;
}

void BM_IniReadLines(benchmark::State& state) {
  host::BoundModule setup(kHeapBytes);
  const std::string text = EffectFile();
  char* line = static_cast<char*>(MemAlloc(IniFile::kLineBufferSize));
  for (auto _ : state) {
    const char* cursor = text.c_str();
    int lines = 0;
    while (IniFile::ReadLine(line, IniFile::kLineBufferSize, &cursor)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  MemFree(line);
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_IniReadLines);

void BM_IniParseEffectFile(benchmark::State& state) {
  host::BoundModule setup(kHeapBytes);
  const std::string text = EffectFile();
  for (auto _ : state) {
    IniFile ini;
    ini.SetSymbolTable(gTypes);
    ini.Parse(text.c_str());
    benchmark::DoNotOptimize(ini.GetInt(0, "Place", "fireball", kPlaceLines - 1, 1));
  }
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_IniParseEffectFile)->Unit(benchmark::kMicrosecond);

void BM_IniParseManySections(benchmark::State& state) {
  host::BoundModule setup(kHeapBytes);
  const std::string text = ManySections();
  for (auto _ : state) {
    IniFile ini;
    ini.Parse(text.c_str());
    benchmark::DoNotOptimize(ini.GroupCount());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_IniParseManySections)->Unit(benchmark::kMicrosecond);

// Lookups spread over every section and key, names built beforehand.
void BM_IniGetIntManySections(benchmark::State& state) {
  host::BoundModule setup(kHeapBytes);
  IniFile ini;
  ini.Parse(ManySections().c_str());
  std::string sections[64], keys[kKeysPerSection];
  for (int i = 0; i < 64; ++i) sections[i] = "EFFECT" + std::to_string((i * 97) % kSections);
  for (int k = 0; k < kKeysPerSection; ++k) {
    char name[16];
    snprintf(name, sizeof name, "key_%02d", k);
    keys[k] = name;
  }
  int64_t sum = 0;
  int n = 0;
  for (auto _ : state) {
    const std::string& s = sections[n & 63];
    const std::string& k = keys[n % kKeysPerSection];
    sum += ini.GetInt(-1, k.c_str(), s.c_str());
    ++n;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IniGetIntManySections);

}  // namespace

BENCHMARK_MAIN();
