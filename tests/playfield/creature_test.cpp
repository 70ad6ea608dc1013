#include "playfield/creature.h"

#include <gtest/gtest.h>

#include "engine/heap.h"
#include "game/item.h"
#include "playfield/hero.h"
#include "tests/support/module_fixture.h"

namespace {

class CreatureTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(1u << 20);
  }
  // The hero carries one entry of each item: {armour, shield, weapon}.
  void Equip(Hero* hero) {
    for (Item* item : {&armour_, &shield_, &sword_}) hero->items.Add(new CarriedItem(item, 3));
  }

  Item armour_, shield_, sword_;
};

TEST_F(CreatureTest, RemovingAnEntryClearsOnlyThePointersAtIt) {
  struct Case {
    int removed;
    bool armour, shield, held;  // still pointing after the removal
  };
  const Case cases[] = {{0, false, true, true}, {1, true, false, true}, {2, true, true, false}};
  for (const Case& c : cases) {
    const uint32_t before = HeapAllocated();
    {
      Hero hero(nullptr);
      Equip(&hero);
      CarriedItem* entries[] = {hero.items.At(0), hero.items.At(1), hero.items.At(2)};
      hero.Armor = entries[0];
      hero.Shield = entries[1];
      hero.LastItem = entries[2];
      EXPECT_EQ(hero.FindItemIndex(entries[c.removed]), c.removed);
      EXPECT_EQ(hero.RemoveCarriedItem(entries[c.removed]), 1);
      EXPECT_EQ(hero.FindItemIndex(entries[c.removed]), -1);
      EXPECT_EQ(hero.items.Count(), 2);
      EXPECT_EQ(hero.Armor, c.armour ? entries[0] : nullptr) << c.removed;
      EXPECT_EQ(hero.Shield, c.shield ? entries[1] : nullptr) << c.removed;
      EXPECT_EQ(hero.LastItem, c.held ? entries[2] : nullptr) << c.removed;
    }
    EXPECT_EQ(HeapAllocated(), before) << "the entry and the rest were deleted once";
  }
}

TEST_F(CreatureTest, AnEntryNotCarriedIsNotRemovedAndChangesNothing) {
  Hero hero(nullptr);
  Hero other(nullptr);
  Equip(&hero);
  Equip(&other);
  hero.LastItem = hero.items.At(2);
  EXPECT_EQ(hero.RemoveCarriedItem(other.items.At(0)), 0);
  EXPECT_EQ(hero.RemoveCarriedItem(nullptr), 0);
  EXPECT_EQ(hero.FindItemIndex(nullptr), -1);
  EXPECT_EQ(hero.items.Count(), 3);
  EXPECT_EQ(other.items.Count(), 3);
  EXPECT_EQ(hero.LastItem, hero.items.At(2));
}

}  // namespace
