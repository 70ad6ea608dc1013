/*
 * Pins the pure rules behind the combat tools with tables of inputs and expected results: the
 * category of an item or saved selection, the advantage of one tool over another, and the slide,
 * fade and zoom of an icon. The functions take plain numbers or item pointers, so no world or view
 * is built and no test depends on another. The test loops print a row's input or index to identify
 * a failing row.
 */
#include "combat/tool_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <utility>

#include "game/item.h"

namespace {

// Items of the kinds and subtypes given, in order.
struct Items {
  // Fills the array from the front. The list may hold at most ten pairs, since nothing here checks
  // it against the array's size.
  Items(std::initializer_list<std::pair<int32_t, uint16_t>> list) {
    size_t i = 0;
    for (const auto& k : list) {
      items[i].kind = k.first;
      items[i++].subtype = k.second;
    }
  }
  Item items[10];
};

TEST(ToolRules, CategoriesOfItemsAndOfTheSavedSelection) {
  const struct {
    int32_t kind, category;
  } kinds[] = {{kItemWeapon, 0}, {kItemWand, 1}, {kItemMagic, 2}, {kItemArmour, -1},
               {kItemShield, -1}, {kItemQuest, -1}, {0, -1},        {-7, -1}};
  for (const auto& k : kinds) {
    const Items item{{k.kind, 0}};
    EXPECT_EQ(ToolCategoryOf(&item.items[0]), k.category) << k.kind;
  }
  EXPECT_EQ(ToolCategoryOf(nullptr), -1);
  const struct {
    uint16_t saved;
    int32_t category;
  } saved[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {7, -1}, {65535, -1}};
  for (const auto& s : saved) EXPECT_EQ(SelectedToolCategory(s.saved), s.category) << s.saved;
  // Where the two functions above answer -1 for no category, this one falls back to 0 for values
  // outside 0..2, negative ones included.
  const int32_t tools[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {-1, 0}, {INT_MIN, 0}};
  for (const auto& t : tools) EXPECT_EQ(ToolsVarCategory(t[0]), t[1]) << t[0];
}

TEST(ToolRules, AdvantageOfTheHerosToolOverTheMonsters) {
  const Items all{{kItemWeapon, 0}, {kItemWeapon, 1}, {kItemWeapon, 2}, {kItemWand, 0},
                  {kItemWand, 1},   {kItemWand, 2},   {kItemMagic, 0}};
  const Item &sword = all.items[0], &spear = all.items[1], &mace = all.items[2];
  const Item &earth = all.items[3], &fire = all.items[4], &water = all.items[5], &potion = all.items[6];
  struct Case {
    const Item* hero;
    const Item* monster;
    int32_t attackKind, advantage;
  };
  // The result is the hero's: 2 ahead, 1 even, 0 behind. Earth is element 0, so it beats attack
  // kind (0 + 2) mod 3 = 2. Earth against an empty hand with that same attack kind gives 1, so the
  // null check has to come before the attack kind is used.
  const Case cases[] = {
      // Weapon against weapon: kind a beats (a + 2) mod 3.
      {&sword, &sword, 0, 1}, {&sword, &spear, 0, 0}, {&sword, &mace, 0, 2},
      {&spear, &sword, 0, 2}, {&spear, &spear, 0, 1}, {&spear, &mace, 0, 0},
      {&mace, &sword, 0, 0},  {&mace, &spear, 0, 2},  {&mace, &mace, 0, 1},
      // A weapon against anything else: a sword has it, the rest are even.
      {&sword, &earth, 0, 2}, {&sword, &potion, 0, 2}, {&spear, &fire, 0, 1}, {&mace, &potion, 2, 1},
      // Wand against wand by element, whatever the attack kind.
      {&earth, &water, 1, 2}, {&water, &fire, 0, 2}, {&fire, &earth, 2, 2},
      {&earth, &fire, 2, 0},  {&fire, &fire, 0, 1},
      // A wand against a weapon or potion meets the monster's attack kind.
      {&earth, &sword, 2, 2}, {&earth, &mace, 0, 1}, {&earth, &potion, 1, 0}, {&fire, &spear, -1, 0},
      // A potion is even; either hand empty is even.
      {&potion, &sword, 0, 1}, {&potion, &earth, 0, 1}, {nullptr, &sword, 0, 1},
      {&sword, nullptr, 2, 1}, {&earth, nullptr, 2, 1},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& k = cases[i];
    EXPECT_EQ(ToolAdvantage(k.hero, k.monster, k.attackKind), k.advantage) << "case " << i;
  }
}

TEST(ToolRules, IconsSlideASixthOfTheWayAtLeastAPixel) {
  // From 0 to 5 the quotient 5 / 6 is 0, so the step is raised to 1 or the icon would never
  // arrive. The last row's distance, 4294967295, does not fit a signed 32-bit difference.
  const int32_t cases[][3] = {{0, 60, 10}, {0, 5, 1},   {54, 60, 1}, {59, 60, 1},  {60, 60, 0},
                              {61, 60, -1}, {100, 60, -6}, {65, 60, -1}, {-20, 40, 10}, {INT_MIN, INT_MAX, 715827882}};
  for (const auto& c : cases) EXPECT_EQ(ToolSlideStep(c[0], c[1]), c[2]) << c[0] << " -> " << c[1];
}

TEST(ToolRules, IconsFadeAndShrinkAwayFromTheCentre) {
  // Zoom is 1024 less the quotient of distance * 1024 / 40, rounded down: at 11 that is 1024 - 281
  // = 743, and from 40 on it stays 0. Alpha drops from 16 to 0 between 10 and 11.
  const struct {
    int32_t offset, alpha, zoom;
  } cases[] = {{0, 32, 1024}, {1, 32, 999},  {-5, 24, 896}, {10, 16, 768}, {11, 0, 743}, {-11, 0, 743},
               {20, 0, 512},  {-20, 0, 512}, {39, 0, 26},   {40, 0, 0},    {41, 0, 0},   {-400, 0, 0}};
  for (const auto& c : cases) {
    const ToolIconLook look = ToolIconLookAt(173 + c.offset, 173);
    EXPECT_EQ(look.alpha, c.alpha) << c.offset;
    EXPECT_EQ(look.zoom, c.zoom) << c.offset;
  }
}

}  // namespace
