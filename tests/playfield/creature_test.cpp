/*
 * Tests the state a creature carries: its item entries, its statistics and its sprite. The first
 * fixture needs just a heap and three items, as a hero can be built without a world; the second
 * adds a level, item kinds and a sprite layer. Entries are owned by the creature and known by
 * their address, while Armor, Shield and LastItem merely point at them, so removal has to clear
 * such a pointer.
 */
#include "playfield/creature.h"

#include <gtest/gtest.h>

#include "engine/heap.h"
#include "engine/random.h"
#include "game/item.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/hero.h"
#include "tests/playfield/field_fixture.h"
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
    // The order fixes the indices the tests rely on: 0 is the armour, 1 the shield, 2 the weapon.
    // Heroes equipped here share the three items but have entries of their own.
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
      // The hero lives in an inner block so that its destructor has freed the remaining entries
      // before the heap is measured again.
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
  // Both heroes' first entries refer to the same armour, so a search by item instead of by entry
  // would wrongly find a match here.
  EXPECT_EQ(hero.RemoveCarriedItem(other.items.At(0)), 0);
  EXPECT_EQ(hero.RemoveCarriedItem(nullptr), 0);
  EXPECT_EQ(hero.FindItemIndex(nullptr), -1);
  EXPECT_EQ(hero.items.Count(), 3);
  EXPECT_EQ(other.items.Count(), 3);
  EXPECT_EQ(hero.LastItem, hero.items.At(2));
}

// ---- with a world and a level ------------------------------------------------

class CreatureOnLevelTest : public FieldTest {
 protected:
};

TEST_F(CreatureOnLevelTest, AddingItemsKnownOnlyAndAtMostAThousand) {
  AddKind(0x10, kItemWeapon, 35);
  Npc* npc = Person(100, 100);
  npc->AddItem(0x10);
  npc->AddItem(0x99);
  ASSERT_EQ(npc->items.Count(), 1);
  EXPECT_EQ(npc->items.At(0)->uses, 35);
  EXPECT_EQ(npc->HasItem(0x10), 1);
  EXPECT_EQ(npc->HasItem(0x99), 0);
  EXPECT_EQ(npc->HasWeapon(), 1);
  // These 1004 calls make 1005 successful requests with the first; the list stops growing at 1000
  // and the last five are ignored.
  for (int i = 1; i < 1005; ++i) npc->AddItem(0x10);
  EXPECT_EQ(npc->items.Count(), 1000);
}

TEST_F(CreatureOnLevelTest, PickingAnItemOfAType) {
  AddKind(0x10, kItemMagic, 3, 0, 2);
  AddKind(0x11, kItemMagic, 3);
  AddKind(0x12, kItemWand, 3, 0, 1);
  Npc* npc = Person(100, 100);
  for (uint32_t uid : {0x10u, 0x11u, 0x12u}) npc->AddItem(uid);
  EXPECT_EQ(npc->HasWeapon(), 0);
  SRand(5);
  // Notes the first number after seeding with 5. The generator is then seeded again, so the same
  // number coming up after the three picks shows that none of them drew: they had no candidate or
  // a single one.
  const int fresh = (SRand(5), Rand());
  SRand(5);
  EXPECT_EQ(npc->PickItemOfType(kItemArmour, -1), nullptr);
  EXPECT_EQ(npc->PickItemOfType(kItemMagic, 4), nullptr);
  EXPECT_EQ(npc->PickItemOfType(kItemWand, -1), npc->items.At(2)) << "the only one";
  EXPECT_EQ(Rand(), fresh) << "no draw without a choice";
  // Two magic items match, so a number is drawn per pick; fifty picks from the fixed seed are
  // enough to meet both.
  bool seen[2] = {};
  for (int i = 0; i < 50; ++i) {
    CarriedItem* pick = npc->PickItemOfType(kItemMagic, -1);
    ASSERT_TRUE(pick == npc->items.At(0) || pick == npc->items.At(1));
    seen[pick == npc->items.At(1)] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  EXPECT_EQ(npc->PickItemOfType(kItemMagic, 2), npc->items.At(0));
}

TEST_F(CreatureOnLevelTest, StatisticsHealthAndDistance) {
  Npc* a = Person(100, 100);
  a->SetStats(4, 5, 6, 7, 8, 9, 10, 2);
  // Full health comes from the first and third statistics: (4 + 2 * 6 + 3) * 5 = 95.
  EXPECT_EQ(a->nHth, (4 + 2 * 6 + 3) * 5);
  a->dexBonus = 1;
  a->defBonus = 2;
  a->resBonus = 3;
  EXPECT_EQ(a->GetDex(), 6);
  EXPECT_EQ(a->GetStr(), 6);
  EXPECT_EQ(a->GetDef(), 9);
  EXPECT_EQ(a->GetKnw(), 9);
  EXPECT_EQ(a->GetRes(), 13);
  EXPECT_EQ(a->GetAttackKind(), 2);
  // Health is full already, so adding 50 leaves it at 95, and 5 points of damage then give 90.
  a->AddHealth(50);
  a->TakeDamage(5, 1, 0);
  EXPECT_EQ(a->nHth, 90);
  Npc* b = Person(400, 400);
  // The copy takes the statistics but not the wound: b starts with the full 95 while a has 90.
  b->CopyStats(a);
  EXPECT_EQ(b->stat152, 8);
  EXPECT_EQ(b->nHth, 95);
  EXPECT_EQ(b->DistanceTo(a), a->DistanceTo(b));
  // Offsets of 30 and 40 make a distance of 50; the tolerance of 1 leaves room for rounding.
  b->PosX = 130;
  b->PosY = 140;
  EXPECT_NEAR(b->DistanceTo(a), 50, 1);
  EXPECT_EQ(a->DistanceTo(a), 0);
}

TEST_F(CreatureOnLevelTest, TheSpriteStandsWhereTheFigureIs) {
  Npc* walker = Person(100, 120, 1);
  walker->AttachSpriteAt(layer_, 110, 130, level_);
  Sprite* sprite = walker->sprite;
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(walker->spriteBank, nullptr);
  EXPECT_EQ(walker->spriteBank->FrameCount(), 24);
  EXPECT_EQ(sprite->layer, layer_);
  EXPECT_EQ(sprite->def, walker->spriteBank->def) << "shares the bank's picture";
  EXPECT_EQ(sprite->x, 110);
  // Depth grows with y, so a figure lower on the level gets the larger z: 130 gives 1132.
  EXPECT_EQ(sprite->z, 130 + 1002);
  EXPECT_NE(sprite->flags & SpriteRefList::kHitBox, 0u);
  EXPECT_EQ(sprite->frame, WalkFrame(0, kFacingDown, 1));

  walker->DrawDir = kFacingRight;
  for (int i = 0; i < 12; ++i) {
    walker->MoveToward(200, 130, 1);
    EXPECT_EQ(sprite->x, walker->PosX) << i;
    EXPECT_EQ(sprite->y, walker->PosY);
    EXPECT_EQ(sprite->z, walker->PosY + 1002);
    EXPECT_EQ(sprite->frame, WalkFrame(WalkPhase(walker->AnimCnt), walker->DrawDir, 1)) << i;
  }
  // Up is ten facings from right, so one call cannot finish the turn and returns 0. Turning also
  // resets the walk, which puts the sprite back to phase 0 in its new facing.
  EXPECT_EQ(walker->TurnToward(kFacingUp), 0);
  EXPECT_EQ(sprite->frame, WalkFrame(0, walker->DrawDir, 1));

  Npc* stander = Person(300, 300, 8, 0x501);
  stander->AttachSprite(layer_, level_);
  EXPECT_EQ(stander->spriteBank->FrameCount(), 8);
  EXPECT_EQ(stander->sprite->frame, WalkFrame(0, kFacingLeft, 0));
  EXPECT_EQ(layer_->Count(), 2);
  walker->DetachSprite();
  EXPECT_EQ(walker->sprite, nullptr);
  EXPECT_EQ(walker->spriteBank, nullptr);
  EXPECT_EQ(layer_->Count(), 1);
  stander->AttachSprite(layer_, level_);
  EXPECT_EQ(layer_->Count(), 1) << "a second attach replaces the sprite";
}

}  // namespace
