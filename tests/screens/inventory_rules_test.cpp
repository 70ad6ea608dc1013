// The inventory's pure rules: the order of the carried items, an entry's
// worth, the statistics texts, the quest log's scrolling and tap, and the
// cursor's frame.
#include "screens/inventory_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/item.h"
#include "screens/item_grid.h"

namespace {

// Calls the rule functions directly, with no game, hero or form behind them. Each test loops over
// a table of inputs and expected results, or walks a short sequence where one result feeds the
// next call. Sorting needs real items, so a helper turns letter-named rows into items, orders
// pointers to them and spells the outcome as a string.
struct Entry {
  uint16_t power, subtype;
  char name;
};

std::string Ordered(std::vector<Entry> entries) {
  std::vector<Item> items(entries.size());
  // Sized in full here and not grown later, since the list keeps pointers into it.
  std::vector<const Item*> list;
  for (size_t i = 0; i < entries.size(); ++i) {
    items[i].power = entries[i].power;
    items[i].subtype = entries[i].subtype;
    list.push_back(&items[i]);
  }
  // One key slot for each pointer; the sort gets a single count for both arrays.
  std::vector<uint32_t> keys(list.size());
  SubtypeThenPowerOrder(list.data(), keys.data(), int32_t(list.size()), [](const Item* i) -> const Item& { return *i; });
  std::string names;
  // The pointer's distance from the start of items is its row in entries, which gives the letter
  // back after the reordering.
  for (const Item* item : list) names += entries[size_t(item - items.data())].name;
  return names;
}

TEST(InventoryRules, ItemsRunByAscendingSubtypeAndDescendingPowerInside) {
  const struct {
    std::vector<Entry> entries;
    const char* order;
  } cases[] = {
      {{{5, 2, 'A'}, {9, 0, 'B'}, {1, 1, 'C'}, {3, 0, 'D'}}, "BDCA"},
      {{{1, 3, 'A'}, {7, 3, 'B'}, {4, 3, 'C'}}, "BCA"},
      // the passes exchange, they do not keep equal keys in place
      {{{2, 3, 'A'}, {2, 3, 'B'}, {0, 1, 'C'}}, "CBA"},
      // subtypes past 5 keep the order the first pass leaves
      {{{1, 7, 'A'}, {9, 7, 'B'}, {4, 0, 'C'}}, "CBA"},
      {{{9, 7, 'A'}, {1, 7, 'B'}, {4, 0, 'C'}}, "CBA"},
      {{}, ""},
  };
  // The empty row passes a count of zero and must come back as an empty string.
  for (const auto& c : cases) EXPECT_EQ(Ordered(c.entries), c.order);
}

TEST(InventoryRules, WorthAndMoneyText) {
  const struct {
    int32_t uses, price, full;
    const char* money;
  } cases[] = {
      {5, 100, 10, "30 gold"},
      {10, 100, 10, "60 gold"},
      {1, 7, 3, "1 gold"},     // 7 / 3 = 2, then 2 x 6 / 10 = 1
      {3, 0, 10, ""},          // no price: nothing shown
      {4, 50, 0, "120 gold"},  // no full use count: counts as one
  };
  for (const auto& c : cases) EXPECT_STREQ(MoneyText(c.uses, c.price, c.full).s, c.money) << c.uses << "/" << c.full;
  // Read as signed, -1 use would be worth -6; unsigned, 4294967196 / 10 x 6 / 10 gives 257698031.
  EXPECT_EQ(EntryWorth(-1, 100, 10), uint32_t(-1) * 100u / 10u * 6u / 10u) << "unsigned arithmetic throughout";
}

// A bonus of 0 is left out but a negative one is shown after its plus sign. For the armour and
// shield arguments -1 means nothing is worn.
TEST(InventoryRules, StatisticsTexts) {
  EXPECT_STREQ(StatText(12, 2).s, "12+2");
  EXPECT_STREQ(StatText(12, 0).s, "12");
  EXPECT_STREQ(StatText(12, -3).s, "12+-3");
  EXPECT_STREQ(DefenceText(10, 3, 5, 2).s, "10+3+5+2");
  EXPECT_STREQ(DefenceText(10, 0, 5, -1).s, "10+5");
  EXPECT_STREQ(DefenceText(10, 0, -1, 2).s, "10+2");
  EXPECT_STREQ(DefenceText(10, 0, -1, -1).s, "10");
  EXPECT_STREQ(DefenceText(10, 0, 0, -1).s, "10+0") << "a worn piece of power 0 still shows";
}

TEST(InventoryRules, NineQuestsInASevenLineLayerScrollALineAtATime) {
  constexpr int32_t kLineH = 16, kLayerH = 7 * kLineH;
  int32_t target = 0;
  std::vector<int32_t> targets;
  for (int32_t selection = 1; selection <= 8; ++selection) {
    target = ScrollAfterNext(selection, kLineH, kLayerH, target);
    targets.push_back(target);
  }
  // Selections up to 6 fit in seven lines; 7 needs 8 x 16 - 112 = 16.
  EXPECT_EQ(targets, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 16, 32}));
  std::vector<int32_t> back;
  for (int32_t selection = 7; selection >= 0; --selection) {
    target = ScrollAfterPrev(selection, kLineH, target);
    back.push_back(target);
  }
  EXPECT_EQ(back, (std::vector<int32_t>{32, 32, 32, 32, 32, 32, 16, 0}));
  // the origin follows two pixels a tick, either way, and stops on the target
  EXPECT_EQ(ScrollStep(0, 16), 2);
  // One pixel short of the target, the step of two is cut to one.
  EXPECT_EQ(ScrollStep(15, 16), 16);
  EXPECT_EQ(ScrollStep(16, 16), 16);
  EXPECT_EQ(ScrollStep(16, 0), 14);
}

TEST(InventoryRules, QuestTapsClampAndLineHeightsBelowOneCountAsOne) {
  const struct {
    int32_t y, target, lineH, lines, line;
  } cases[] = {
      {0, 0, 16, 9, 0},   {17, 0, 16, 9, 1},  {17, 32, 16, 9, 3},
      {200, 32, 16, 9, 8}, {-5, 0, 16, 9, 0}, {40, 0, 16, 0, 0},
      {3, 0, 0, 9, 3},    {3, 0, -4, 9, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(QuestLineAt(c.y, c.target, c.lineH, c.lines), c.line) << c.y << "," << c.lineH;
  EXPECT_EQ(QuestLineHeight(0), 1);
  EXPECT_EQ(QuestLineHeight(16), 16);
}

TEST(InventoryRules, CursorFramesCycleWithinTheFramesItHas) {
  const struct {
    int32_t ticks, frames, frame;
  } cases[] = {{0, 3, 0}, {9, 3, 0}, {10, 3, 1}, {25, 3, 2}, {30, 3, 0}, {25, 2, 0}, {15, 2, 1}, {25, 1, 0}, {25, 0, 0}};
  // Ten ticks a frame: 25 ticks is step 2, which is frame 2 of three but wraps to 0 of two. A
  // count of 0 gives frame 0 as well.
  for (const auto& c : cases) EXPECT_EQ(CursorFrame(c.ticks, c.frames), c.frame) << c.ticks << " of " << c.frames;
}

}  // namespace
