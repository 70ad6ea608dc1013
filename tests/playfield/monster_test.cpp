/*
 * Checks that a monster takes its statistics and items from its record and then changes them by
 * its own rules. Each test fills a record through Wolf() and constructs a Monster from it. The
 * item kinds have to be registered before that, because construction looks up the record's UIDs
 * and leaves out those it cannot find.
 */
#include "playfield/monster.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/string_util.h"
#include "tests/playfield/field_fixture.h"

namespace {

class MonsterTest : public FieldTest {
 protected:
  // Record 0x600 with every statistic, carrying a weapon, an unknown item
  // and a magic item, with a text for each.
  MonsterRecord* Wolf() {
    MonsterRecord* r = MonsterRecordWith(0x600, 1);
    r->dex = 4;
    r->str = 5;
    r->knw = 6;
    r->def = 7;
    r->res = 8;
    r->health = 30;
    r->level = 3;
    r->attackKind = 2;
    r->stat216 = 77;
    AddKind(0x10, kItemWeapon, 12);
    AddKind(0x11, kItemMagic, 9);
    // 0x99 has no kind, so the monster carries two items while the record keeps three UIDs and
    // three texts.
    for (uint32_t uid : {0x10u, 0x99u, 0x11u}) r->itemUids.Add(uid);
    for (const char* text : {"bites", "lost", "howls"}) r->itemTexts.Add(DupString(text));
    return r;
  }
};

TEST_F(MonsterTest, AMonsterHasItsRecordsStatisticsAndItems) {
  MonsterRecord* record = Wolf();
  Monster wolf(world_, record);
  EXPECT_EQ(std::to_string(wolf.nDex) + std::to_string(wolf.nStr) + std::to_string(wolf.nKnw) +
                std::to_string(wolf.nDef) + std::to_string(wolf.nRes),
            "45678");
  EXPECT_EQ(wolf.nHth, 30);
  EXPECT_EQ(wolf.nLev, 3);
  EXPECT_EQ(wolf.GetAttackKind(), 2);
  EXPECT_EQ(wolf.stat216, 77);
  EXPECT_EQ(wolf.fromEncounter, 0);
  ASSERT_EQ(wolf.items.Count(), 2) << "the unknown UID is skipped";
  EXPECT_EQ(wolf.items.At(0)->uses, 12);
  EXPECT_EQ(wolf.items.At(1)->uses, 1) << "a magic item has one use";

  // The magic item falls from 1 use to 0 but stays in the list; the weapon keeps its 12.
  EXPECT_EQ(wolf.ConsumeItem(wolf.items.At(1)), 0);
  EXPECT_EQ(wolf.items.At(1)->uses, 0);
  EXPECT_EQ(wolf.ConsumeItem(wolf.items.At(0)), 0);
  EXPECT_EQ(wolf.items.At(0)->uses, 12);
  EXPECT_EQ(wolf.items.Count(), 2);

  // 30 - 20 leaves 10, 5 more make 15, and adding 50 stops at the record's health of 30.
  wolf.TakeDamage(20, 1, 0);
  wolf.AddHealth(5);
  EXPECT_EQ(wolf.nHth, 15);
  wolf.AddHealth(50);
  EXPECT_EQ(wolf.nHth, 30);
  wolf.AddDex(2);
  wolf.AddRes(-3);
  EXPECT_EQ(wolf.GetDex(), 6);
  EXPECT_EQ(wolf.GetRes(), 5);
}

TEST_F(MonsterTest, AMonstersTextForTheItemInHand) {
  MonsterRecord* record = Wolf();
  Monster wolf(world_, record);
  EXPECT_EQ(wolf.GetItemText(), nullptr);
  wolf.LastItem = wolf.items.At(0);
  EXPECT_STREQ(wolf.GetItemText(), "bites");
  wolf.LastItem = wolf.items.At(1);
  EXPECT_STREQ(wolf.GetItemText(), "howls") << "paired by the UID's place in the record's list";
  // Place 2 of the UID list now has no partner among the texts.
  record->itemTexts.RemoveAt(2);
  EXPECT_EQ(wolf.GetItemText(), nullptr) << "no text for it";
  CarriedItem stranger(AddKind(0x12, kItemWeapon, 1), 1);
  wolf.LastItem = &stranger;
  EXPECT_EQ(wolf.GetItemText(), nullptr);
  // stranger is destroyed before wolf, so wolf must not keep pointing at it.
  wolf.LastItem = nullptr;
}

}  // namespace
