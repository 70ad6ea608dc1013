/*
 * Checks the engine's small helpers for time text, sorting, path joining, tokens, string copies
 * and random numbers against fixed results. The fixture gives each test a heap, because QuickSort
 * takes its swap element from it and DupString its copy. Several expected values pin exact
 * behaviour, such as the order of equal sort keys and the first ten random numbers, so swapping in
 * a library routine can break them.
 */
#include "engine/utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/heap.h"
#include "engine/random.h"
#include "engine/string_util.h"
#include "tests/support/module_fixture.h"

namespace {

class UtilityTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(1 << 20);
  }
};

TEST_F(UtilityTest, FormatPlayTime) {
  struct Case { uint32_t ms; int fields; const char* expected; };
  // 3723000 ms is 3723 s, or 1 h 2 min 3 s; the 999 ms more in another case are dropped. Field
  // counts of 0 and 7 give all three fields. Hours may pass two digits: 0xFFFFFFFF ms is 4294967
  // s, or 1193 h 2 min 47 s.
  const Case cases[] = {
      {3723000, 3, "01:02:03"}, {3723000, 2, "01:02"}, {3723000, 1, "01"},
      {3723000, 0, "01:02:03"}, {3723999, 7, "01:02:03"}, {0, 3, "00:00:00"},
      {360000000, 3, "100:00:00"}, {0xFFFFFFFFu, 3, "1193:02:47"},
  };
  for (const Case& c : cases) {
    char text[16];
    FormatPlayTime(c.ms, text, c.fields);
    EXPECT_STREQ(text, c.expected) << c.ms << " " << c.fields;
  }
  // Six bytes hold five characters and the terminator, so the seconds are cut off.
  char small[6];
  FormatPlayTime(3723000, small, 3);
  EXPECT_STREQ(small, "01:02");
}

int CompareInts(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  // Comparing instead of subtracting keeps the result right where x - y would overflow.
  return (x > y) - (x < y);
}

TEST_F(UtilityTest, QuickSortSortsLikeTheReference) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<int> v(rng() % 60);
    // Every third round draws from five values only, which makes many duplicates; the size may
    // also be 0.
    for (int& x : v) x = int(rng() % (round % 3 == 0 ? 5 : 1000));
    if (round % 7 == 0) std::sort(v.begin(), v.end());
    // Sorting through reverse iterators leaves the input descending. Round 77 meets both
    // conditions and ends up descending too.
    if (round % 11 == 0) std::sort(v.rbegin(), v.rend());
    std::vector<int> expected = v;
    std::sort(expected.begin(), expected.end());
    QuickSort(v.data(), int(v.size()), sizeof(int), CompareInts);
    EXPECT_EQ(v, expected) << "round " << round;
  }
  EXPECT_EQ(HeapAllocated(), 0u);  // the swap element is returned
}

TEST_F(UtilityTest, QuickSortOrdersTiesTheSameWayEveryTime) {
  struct Rec { int key; int id; };
  std::vector<Rec> v;
  const int keys[] = {2, 1, 2, 0, 1, 2, 1, 0};
  for (int i = 0; i < 8; ++i) v.push_back({keys[i], i});
  QuickSort(v.data(), int(v.size()), sizeof(Rec), [](const void* a, const void* b) {
    return static_cast<const Rec*>(a)->key - static_cast<const Rec*>(b)->key;
  });
  std::vector<int> ids;
  for (const Rec& r : v) ids.push_back(r.id);
  // The sort isn't stable: key 0 comes out as ids 7, 3 and key 2 as 5, 2, 0. The list pins the
  // exact sequence of swaps, so a different pivot choice may fail here even if the keys are in
  // order.
  EXPECT_EQ(ids, (std::vector<int>{7, 3, 1, 4, 6, 5, 2, 0}));
}

TEST_F(UtilityTest, JoinPathIsBounded) {
  char path[16];
  JoinPath("a.bmp", "gfx", path);
  EXPECT_STREQ(path, "gfx/a.bmp");
  JoinPath("a.bmp", nullptr, path);
  EXPECT_STREQ(path, "a.bmp");
  JoinPath("a.bmp", "", path);
  EXPECT_STREQ(path, "a.bmp");
  JoinPath("averyverylongname.bmp", "folder", path);
  // 15 characters and the terminator fill the 16 bytes.
  EXPECT_STREQ(path, "folder/averyver");
}

std::vector<std::string> Tokens(const char* text, const char* separators) {
  // StrTok takes writable text, so it works on a copy. A null first argument continues in the
  // string of the call before, which means the copy must live as long as the loop.
  std::string copy = text;
  std::vector<std::string> out;
  for (char* t = StrTok(copy.data(), separators); t != nullptr; t = StrTok(nullptr, separators)) {
    out.push_back(t);
  }
  return out;
}

TEST_F(UtilityTest, StrTokKeepsEmptyTokens) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Tokens("a,,b", ","), (V{"a", "", "b"}));
  // Each separator character ends a token by itself, so \r\n\r\n gives three empty ones, while a
  // separator at the very end adds none.
  EXPECT_EQ(Tokens("a\r\n\r\nb\n", "\r\n"), (V{"a", "", "", "", "b"}));
  EXPECT_EQ(Tokens(",a,", ","), (V{"", "a"}));
  EXPECT_EQ(Tokens("", ","), V{});
  EXPECT_EQ(Tokens("abc", ","), V{"abc"});
  EXPECT_EQ(StrTok(nullptr, ","), nullptr);  // stays at the end
}

TEST_F(UtilityTest, StringHelpers) {
  // Only blanks are skipped; the tab stays.
  EXPECT_STREQ(SkipSpaces("  \tx"), "\tx");
  EXPECT_STREQ(SkipSpaces(""), "");
  char buffer[8];
  EXPECT_EQ(CopyString("abc", buffer), 3u);
  EXPECT_STREQ(buffer, "abc");
  StrCopy(buffer, "xy");
  EXPECT_STREQ(buffer, "xy");
  char* copy = DupString("hello");
  EXPECT_STREQ(copy, "hello");
  EXPECT_GE(MemSize(copy), 6u);
  MemFree(copy);
  EXPECT_EQ(DupString(nullptr), nullptr);
}

TEST_F(UtilityTest, RandIsTheClassicGenerator) {
  SRand(1);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Rand());
  // The first value can be checked by hand: 1 x 1103515245 + 12345 = 1103527590, and shifting that
  // right by 16 bits gives 16838.
  EXPECT_EQ(first, (std::vector<int>{16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419,
                                     16212, 4086}));
  SRand(12345);
  const int a = Rand();
  SRand(12345);
  EXPECT_EQ(Rand(), a);
  for (int i = 0; i < 1000; ++i) {
    const int r = Rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRandMax);
  }
}

}  // namespace
