/*
 * Tests the hero's rules: class, levels, working statistics, health, the use of items and the
 * quest log. Apart from the table for ProfileOf, which needs no world, the cases work on the
 * fixture's hero_, set its fields directly and call one rule at a time. Init sets the statistics
 * and derives the full health from them. RecalcWorkingStats is called before totals or attack
 * modes are read, and it also clears the changed flag that damage sets.
 */
#include "playfield/hero.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/playfield/field_fixture.h"

namespace {

class HeroTest : public FieldTest {
 protected:
};

TEST(HeroProfile, ClassesFromTheSharesOfDexStrAndKnw) {
  struct Case {
    int32_t dex, str, knw, lev;
    HeroProfile want;
  };
  // The shares add up to 100 in every row but the last, so they read as percentages. A bonus
  // depends on the level as well: 40/40/20 earns 4 at level 25 and nothing at level 9. The row of
  // zeros makes sure that an empty sum is not divided by.
  const Case cases[] = {
      {60, 20, 20, 25, {1, 0, 0, 4}},  {20, 60, 20, 25, {2, 0, 4, 0}},  {20, 20, 60, 25, {3, 0, 4, 0}},
      {40, 40, 20, 25, {4, 0, 0, 4}},  {40, 20, 40, 25, {5, 0, 4, 0}},  {20, 40, 40, 25, {6, 2, 0, 0}},
      {34, 33, 33, 25, {7, 0, 4, 0}},  {50, 25, 25, 25, {0, 0, 0, 0}},  {40, 40, 20, 9, {4, 0, 0, 0}},
      {37, 37, 26, 25, {7, 0, 4, 4}},  // class 7 overrides 4; 4's bonus stays
      {0, 0, 0, 25, {0, 0, 0, 0}},     // no shares at all
  };
  for (const Case& c : cases) {
    const HeroProfile p = ProfileOf(c.dex, c.str, c.knw, c.lev);
    // Joined into one string so that a failure shows all four numbers together.
    EXPECT_EQ(std::to_string(p.profil) + " " + std::to_string(p.dex) + " " + std::to_string(p.def) + " " +
                  std::to_string(p.res),
              std::to_string(c.want.profil) + " " + std::to_string(c.want.dex) + " " +
                  std::to_string(c.want.def) + " " + std::to_string(c.want.res))
        << c.dex << "/" << c.str << "/" << c.knw;
  }
}

TEST_F(HeroTest, InitAndProgress) {
  hero_->Init(3, 40, 40, 5, 0, 20, 6, 1, std::string(120, 'n').c_str());
  EXPECT_EQ(std::string(hero_->name), std::string(99, 'n'));
  // Health is (level + 2 * strength + 3) * 5, here 86 * 5 = 430.
  EXPECT_EQ(hero_->nHth, (3 + 80 + 3) * 5);
  EXPECT_EQ(hero_->nHthMax, hero_->nHth);
  EXPECT_EQ(hero_->nLevDam, 2 * hero_->nHth);
  EXPECT_EQ(hero_->nLevExp, 100);
  EXPECT_EQ(hero_->nProfil, 4);
  hero_->Init(1, 1, 1, 1, 0, 1, 1, 0, nullptr);
  EXPECT_EQ(std::string(hero_->name), std::string(99, 'n')) << "no name given keeps it";
}

TEST_F(HeroTest, LevelUpToTenLeavesTheDamageCountersAloneElevenUsesThem) {
  hero_->Init(9, 10, 10, 5, 0, 0, 20, 0, "Ada");
  hero_->nExp = 950;
  hero_->nLevExp = 900;
  // Large enough to raise defence and resistance if they were looked at, which must not happen on
  // reaching level 10.
  hero_->nLevDamPhy = 10000;
  hero_->nLevDamMag = 10000;
  // The argument picks the statistic to raise: 1 dexterity, 2 strength, 4 knowledge.
  hero_->LevelUp(2);
  EXPECT_EQ(hero_->nLev, 10);
  EXPECT_EQ(hero_->nStr, 11);
  // Experience beyond the threshold is kept: 950 - 900 = 50.
  EXPECT_EQ(hero_->nExp, 50);
  EXPECT_EQ(hero_->nLevExp, 1000);
  EXPECT_EQ(hero_->nHth, (10 + 22 + 3) * 5);
  EXPECT_EQ(hero_->nHthMax, hero_->nHth);
  EXPECT_EQ(hero_->nDef, 5);
  EXPECT_EQ(hero_->nRes, 20);
  hero_->LevelUp(1);
  EXPECT_EQ(hero_->nLev, 11);
  EXPECT_EQ(hero_->nDex, 11);
  EXPECT_EQ(hero_->nDef, 6);
  EXPECT_EQ(hero_->nRes, 21);
  // Level 11 turned the counters into one point each of defence and resistance, and then starts
  // them again from zero.
  EXPECT_EQ(hero_->nLevDamPhy, 0);
  EXPECT_EQ(hero_->nLevDamMag, 0);
  EXPECT_EQ(hero_->nLevDam, 2 * hero_->nHth);
  hero_->LevelUp(4);
  EXPECT_EQ(hero_->nKnw, 1);
  // In whole numbers 1 * 3 / 4 + 5 is 5, so a resistance of 21 is left alone.
  EXPECT_EQ(hero_->nRes, 21) << "21 is not below 1 * 3 / 4 + 5";
  hero_->nRes = 2;
  hero_->LevelUp(3);
  // 2 is below that bound of 5 and moves up by one point, not all the way.
  EXPECT_EQ(hero_->nRes, 3) << "raised toward knowledge";
}

TEST_F(HeroTest, GettersAddBoostsAndTheItemInHand) {
  hero_->Init(1, 10, 10, 4, 0, 10, 6, 1, "Ada");
  hero_->RecalcWorkingStats();
  hero_->plusDex = 2;
  hero_->plusKnw = 1;
  EXPECT_EQ(hero_->GetDex(), 12);
  EXPECT_EQ(hero_->GetStr(), 10);
  // With nothing in hand the kind is 1; below it follows the subtype of the item held.
  EXPECT_EQ(hero_->GetAttackKind(), 1);
  hero_->LastItem = Carry(AddKind(1, kItemWand, 10, 0, 2), 5);
  EXPECT_EQ(hero_->GetStr(), 3) << "an item without bonus in hand";
  EXPECT_EQ(hero_->GetKnw(), 11);
  EXPECT_EQ(hero_->GetAttackKind(), 2);
  hero_->LastItem = Carry(AddKind(2, kItemWeapon, 10, 5, 1), 5);
  // A weapon's bonus of 5 counts for both: strength 10 + 5, and knowledge 10 + 1 + 5.
  EXPECT_EQ(hero_->GetStr(), 15);
  EXPECT_EQ(hero_->GetKnw(), 16);
  EXPECT_EQ(hero_->GetAttackKind(), 1);
  hero_->Armor = Carry(AddKind(3, kItemArmour, 10, 4), 5);
  hero_->Shield = Carry(AddKind(4, kItemShield, 10, 2), 5);
  hero_->AddDef(1);
  hero_->RecalcWorkingStats();
  // Own defence 4, armour 4 and shield 2. The point from AddDef, given before the recalculation,
  // is not part of the sum.
  EXPECT_EQ(hero_->GetDef(), 4 + 4 + 2);
}

TEST_F(HeroTest, HealthAndDamage) {
  hero_->Init(1, 10, 10, 4, 0, 10, 6, 1, "Ada");
  const int32_t full = hero_->nHthMax;
  hero_->TakeDamage(7, 1, 0);
  hero_->TakeDamage(3, 0, 4);
  EXPECT_EQ(hero_->nHth, full - 10);
  // Both hits lower health by 10 together, but each goes to its own counter, chosen by the last
  // argument: 0 is physical and 4 magical.
  EXPECT_EQ(hero_->nLevDamPhy, 7);
  EXPECT_EQ(hero_->nLevDamMag, 3);
  EXPECT_EQ(hero_->changed, 1);
  hero_->AddHealth(4);
  EXPECT_EQ(hero_->nHth, full - 6);
  hero_->AddHealth(100);
  EXPECT_EQ(hero_->nHth, full);
  hero_->RecalcWorkingStats();
  EXPECT_EQ(hero_->changed, 0);
}

TEST_F(HeroTest, AttackModes) {
  hero_->Init(1, 10, 10, 4, 0, 10, 6, 1, "Ada");
  hero_->RecalcWorkingStats();
  EXPECT_EQ(hero_->GetAttackMode(), kAttackNoItem);
  struct Case {
    int32_t kind;
    uint16_t subtype, knowledge;
    int32_t plusStr;
    AttackMode mode;
  };
  // The hero's knowledge is 10, which is enough for a wand asking for 10 but not 11; the item's
  // own bonus of 1 doesn't help. Too little knowledge is reported before an active effect, as the
  // last row shows, and the effect matters only for subtype 2.
  const Case cases[] = {
      {kItemWeapon, 0, 40, 0, kAttackReady},           {kItemWand, 1, 11, 0, kAttackTooLittleKnowledge},
      {kItemWand, 1, 10, 0, kAttackReady},             {kItemMagic, 2, 0, 3, kAttackEffectActive},
      {kItemMagic, 2, 0, 0, kAttackReady},             {kItemMagic, 0, 0, 3, kAttackReady},
      {kItemMagic, 2, 12, 3, kAttackTooLittleKnowledge},
  };
  uint32_t uid = 10;
  for (const Case& c : cases) {
    hero_->LastItem = Carry(AddKind(uid++, c.kind, 10, 1, c.subtype, 100, c.knowledge), 5);
    hero_->plusStr = c.plusStr;
    EXPECT_EQ(hero_->GetAttackMode(), c.mode) << uid;
    // Stricter than the attack mode: the weapon asking for 40 is ready to attack with, yet
    // CanUseItem refuses it.
    EXPECT_EQ(hero_->CanUseItem(hero_->LastItem, nullptr), c.knowledge <= 10 ? 1 : 0);
  }
  EXPECT_EQ(hero_->CanUseItem(nullptr, nullptr), 0);
}

TEST_F(HeroTest, ConsumingAnItem) {
  CarriedItem* last = Carry(AddKind(0x31, kItemMagic), 1);
  CarriedItem* forever = Carry(AddKind(0x32, kItemArmour), 1000);
  CarriedItem* some = Carry(AddKind(0x33, kItemMagic), 5);
  hero_->LastItem = last;
  hero_->Armor = forever;
  // Returns 1 only when the last use is spent and the entry deleted. From here on last must not be
  // followed.
  EXPECT_EQ(hero_->ConsumeItem(last), 1);
  EXPECT_EQ(hero_->LastItem, nullptr) << "no pointer is left at the deleted entry";
  EXPECT_EQ(hero_->usedUpItem, 0x31u);
  EXPECT_EQ(hero_->items.Count(), 2);
  EXPECT_EQ(hero_->ConsumeItem(forever), 0);
  // 1000 uses are unlimited and never count down.
  EXPECT_EQ(forever->uses, 1000);
  EXPECT_EQ(hero_->Armor, forever);
  EXPECT_EQ(hero_->ConsumeItem(some), 0);
  EXPECT_EQ(some->uses, 4);
  EXPECT_EQ(hero_->ConsumeItem(nullptr), 0);
}

TEST_F(HeroTest, AnItemsValueByTheUsesLeft) {
  Carry(AddKind(1, kItemWeapon, 10, 0, 0, 100), 5);
  Carry(AddKind(2, kItemWeapon, 10, 0, 0, 100), 7);
  Carry(AddKind(3, kItemQuest, 1000, 0, 0, 250), 3);
  Carry(AddKind(4, kItemWeapon, 10, 0, 0, 10000), 2000000000);  // a damaged save's uses
  Carry(AddKind(5, kItemWeapon, 10, 0, 0, 100), -5);
  Item* noUses = AddKind(6, kItemWeapon, 10, 0, 0, 100);
  Carry(noUses, 3);
  // Set to zero after carrying, so the value would be divided by zero without a check.
  noUses->uses = 0;
  // The value shrinks with the uses left: 5 of 10 gives 50. For 7 of 10 the expected result is 69,
  // not the exact 70, so a change in rounding shows up here. Quest items keep their full value,
  // too many uses are held to the full value, and negative ones give 0.
  const int32_t want[] = {50, 69, 250, 10000, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(hero_->ItemValueByUsage(i), want[i]) << i;
  EXPECT_EQ(hero_->ItemValueByUsage(-1), -1);
  EXPECT_EQ(hero_->ItemValueByUsage(6), -1);
}

TEST_F(HeroTest, QuestLog) {
  AddQuest(0x71, "find");
  AddQuest(0x72, "bring");
  hero_->AddQuest(0x71);
  hero_->AddQuest(0x71);
  // No quest 0x99 is registered, so nothing is added, just as for the repeated 0x71 above.
  hero_->AddQuest(0x99);
  hero_->AddQuest(0x72);
  ASSERT_EQ(hero_->quests.Count(), 2);
  hero_->SetQuestDone(0x72);
  EXPECT_EQ(hero_->quests.At(0)->Done, 0);
  EXPECT_EQ(hero_->quests.At(1)->Done, 1);
}

TEST_F(HeroTest, CopyingStatsStartsTheProgressAfresh) {
  Hero other(world_);
  other.Init(5, 30, 30, 7, 3, 40, 9, 2, "Bo");
  hero_->nExp = 500;
  hero_->nLevDamPhy = 70;
  hero_->CopyStats(&other);
  EXPECT_EQ(hero_->nLev, 5);
  // The fifth argument of Init.
  EXPECT_EQ(hero_->stat152, 3);
  // Worked out again from the copied level 5 and strength 30: 68 * 5 = 340.
  EXPECT_EQ(hero_->nHth, (5 + 60 + 3) * 5);
  EXPECT_EQ(hero_->nHthMax, hero_->nHth);
  EXPECT_EQ(hero_->nExp, 0);
  EXPECT_EQ(hero_->nLevDamPhy, 0);
  EXPECT_EQ(hero_->nProfil, other.nProfil);
}

}  // namespace
