/*
 * Checks the engine's containers (PtrArray, PtrList, ZList, KeyedArray and ValueArray) for growth,
 * ordering, removal and ownership. Most ownership tests store Tracked items whose destructor
 * appends to a log the test owns, so comparing the log shows which items a container deleted and
 * in what order. A log must outlive its items, so each test declares it first. The fixture gives
 * every test a heap before its body builds a container.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ordered_array.h"
#include "engine/ptr_array.h"
#include "engine/value_array.h"
#include "tests/support/module_fixture.h"

namespace {

class ArraysTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    // The base fixture comes up first; the heap of 1 << 20 bytes is then in place before a test
    // body runs.
    UseHeap(1 << 20);
  }
};

// Records its own deletion, and what its owner looked like at that moment.
struct Tracked : HeapObject {
  Tracked(std::vector<int>* log, int id, const PtrArray<Tracked>* owner = nullptr)
      : log(log), id(id), owner(owner) {}
  virtual ~Tracked() {
    log->push_back(id);
    // The count is logged as a negative number so it can't be mistaken for an id: -100 means the
    // owner was already empty, -102 that it still held two.
    if (owner) log->push_back(-100 - owner->Count());
  }
  std::vector<int>* log;
  int id;
  const PtrArray<Tracked>* owner;
};

TEST_F(ArraysTest, CapacityGrowsByAQuarterPlusTwo) {
  PtrArray<Tracked> a(false);
  ZList<Tracked> z(false);
  ValueArray<uint32_t> v;
  std::vector<int> caps, zcaps, vcaps;
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(a.Add(nullptr), i);
    z.Insert(nullptr, 0);
    EXPECT_EQ(v.Add(uint32_t(i)), i);
    // A capacity is noted only when it changes, so 40 additions leave just the steps.
    if (caps.empty() || caps.back() != a.Capacity()) caps.push_back(a.Capacity());
    if (zcaps.empty() || zcaps.back() != z.Capacity()) zcaps.push_back(z.Capacity());
    if (vcaps.empty() || vcaps.back() != v.Capacity()) vcaps.push_back(v.Capacity());
  }
  // Each step is c + c / 4 + 2 in whole numbers: 0 gives 2, 4 gives 7, 33 gives 43, which holds
  // all 40.
  const std::vector<int> expected = {2, 4, 7, 10, 14, 19, 25, 33, 43};
  EXPECT_EQ(caps, expected);
  EXPECT_EQ(zcaps, expected);
  EXPECT_EQ(vcaps, expected);
}

TEST_F(ArraysTest, ValueArrayKeepsCopiesInOrder) {
  ValueArray<uint32_t> v;
  for (uint32_t x : {7u, 3u, 7u, 9u}) v.Add(x);
  EXPECT_EQ(v.IndexOf(7), 0);
  EXPECT_EQ(v.IndexOf(5), -1);
  v.RemoveAt(0);
  EXPECT_EQ(std::vector<uint32_t>(v.begin(), v.end()), (std::vector<uint32_t>{3, 7, 9}));
  EXPECT_EQ(v.IndexOf(7), 1);
  v.Clear();
  EXPECT_EQ(v.Count(), 0);
  EXPECT_EQ(v.begin(), v.end());
}

TEST_F(ArraysTest, ZListKeepsAscendingUnsignedDepthWithTiesInInsertionOrder) {
  struct Case { std::vector<uint32_t> depths; std::vector<int> order; };
  // The order lists insertion indices: depths 5, 3, 5, 1 come out as 3, 1, 0, 2, the earlier 5
  // first. In the second case a signed comparison would put 0x80000000 at the front.
  const Case cases[] = {
      {{5, 3, 5, 1}, {3, 1, 0, 2}},
      {{0x80000000u, 1, 0xFFFFFFFFu, 0}, {3, 1, 0, 2}},
      {{7, 7, 7}, {0, 1, 2}},
      {{9, 8, 7, 6, 5, 6}, {4, 3, 5, 2, 1, 0}},
  };
  int ids[8];
  for (const Case& c : cases) {
    ZList<int> z(false);
    for (size_t i = 0; i < c.depths.size(); ++i) {
      ids[i] = int(i);
      z.Insert(&ids[i], c.depths[i]);
    }
    std::vector<int> got;
    for (int i = 0; i < z.Count(); ++i) got.push_back(*z.At(i));
    EXPECT_EQ(got, c.order);
  }
}

TEST_F(ArraysTest, RemoveTakesOnlyTheFirstOfDuplicates) {
  std::vector<int> log;
  Tracked a(&log, 1), b(&log, 2);
  ZList<Tracked> z(false);
  z.Insert(&a, 1);
  z.Insert(&b, 2);
  z.Insert(&a, 3);
  EXPECT_EQ(z.Remove(&a), 1);
  ASSERT_EQ(z.Count(), 2);
  EXPECT_EQ(z.At(0), &b);
  EXPECT_EQ(z.At(1), &a);
  // The depth moves along with its pointer: the entry left for a is the one inserted at 3.
  EXPECT_EQ(z.ZAt(1), 3u);
  EXPECT_EQ(z.Remove(&a), 1);
  EXPECT_EQ(z.Remove(&a), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(ArraysTest, ClearOfAnOwningArrayDeletesEachOnceInOrderAfterEmptying) {
  std::vector<int> log;
  {
    PtrArray<Tracked> a;
    // The item is given its owner so that its destructor can read the count in the middle of
    // Clear.
    a.Add(new Tracked(&log, 1, &a));
    a.Add(nullptr);
    a.Add(new Tracked(&log, 2, &a));
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    a.Add(new Tracked(&log, 3, &a));
  }  // destruction clears again
  EXPECT_EQ(log, (std::vector<int>{1, -100, 2, -100, 3, -100}));
}

TEST_F(ArraysTest, RemoveAtDeletesOnlyWhenOwning) {
  std::vector<int> log;
  PtrArray<Tracked> owning;
  for (int i = 0; i < 3; ++i) owning.Add(new Tracked(&log, i));
  owning.RemoveAt(1);
  EXPECT_EQ(log, std::vector<int>{1});
  ASSERT_EQ(owning.Count(), 2);
  EXPECT_EQ(owning.At(1)->id, 2);

  Tracked kept(&log, 9);
  {
    PtrArray<Tracked> borrowing(false);
    borrowing.Add(&kept);
    borrowing.Add(&kept);
    borrowing.RemoveAt(0);
    borrowing.Clear();
    borrowing.Add(&kept);
  }
  KeyedArray<Tracked> keyed(false);
  keyed.InsertSorted(&kept, 3);
  keyed.Clear();
  // Still only the owning array's deletion: removal, Clear and destruction of the borrowing
  // containers left the stack object alone.
  EXPECT_EQ(log, std::vector<int>{1});
}

TEST_F(ArraysTest, ListRemovalsTakeTheFirstMatchAndDeleteOnlyByIndexWhenOwning) {
  // Entries are indices into four items; -1 is a null entry.
  enum Op { kRemove, kRemoveB, kRemoveAtDelete };
  struct Case {
    const char* what;
    std::vector<int> entries;
    bool owns;
    Op op;
    int arg;  // the item (kRemove, kRemoveB) or the index (kRemoveAtDelete)
    int result;
    std::vector<int> left, deleted;
  };
  // The result stays -1 for kRemoveAtDelete, where no return value is read.
  const Case cases[] = {
      {"first of duplicates", {0, 1, 0, 2}, false, kRemove, 0, 1, {1, 0, 2}, {}},
      {"B: first of duplicates", {2, 0, 2}, false, kRemoveB, 2, 1, {0, 2}, {}},
      {"absent", {0, 1}, false, kRemove, 3, 0, {0, 1}, {}},
      {"empty", {}, false, kRemoveB, 1, 0, {}, {}},
      {"owning, by pointer: kept alive", {0, 1, 2}, true, kRemove, 1, 1, {0, 2}, {}},
      {"null entry by pointer", {0, -1, 1}, false, kRemove, -1, 1, {0, 1}, {}},
      {"by index, owning", {0, 1, 2}, true, kRemoveAtDelete, 1, -1, {0, 2}, {1}},
      {"by index, not owning", {0, 1, 2}, false, kRemoveAtDelete, 0, -1, {1, 2}, {}},
      {"null by index, owning", {0, -1}, true, kRemoveAtDelete, 1, -1, {0}, {}},
      {"index past the end", {0}, true, kRemoveAtDelete, 1, -1, {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> log;
    Tracked* items[4];
    for (int i = 0; i < 4; ++i) items[i] = new Tracked(&log, i);
    auto item = [&](int i) { return i < 0 ? nullptr : items[i]; };
    {
      PtrList<Tracked> list(c.owns);
      for (int e : c.entries) list.Add(item(e));
      int result = -1;
      if (c.op == kRemove) result = list.Remove(item(c.arg));
      if (c.op == kRemoveB) result = list.RemoveB(item(c.arg));
      if (c.op == kRemoveAtDelete) list.RemoveAtDelete(c.arg);
      EXPECT_EQ(result, c.result);
      std::vector<int> left;
      for (int i = 0; i < list.Count(); ++i) left.push_back(list.At(i) ? list.At(i)->id : -1);
      EXPECT_EQ(left, c.left);
      EXPECT_EQ(log, c.deleted);
      // Without this an owning list would delete its remaining items on leaving the scope, and the
      // loop below would delete them again.
      list.SetOwns(false);
    }
    for (int i = 0; i < 4; ++i) {
      // Frees what the list did not: after "by index, owning" that is 0, 2 and 3.
      if (std::find(c.deleted.begin(), c.deleted.end(), i) == c.deleted.end()) delete items[i];
    }
  }
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(ArraysTest, KeyedArrayOrdersByKeyAndOwnsItsItems) {
  std::vector<int> log;
  {
    KeyedArray<Tracked> k;
    k.InsertSorted(new Tracked(&log, 30), 30);
    k.InsertSorted(new Tracked(&log, 10), 10);
    k.InsertSorted(new Tracked(&log, 20), 20);
    // Id 11 shares key 10, so it must land behind the item already there.
    k.InsertSorted(new Tracked(&log, 11), 10);
    std::vector<int> ids;
    for (int i = 0; i < k.Count(); ++i) ids.push_back(k.At(i)->id);
    EXPECT_EQ(ids, (std::vector<int>{10, 11, 20, 30}));
  }
  // Deletion follows key order, not the order of insertion.
  EXPECT_EQ(log, (std::vector<int>{10, 11, 20, 30}));
}

}  // namespace
