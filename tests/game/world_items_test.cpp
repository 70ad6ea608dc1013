/*
 * Checks how the world describes, gives and takes items and how it adds experience to the hero.
 * Tests build groups and items by hand, register them under UIDs, and then call the world with a
 * UID alone. Results are read back from the returned text, from the hero's carried entries or from
 * his experience. A carried entry holds a pointer to its item and a uses count of its own, so the
 * same item can be carried many times with different uses left.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/heap.h"
#include "game/item.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "tests/game/world_fixture.h"

namespace {

class WorldItemsTest : public WorldTest {
 protected:
  // The group has to be entered twice: in the world's group list, which the search for an item's
  // group goes through, and in the record registry, which finds it by UID. The tests do not delete
  // what this and AddItemTo return.
  ItemGroup* AddGroup(int32_t category, uint32_t uid) {
    ItemGroup* group = new ItemGroup;
    group->category = category;
    world_->ItemGroups().Add(group);
    world_->RegisterRecord(group, uid);
    return group;
  }
  // The same UID may be passed for two groups; that makes two separate Item objects, which the
  // group search test relies on.
  Item* AddItemTo(ItemGroup* group, uint32_t uid, int32_t kind, uint16_t power, uint16_t subtype,
                  uint16_t knowledge, uint16_t uses) {
    Item* item = new Item;
    item->kind = kind;
    item->power = power;
    item->subtype = subtype;
    item->knowledge = knowledge;
    item->uses = uses;
    group->items.Add(item);
    world_->RegisterRecord(item, uid);
    return item;
  }
  std::string Describe(uint32_t uid, int32_t uses) {
    char* text = world_->DescribeItem(uid, uses);
    EXPECT_NE(text, nullptr);
    const std::string out = text != nullptr ? text : "(null)";
    MemFree(text);
    return out;
  }
  // The uses of the hero's carried entries of every item, in order.
  std::vector<int32_t> CarriedUses() const {
    std::vector<int32_t> out;
    const PtrArray<CarriedItem>& items = world_->GetHero()->items;
    for (int i = 0; i < items.Count(); ++i) out.push_back(items.At(i)->uses);
    return out;
  }
};

// ---- descriptions ---------------------------------------------------------

TEST_F(WorldItemsTest, EachCategoryDescribesItsItemsInItsOwnLine) {
  struct Case {
    int32_t category, kind;
    uint16_t power, subtype, knowledge;
    int32_t uses;
    const char* line;
  };
  // The category picks the form of the line, not the kind: a kItemMagic in category 1 still reads
  // as "Att". Uses of 0 fall back to the item's own 40, while 7 prints 7. Subtypes beyond the
  // named ones print "?", as 5 does in category 1 and 3 in category 2. Category 6 gives one space,
  // and 0, 7 and -1 give nothing.
  const Case cases[] = {
      {1, kItemWeapon, 12, 0, 0, 0, "Att: 12   Type: Slsh   Usg: 40"},
      {1, kItemWeapon, 12, 1, 0, 7, "Att: 12   Type: Prcg   Usg: 7"},
      {1, kItemWeapon, 3, 2, 9, 0, "Att: 3   Type: Blnt   Usg: 40"},
      {2, kItemWand, 25, 0, 8, 0, "Eff: 25   Type: Earth   Knw: 8   Usg: 40"},
      {2, kItemWand, 25, 1, 8, 2, "Eff: 25   Type: Fire   Knw: 8   Usg: 2"},
      {2, kItemWand, 25, 2, 0, 0, "Eff: 25   Type: Water   Knw: 0   Usg: 40"},
      {3, kItemMagic, 4, 3, 11, 0, "Eff: +4   Knw: 11   Usg: 40"},
      {4, kItemArmour, 6, 1, 0, 0, "Def: +6   Usg: 40"},
      {5, kItemShield, 2, 0, 0, 1000, "Def: +2   Usg: 1000"},
      {6, kItemQuest, 0, 0, 0, 0, " "},
      {0, kItemWeapon, 1, 0, 0, 0, ""},
      {7, kItemWeapon, 1, 0, 0, 0, ""},
      {-1, kItemWeapon, 1, 0, 0, 0, ""},
      {1, kItemMagic, 9, 5, 0, 0, "Att: 9   Type: ?   Usg: 40"},
      {2, kItemMagic, 9, 3, 1, 0, "Eff: 9   Type: ?   Knw: 1   Usg: 40"},
  };
  // Two UIDs go to each case: the first group takes 100 and its item 101, the next group 102 and
  // its item 103.
  uint32_t uid = 100;
  for (const Case& c : cases) {
    ItemGroup* group = AddGroup(c.category, uid++);
    AddItemTo(group, uid, c.kind, c.power, c.subtype, c.knowledge, 40);
    EXPECT_EQ(Describe(uid, c.uses), c.line) << "category " << c.category;
    ++uid;
  }
}

TEST_F(WorldItemsTest, AnItemInNoGroupOrNoItemDescribesAsTheEmptyText) {
  // This item is registered but sits in no group's list, so the test has to free it itself at the
  // end.
  Item* loose = new Item;
  world_->RegisterRecord(loose, 5);
  EXPECT_EQ(Describe(5, 0), "");
  // UID 6 was not registered at all, and the answer is the same empty text, not null.
  EXPECT_EQ(Describe(6, 3), "");
  // Unregister before the delete, or the registry would be left with a pointer to freed memory.
  world_->UnregisterRecord(loose);
  delete loose;
}

TEST_F(WorldItemsTest, TheGroupOfAnItemIsTheFirstThatHoldsIt) {
  ItemGroup* first = AddGroup(1, 10);
  ItemGroup* second = AddGroup(4, 11);
  AddItemTo(first, 20, kItemWeapon, 1, 0, 0, 1);
  AddItemTo(second, 21, kItemArmour, 1, 1, 0, 1);
  // UID 20 now sits in both groups. The search must stop at the group added first, even though
  // this copy was added last.
  AddItemTo(second, 20, kItemArmour, 1, 1, 0, 1);
  EXPECT_EQ(world_->FindItemGroup(20), first);
  EXPECT_EQ(world_->FindItemGroup(21), second);
  EXPECT_EQ(world_->FindItemGroup(10), nullptr) << "a group's own UID names no item";
}

// ---- giving and taking ----------------------------------------------------

TEST_F(WorldItemsTest, GivingAddsAFullEntryWithoutLimitAndSaysSo) {
  ItemGroup* group = AddGroup(1, 10);
  Item* sword = AddItemTo(group, 20, kItemWeapon, 1, 0, 0, 35);
  EXPECT_EQ(world_->GiveItem(20), 1);
  EXPECT_EQ(world_->GiveItem(99), 0) << "no such item";
  EXPECT_EQ(world_->GiveItem(10), 0) << "a group is no item";
  ASSERT_EQ(world_->GetHero()->items.Count(), 1);
  EXPECT_EQ(world_->GetHero()->items.At(0)->item, sword);
  // The new entry starts with the item's own uses, 35.
  EXPECT_EQ(world_->GetHero()->items.At(0)->uses, 35);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(world_->GiveItem(20), 1);
  EXPECT_EQ(world_->GetHero()->items.Count(), 1001);
}

TEST_F(WorldItemsTest, TakingRemovesTheEntryWithTheFewestUsesTheFirstOfEquals) {
  ItemGroup* group = AddGroup(3, 10);
  Item* potion = AddItemTo(group, 20, kItemMagic, 1, 0, 0, 5);
  Item* rope = AddItemTo(group, 21, kItemMagic, 1, 0, 0, 5);
  Hero* hero = world_->GetHero();
  // The rope has the lowest count of all, 1, but is another item, so taking the potion must pass
  // over it. The potion's lowest is 2, found at indexes 2 and 3.
  const std::pair<Item*, int32_t> carried[] = {{potion, 4}, {rope, 1}, {potion, 2}, {potion, 2}, {potion, 3}};
  for (const auto& [item, uses] : carried) hero->items.Add(new CarriedItem(item, uses));
  // Both entries show 2 uses, so the counts alone cannot tell which one went. The pointer can:
  // once index 2 is removed, this entry moves down from 3 to 2.
  CarriedItem* secondOfEquals = hero->items.At(3);

  EXPECT_EQ(world_->TakeItem(20), 1);
  EXPECT_EQ(CarriedUses(), (std::vector<int32_t>{4, 1, 2, 3}));
  EXPECT_EQ(hero->items.At(2), secondOfEquals);
  EXPECT_EQ(world_->TakeItem(20), 1);
  EXPECT_EQ(CarriedUses(), (std::vector<int32_t>{4, 1, 3}));
  EXPECT_EQ(world_->TakeItem(22), 0) << "carried by nobody";
  EXPECT_EQ(world_->TakeItem(21), 1);
  EXPECT_EQ(world_->TakeItem(21), 0) << "none left";
  EXPECT_EQ(CarriedUses(), (std::vector<int32_t>{4, 3}));
}

TEST_F(WorldItemsTest, TakingTwoEntriesOfFourAndTwoUsesTakesTheTwo) {
  AddItemTo(AddGroup(1, 10), 20, kItemWeapon, 1, 0, 0, 5);
  world_->GiveItem(20);
  world_->GiveItem(20);
  // Both entries came with 5 uses. The lower count is put on the later one, so that simply taking
  // the first entry would leave 2 instead of 4.
  world_->GetHero()->items.At(0)->uses = 4;
  world_->GetHero()->items.At(1)->uses = 2;
  EXPECT_EQ(world_->TakeItem(20), 1);
  EXPECT_EQ(CarriedUses(), (std::vector<int32_t>{4}));
}

TEST_F(WorldItemsTest, TakingWhatTheHeroWearsOrHoldsLeavesNothingPointingAtIt) {
  ItemGroup* group = AddGroup(4, 10);
  AddItemTo(group, 20, kItemArmour, 5, 1, 0, 1000);
  AddItemTo(group, 21, kItemShield, 3, 0, 0, 1000);
  AddItemTo(group, 22, kItemWeapon, 3, 0, 0, 10);
  Hero* hero = world_->GetHero();
  for (uint32_t uid : {20u, 21u, 22u}) ASSERT_EQ(world_->GiveItem(uid), 1);
  // These three point at entries of the items list and are not copies, so removing an entry
  // without clearing them would leave a dangling pointer.
  hero->Armor = hero->items.At(0);
  hero->Shield = hero->items.At(1);
  hero->LastItem = hero->items.At(2);

  EXPECT_EQ(world_->TakeItem(20), 1);
  EXPECT_EQ(hero->Armor, nullptr);
  // With entry 0 gone the rest move down one place: the shield goes from index 1 to 0 and the
  // weapon from 2 to 1. The pointers still name the same entries.
  EXPECT_EQ(hero->Shield, hero->items.At(0)) << "the others stay worn";
  EXPECT_EQ(hero->LastItem, hero->items.At(1));
  EXPECT_EQ(world_->TakeItem(21), 1);
  EXPECT_EQ(hero->Shield, nullptr);
  EXPECT_EQ(world_->TakeItem(22), 1);
  EXPECT_EQ(hero->LastItem, nullptr);
  EXPECT_EQ(hero->items.Count(), 0);
}

// ---- experience -----------------------------------------------------------

TEST_F(WorldItemsTest, ExperienceGrowsAndStopsAtTheLargestValue) {
  struct Case {
    int32_t before;
    uint32_t n;
    int32_t after;
  };
  // The amount is unsigned and may exceed what the signed total holds. 1 + 0x7FFFFFFF is one past
  // INT32_MAX and must stop there, and 0x80000000 must not be read as a negative number. A total
  // below zero still adds normally: -10 + 25 gives 15.
  const Case cases[] = {
      {0, 5, 5},
      {100, 0, 100},
      {-10, 25, 15},
      {0, 0x7FFFFFFFu, INT32_MAX},
      {1, 0x7FFFFFFFu, INT32_MAX},
      {0, 0x80000000u, INT32_MAX},
      {0, 0xFFFFFFFFu, INT32_MAX},
      {INT32_MAX, 1, INT32_MAX},
  };
  for (const Case& c : cases) {
    world_->GetHero()->nExp = c.before;
    world_->AddExperience(c.n);
    EXPECT_EQ(world_->GetHero()->nExp, c.after) << c.before << " + " << c.n;
  }
}

}  // namespace
