/*
 * Drives a record index with random adds, removes and lookups, and after each step compares it
 * with a vector that holds the same entries in the order they were added. Two short cases cover
 * ids never added, use after Clear, and an index that has held nothing.
 */
#include "game/record_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "game/record.h"
#include "tests/support/module_fixture.h"

namespace {

struct TestRecord final : Record {
  explicit TestRecord(RecordKind kind) : Record(kind) {}
};

class RecordIndexTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(8u << 20);
  }
};

// The index against the plain list it stands for: entries in registration
// order, found front to back. Ids repeat often, kinds vary, entries come and
// go through many rehashes and reused slots.
TEST_F(RecordIndexTest, AnswersAsAFrontToBackListWould) {
  constexpr RecordKind kKinds[] = {RecordKind::kItem, RecordKind::kMapLevel, RecordKind::kFlag};
  std::mt19937 rng(17);
  std::vector<std::unique_ptr<TestRecord>> records;
  for (int i = 0; i < 600; ++i) records.push_back(std::make_unique<TestRecord>(kKinds[i % 3]));
  RecordIndex* index = new RecordIndex;
  std::vector<std::pair<uint32_t, Record*>> list;

  // Scans from the front, so the earliest entry for an id wins; a null kind accepts every kind.
  auto firstOf = [&](uint32_t id, const RecordKind* kind) -> Record* {
    for (const auto& [eid, record] : list) {
      if (eid == id && (kind == nullptr || record->Kind() == *kind)) return record;
    }
    return nullptr;
  };
  for (int step = 0; step < 20000; ++step) {
    // Only 257 ids exist for thousands of entries, so chains of equal ids build up, and one id and
    // record pair can be present twice.
    const uint32_t id = rng() % 257;
    // About two steps in three add, so the list grows by some 6,700 entries over the run. An empty
    // list must add, since the remove branch takes a remainder by its size.
    if (rng() % 3 != 0 || list.empty()) {
      Record* record = records[rng() % records.size()].get();
      index->Add(id, record);
      list.push_back({id, record});
    } else {
      const auto [rid, record] = list[rng() % list.size()];
      ASSERT_EQ(index->Remove(rid, record), 1);
      // Drops the frontmost equal pair. With (5,A), (5,B), (5,A), removing (5,A) must leave B as
      // the first answer for 5.
      list.erase(std::find(list.begin(), list.end(), std::make_pair(rid, record)));
    }
    ASSERT_EQ(index->Count(), int(list.size()));
    const RecordIndexEntry* entry = index->Find(id);
    ASSERT_EQ(entry ? entry->record : nullptr, firstOf(id, nullptr)) << "step " << step;
    const RecordKind kind = kKinds[rng() % 3];
    entry = index->Find(id, kind);
    ASSERT_EQ(entry ? entry->record : nullptr, firstOf(id, &kind)) << "step " << step;
    ASSERT_LE(index->Count(), index->BucketCount());
  }
  // Ids stay below 257, so 9999 was never added.
  EXPECT_EQ(index->Remove(9999, records[0].get()), 0);
  index->Clear();
  EXPECT_EQ(index->Count(), 0);
  EXPECT_EQ(index->Find(list.front().first), nullptr);
  index->Add(3, records[0].get());
  EXPECT_EQ(index->Find(3)->record, records[0].get()) << "usable again after Clear";
  delete index;
}

TEST_F(RecordIndexTest, AnEmptyIndexFindsNothing) {
  RecordIndex index;
  EXPECT_EQ(index.Find(0), nullptr);
  EXPECT_EQ(index.Find(0, RecordKind::kItem), nullptr);
  EXPECT_EQ(index.Remove(0, nullptr), 0);
  EXPECT_EQ(index.Count(), 0);
}

}  // namespace
