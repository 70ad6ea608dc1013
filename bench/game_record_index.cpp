// The World's id index with 10000 registered records (about the size of a
// large story: items, levels, flags, quests, people and monsters together),
// asked for random registered ids (hits) and random absent ids (misses).
// Next to it: std::unordered_map of the same ids (the peer) and the plain
// front-to-back search over a list of {id, record} entries (the literal
// rule the hashed index replaces). Ids are random 32-bit values, as story
// UIDs are; each iteration answers 4096 lookups from a fixed list. The
// typed case asks for levels by level ids (what World::GetLevel does): it
// also reads each record's kind.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/record.h"
#include "game/record_index.h"
#include "host/bound_module.h"

namespace {

constexpr int kRecords = 10000;
constexpr int kQueries = 4096;

struct BenchRecord final : Record {
  explicit BenchRecord(RecordKind kind) : Record(kind) {}
};

struct Entry {
  uint32_t id;
  Record* record;
};

struct Fixture {
  std::vector<uint32_t> ids;
  std::vector<uint32_t> hits, misses;
  std::vector<uint32_t> levelHits;  // ids of levels, asked as levels
  std::vector<Entry> list;
  std::unordered_map<uint32_t, Record*> map;
  RecordIndex* index = nullptr;
};

const RecordKind kKinds[] = {RecordKind::kItem, RecordKind::kMapLevel, RecordKind::kFlag,
                             RecordKind::kQuest, RecordKind::kNpc};

Fixture& Data() {
  static host::BoundModule module(32u << 20);
  static Fixture f = [] {
    Fixture f;
    std::mt19937 rng(2024);
    std::unordered_set<uint32_t> seen;
    while (int(f.ids.size()) < kRecords) {
      const uint32_t id = rng();
      if (seen.insert(id).second) f.ids.push_back(id);
    }
    f.index = new RecordIndex;
    for (int i = 0; i < kRecords; ++i) {
      Record* record = new BenchRecord(kKinds[i % 5]);
      f.index->Add(f.ids[size_t(i)], record);
      f.list.push_back({f.ids[size_t(i)], record});
      f.map.emplace(f.ids[size_t(i)], record);
    }
    for (int i = 0; i < kQueries; ++i) {
      f.hits.push_back(f.ids[rng() % kRecords]);
      f.levelHits.push_back(f.ids[(rng() % (kRecords / 5)) * 5 + 1]);
      uint32_t miss = rng();
      while (seen.count(miss)) miss = rng();
      f.misses.push_back(miss);
    }
    return f;
  }();
  return f;
}

template <class Find>
void Run(benchmark::State& state, const std::vector<uint32_t>& queries, Find find) {
  for (auto _ : state) {
    uintptr_t sum = 0;
    for (uint32_t id : queries) sum += reinterpret_cast<uintptr_t>(find(id));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(queries.size()));
}

Record* IndexFind(uint32_t id) {
  const RecordIndexEntry* e = Data().index->Find(id);
  return e != nullptr ? e->record : nullptr;
}
Record* IndexFindTyped(uint32_t id) {
  const RecordIndexEntry* e = Data().index->Find(id, RecordKind::kMapLevel);
  return e != nullptr ? e->record : nullptr;
}
Record* MapFind(uint32_t id) {
  const auto it = Data().map.find(id);
  return it != Data().map.end() ? it->second : nullptr;
}
Record* LinearFind(uint32_t id) {
  for (const Entry& e : Data().list) {
    if (e.id == id) return e.record;
  }
  return nullptr;
}

void BM_IndexHit(benchmark::State& s) { Run(s, Data().hits, IndexFind); }
void BM_IndexMiss(benchmark::State& s) { Run(s, Data().misses, IndexFind); }
void BM_IndexTypedHit(benchmark::State& s) { Run(s, Data().levelHits, IndexFindTyped); }
void BM_UnorderedMapHit(benchmark::State& s) { Run(s, Data().hits, MapFind); }
void BM_UnorderedMapMiss(benchmark::State& s) { Run(s, Data().misses, MapFind); }
void BM_LinearHit(benchmark::State& s) { Run(s, Data().hits, LinearFind); }
void BM_LinearMiss(benchmark::State& s) { Run(s, Data().misses, LinearFind); }

BENCHMARK(BM_IndexHit);
BENCHMARK(BM_IndexMiss);
BENCHMARK(BM_IndexTypedHit);
BENCHMARK(BM_UnorderedMapHit);
BENCHMARK(BM_UnorderedMapMiss);
BENCHMARK(BM_LinearHit);
BENCHMARK(BM_LinearMiss);

}  // namespace

BENCHMARK_MAIN();
