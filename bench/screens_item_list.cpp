// The sell screen's order over a full bag: the exchange pass over every
// (i, j) of 1000 carried entries, as the shop and the inventory run it on
// each rebuild of the list, next to std::stable_sort of the same keys (the
// floor). The goal is a rebuild within a quarter of the 12 ms logic period.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "game/item.h"
#include "screens/item_grid.h"

namespace {

constexpr int kEntries = 1000;  // the most the hero can carry

struct Entry {
  Item* item;
  int32_t uses;
};

// Items with keys that repeat, as a bag of bought goods does.
std::vector<Item>& Items() {
  static std::vector<Item> items(64);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].power = uint16_t((i * 37) % 23);
    items[i].subtype = uint16_t((i * 11) % 5);
  }
  return items;
}

std::vector<Entry> Bag() {
  std::vector<Item>& items = Items();
  std::vector<Entry> bag;
  for (int i = 0; i < kEntries; ++i) bag.push_back({&items[size_t(i * 7919) % items.size()], i});
  return bag;
}

void BM_SellOrderPass(benchmark::State& state) {
  const std::vector<Entry> bag = Bag();
  std::vector<Entry*> list;
  std::vector<uint32_t> keys;
  for (auto _ : state) {
    state.PauseTiming();
    list.clear();
    keys.clear();
    state.ResumeTiming();
    // The keys are taken as the list is gathered, as the screen does.
    for (const Entry& e : bag) {
      list.push_back(const_cast<Entry*>(&e));
      keys.push_back(SellOrderKey(*e.item));
    }
    ExchangePass(list.data(), keys.data(), int32_t(list.size()));
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_SellOrderPass)->Unit(benchmark::kMicrosecond);

void BM_StableSortFloor(benchmark::State& state) {
  const std::vector<Entry> bag = Bag();
  std::vector<Entry*> list;
  for (auto _ : state) {
    state.PauseTiming();
    list.clear();
    for (const Entry& e : bag) list.push_back(const_cast<Entry*>(&e));
    state.ResumeTiming();
    std::stable_sort(list.begin(), list.end(), [](const Entry* a, const Entry* b) {
      return a->item->power != b->item->power ? a->item->power > b->item->power
                                              : a->item->subtype > b->item->subtype;
    });
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_StableSortFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
