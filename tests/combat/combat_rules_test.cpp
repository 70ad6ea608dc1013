/*
 * Tests the rules of a single move, from the hit roll up to a whole flight. The strike tests call
 * the roll and the attack functions with Fighter doubles whose stats are given directly; the fight
 * tests go through MonsterChooseItem, Resolve and FleeAttempt with the fixture's hero and monster.
 * Results are mostly compared exactly for chosen seeds, often together with the number of draws or
 * the seed left behind, so a rule that draws once more or once less shows up even when the damage
 * happens to agree.
 */
#include "combat/combat_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/combat/rules_fixture.h"

namespace {

using combattest::DrawsBetween;
using combattest::Fighter;
using combattest::NextValue;
using combattest::Stats;

constexpr int32_t kNoItem = -1;
// The numbers matter to KindBeats: 0 beats 2, 2 beats 1 and 1 beats 0, so sword beats mace, mace
// beats spear and spear beats sword.
constexpr uint16_t kSword = 0, kSpear = 1, kMace = 2;
constexpr uint16_t kEarth = 0, kFire = 1;

TEST(CombatKinds, EachKindBeatsOneOther) {
  struct Case {
    int32_t a, d;
    bool beats;
  };
  // The rows with -1 guard against a bare (a + 2) % 3 == d, which fits the three winning pairs but
  // would also let -1 beat 1.
  const Case cases[] = {{0, 2, true},  {2, 1, true},  {1, 0, true},  {2, 0, false}, {1, 2, false},
                        {0, 1, false}, {0, 0, false}, {-1, 1, false}, {1, -1, false}};
  for (const Case& c : cases) EXPECT_EQ(KindBeats(c.a, c.d), c.beats) << c.a << " vs " << c.d;
}

TEST(CombatHitRoll, ChanceByRatio) {
  // Below 100 the rows fit 65 + 45 x ratio / 100, cut to a whole number: 76 gives 65 + 34 = 99,
  // and -100 gives 20. At 100 and 500 the chance is a flat 98, so a ratio of 99 with its 109
  // cannot miss while 100 can.
  const int32_t cases[][2] = {{75, 98}, {76, 99}, {99, 109}, {100, 98}, {500, 98}, {0, 65}, {-100, 20}};
  for (const auto& c : cases) EXPECT_EQ(HitChance(c[0]), c[1]) << c[0];
}

class StrikeTest : public RulesTest {
 protected:
  // The first item of each kind a test asks for.
  Item* Weapon(uint16_t subtype) { return Known(0x100 + subtype, kItemWeapon, subtype); }
  Item* Wand(uint16_t element) { return Known(0x200 + element, kItemWand, element); }
  Item* Known(uint32_t uid, int32_t kind, uint16_t subtype) {
    Item* item = world_->GetItem(uid);
    return item != nullptr ? item : Tool(uid, kind, subtype);
  }
};

TEST_F(StrikeTest, RollOf99MissesAtRatio100AndHitsAt99) {
  // The ratio is (attacker Dex + 2) x 100 / (defender Dex + 2): equal Dex of 8 gives 100 and a
  // chance of 98, which a roll of 99 misses.
  Fighter a(true, Stats{8}, 30), d(false, Stats{8}, 30);
  int32_t flags = 0;
  CombatRandom random{80};  // RandBelow(100) gives 99
  EXPECT_EQ(HitRoll(&random, &a, &d, &flags), 0);
  EXPECT_EQ(flags, kResultMiss);
  // Here 99 x 100 / 100 = 99, a chance of 109, so the same roll hits.
  Fighter keen(true, Stats{97}, 30), quick(false, Stats{98}, 30);
  flags = 0;
  random.seed = 80;
  EXPECT_EQ(HitRoll(&random, &keen, &quick, &flags), 1);
  EXPECT_EQ(flags, 0);
}

TEST_F(StrikeTest, ACriticalIsNeverAMiss) {
  // Dex 0 against 100 gives a ratio of 1 and a chance of 65, so many of the seeds miss and a
  // critical mixed up with a miss would be seen.
  Fighter a(true, Stats{0}, 30), d(false, Stats{100}, 30);
  int criticals = 0;
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    CombatRandom random{seed};
    int32_t flags = 0;
    const int hit = HitRoll(&random, &a, &d, &flags);
    if ((flags & kResultCritical) == 0) continue;
    ++criticals;
    ASSERT_EQ(hit, 1) << seed;
  }
  // Without this count the loop would pass even if no critical ever came up.
  EXPECT_GT(criticals, 10);
}

TEST_F(StrikeTest, TheCriticalTestIsUnsigned) {
  // Seed 20 rolls 3, then 9 for the critical: below Dex + 4 only when a
  // negative Dex turns the bound into a huge unsigned one.
  Fighter d(false, Stats{8}, 30);
  // The bounds are 0 + 4 = 4, which 9 does not meet, and -10 + 4 = -6, which becomes a number near
  // 2^32 when unsigned.
  for (const auto& [dex, critical] : {std::pair{0, false}, std::pair{-10, true}}) {
    Fighter a(true, Stats{dex}, 30);
    CombatRandom random{20};
    int32_t flags = 0;
    HitRoll(&random, &a, &d, &flags);
    EXPECT_EQ((flags & kResultCritical) != 0, critical) << dex;
  }
}

TEST_F(StrikeTest, ADefenderDexThatLeavesNoDivisorCountsAsOne) {
  Fighter a(true, Stats{0}, 30);
  // Dex + 2 is 0 or negative here and is taken as 1, for a ratio of 200 and a chance of 98. With
  // -5 used as it stands, 200 / -3 = -66 would give a chance of 36, and the 38 of seed 0 would
  // miss.
  for (int32_t dex : {-2, -5, INT32_MIN}) {
    Fighter d(false, Stats{dex}, 30);
    CombatRandom random{80};  // 99 misses only at chance 98
    int32_t flags = 0;
    EXPECT_EQ(HitRoll(&random, &a, &d, &flags), 0) << dex;
    random.seed = 0;
    EXPECT_EQ(HitRoll(&random, &a, &d, &flags), 1) << dex;
  }
}

// One row of the worked table: a holds a sword (or the wand of its kind)
// and strikes d, who holds, carries or lacks a weapon.
struct Strike {
  const char* name;
  uint32_t seed;
  bool heroStrikes, wand;
  Stats a, d;
  int32_t health;
  int32_t dWeapon;  // kNoItem, or the kind d holds (or only carries)
  bool dHolds;
  int32_t flags, damage, draws, next;
};

TEST_F(StrikeTest, WorkedTable) {
  const Stats hero = {10, 5}, monster = {8, 0, 3};
  // Several rows are best read against each other. A blow of 5 is raised to 7 against a monster
  // with 7 health but stays 5 against 8, and a hero at 7 is spared the raise. A critical that
  // kills reports 4 rather than 12. The monster's critical of 27 drops to 22 against a spear and
  // grows to 30 against a mace, even one that is only carried.
  const Strike cases[] = {
      {"hit", 0, true, false, hero, monster, 30, kNoItem, false, 4, 13, 5, 11797},
      {"miss", 80, true, false, hero, monster, 30, kNoItem, false, 1, 0, 1, 15624},
      {"critical", 207, true, false, hero, monster, 30, kNoItem, false, 12, 27, 5, 5430},
      {"critical, killing", 19, true, false, hero, monster, 30, kNoItem, false, 4, 30, 5, 20869},
      {"finishing", 0, true, false, {10, 1}, monster, 7, kNoItem, false, 4, 7, 5, 11797},
      {"not finished", 0, true, false, {10, 1}, monster, 8, kNoItem, false, 2, 5, 5, 11797},
      {"the hero is never finished", 0, false, false, {10, 1}, {8, 0, 3}, 7, kNoItem, false, 2, 5, 5,
       11797},
      {"monster's critical", 19, false, false, {8, 6}, {10, 0, 4}, 40, kSword, true, 12, 27, 5, 20869},
      {"spear beats sword", 19, false, false, {8, 6}, {10, 0, 4}, 40, kSpear, true, 12, 22, 5, 20869},
      {"sword beats a carried mace", 19, false, false, {8, 6}, {10, 0, 4}, 40, kMace, false, 12, 30, 5,
       20869},
      {"wand, strong", 1, true, true, {0, 0, 0, 10, 0, kFire}, {0, 0, 3, 0, 2, kEarth}, 60, kNoItem, false,
       4, 40, 7, 29358},
      {"wand, weak", 1, true, true, {0, 0, 0, 3, 0, kEarth}, {0, 0, 3, 0, 2, kFire}, 60, kNoItem, false, 2,
       6, 7, 29358},
  };
  for (const Strike& c : cases) {
    SCOPED_TRACE(c.name);
    Fighter a(c.heroStrikes, c.a, 50), d(!c.heroStrikes, c.d, c.health);
    a.Hold(c.wand ? Wand(uint16_t(c.a.kind)) : Weapon(kSword));
    if (c.dWeapon != kNoItem) {
      d.Hold(Weapon(uint16_t(c.dWeapon)));
      // Hold has put the weapon in hand as well; clearing LastItem leaves it among the carried
      // items, where its kind still counts.
      if (!c.dHolds) d.LastItem = nullptr;
    }
    CombatRandom random{c.seed};
    CombatResult r;
    if (c.wand) WandAttack(&random, &a, &d, &r);
    else WeaponAttack(&random, &a, &d, &r, 0);
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.damage, c.damage);
    // A miss stops after the hit roll, one draw; the weapon rows that hit take five and the wand
    // rows seven.
    EXPECT_EQ(DrawsBetween(c.seed, random.seed), c.draws);
    EXPECT_EQ(NextValue(random), c.next);
    EXPECT_EQ(d.nHth, c.health - c.damage);
    if (r.flags == kResultMiss) {
      EXPECT_EQ(d.blows, 0);
      continue;
    }
    EXPECT_EQ(d.lastPhysical, c.wand ? 0 : 1);
    EXPECT_EQ(d.lastStrong, c.flags & kResultStrong);
  }
}

TEST_F(StrikeTest, AWandItsHolderCannotUseDoesNothing) {
  class Unskilled final : public Creature {
   public:
    Unskilled() : Creature(nullptr, 0, 0, 0, 0, 1) {}
    int CanUseItem(const CarriedItem*, const Creature*) const override { return 0; }
  } a;
  a.LastItem = new CarriedItem(Wand(kFire), 5);
  a.items.Add(a.LastItem);
  Fighter d(true, Stats{}, 40);
  CombatRandom random{1};
  CombatResult r;
  WandAttack(&random, &a, &d, &r);
  // The wand is refused before the first draw, so the seed stays 1 and the flags show neither a
  // hit nor a miss.
  EXPECT_EQ(r.flags, 0);
  EXPECT_EQ(random.seed, 1u);
  EXPECT_EQ(d.nHth, 40);
}

TEST_F(StrikeTest, AFighterAlreadyBeatenTakesNoNegativeBlow) {
  for (int32_t health : {0, -5}) {
    Fighter a(true, Stats{10, 5}, 50), d(false, Stats{8, 0, 3}, health);
    a.Hold(Weapon(kSword));
    CombatRandom random{0};
    CombatResult r;
    WeaponAttack(&random, &a, &d, &r, 0);
    // The same blow does 13 in the worked table. Damage is cut to the health left, and without a
    // floor at 0 a health of -5 would make it -5 and lift the beaten fighter back to 0.
    EXPECT_EQ(r.damage, 0) << health;
    EXPECT_EQ(r.flags, kResultStrong) << health;
    EXPECT_EQ(d.nHth, health);
  }
}

TEST_F(StrikeTest, HugeStoryValuesNeverTurnDamageNegative) {
  const int32_t big = INT32_MAX;
  // The values sit at the edges of 32 bits: Str and Def both at the limit, and a Def of
  // -INT32_MAX, where Str minus Def is twice the limit.
  const Stats cases[][2] = {{{10, big}, {8, 0, big}}, {{10, big / 3}, {8, 0, 0}}, {{10, big}, {8, 0, -big}}};
  for (uint32_t seed = 0; seed < 40; ++seed) {
    for (const auto& c : cases) {
      Fighter a(true, c[0], 50), d(false, c[1], big);
      a.Hold(Weapon(kSword));
      CombatRandom random{seed};
      CombatResult r;
      WeaponAttack(&random, &a, &d, &r, 1);
      ASSERT_GT(r.damage, 0) << seed;
      ASSERT_EQ(d.nHth, big - r.damage) << seed;
    }
  }
}

// ---- the moves of the fight ----

class FightTest : public StrikeTest {
 protected:
  static constexpr uint32_t kRecord = 0x600;

  // The table's monster: Dex 8, Str 6, Def 3, health 30.
  Monster* Beast(const std::vector<uint32_t>& items, int32_t health = 30) {
    // The record is shared by the monsters of a test, so health counts only on the first call, and
    // a test that changes the record changes it for later ones. The item list is cleared each
    // time.
    MonsterRecord* record = world_->GetMonster(kRecord);
    if (record == nullptr) record = Record(kRecord, health);
    record->def = 3;
    record->itemUids.Clear();
    return MonsterOf(record, items);
  }
  Item* Potion(uint32_t uid, uint16_t kind, uint16_t power) { return Tool(uid, kItemMagic, kind, power); }
};

TEST_F(FightTest, TheRealHeroAndMonsterStrikeAsTheirOperationsSay) {
  // The worked table's first row with the creatures themselves: the sword's
  // power is the hero's Str.
  Item* sword = Tool(0x10, kItemWeapon, kSword, 5);
  Monster* monster = Beast({});
  HeroWith(10, 4, 40, 40);
  HeroHolds(sword);
  Seed(0);
  CombatResult r;
  EXPECT_EQ(Resolve(&fight_, hero_, monster, &r), 0);
  EXPECT_EQ(r.flags, 4);
  EXPECT_EQ(r.damage, 13);
  EXPECT_EQ(monster->nHth, 17);
  EXPECT_EQ(hero_->LastItem->uses, 9);
  EXPECT_EQ(r.wornOut, 0);
}

TEST_F(FightTest, AHeroWhoCannotMoveEndsBeforeAnyDraw) {
  Monster* monster = Beast({});
  HeroWith(10, 4, 40, 40);
  hero_->workKnw = 5;
  struct Case {
    Item* item;
    int32_t plusStr;
    int32_t reason;
  };
  // Three refusals: nothing in hand, a wand that asks 20 knowledge of a hero with 5, and a potion
  // of kind 2 while plusStr is already set.
  const Case cases[] = {
      {nullptr, 0, kAttackNoItem},
      {Tool(0x20, kItemWand, kFire, 3, 100, 20), 0, kAttackTooLittleKnowledge},
      {Potion(0x21, 2, 3), 3, kAttackEffectActive},
  };
  for (const Case& c : cases) {
    hero_->LastItem = c.item != nullptr ? HeroHolds(c.item) : nullptr;
    hero_->plusStr = c.plusStr;
    Seed(7);
    CombatResult r;
    r.damage = 99;
    EXPECT_EQ(Resolve(&fight_, hero_, monster, &r), c.reason);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.damage, 0) << "reset first";
    EXPECT_EQ(fight_.random.seed, 7u);
  }
}

TEST_F(FightTest, AMissUsesNothingAndTheLastUseWearsTheItemOut) {
  Item* sword = Tool(0x10, kItemWeapon, kSword, 5);
  Monster* monster = Beast({});
  HeroWith(10, 4, 40, 40);
  // The entry has one use left: the miss keeps it, and the hit takes it and removes the entry, so
  // this pointer must not be read after the second Resolve. usedUpItem still names the item.
  CarriedItem* entry = HeroHolds(sword, 1);
  Seed(80);
  CombatResult r;
  Resolve(&fight_, hero_, monster, &r);
  EXPECT_EQ(r.flags, kResultMiss);
  EXPECT_EQ(entry->uses, 1);
  Seed(0);
  Resolve(&fight_, hero_, monster, &r);
  EXPECT_EQ(r.flags, 4);
  EXPECT_EQ(r.wornOut, 1);
  EXPECT_EQ(hero_->LastItem, nullptr);
  EXPECT_EQ(hero_->items.Count(), 0);
  EXPECT_EQ(hero_->usedUpItem, 0x10u);
}

TEST_F(FightTest, AMonsterHoldingNothingMakesNoMove) {
  Monster* monster = Beast({});
  HeroWith(10, 4, 40, 40);
  MonsterChooseItem(&fight_);
  EXPECT_EQ(monster->LastItem, nullptr);
  Seed(3);
  CombatResult r;
  // The hero's empty hand returns kAttackNoItem, but the monster's returns 0: its turn simply
  // passes without a blow.
  EXPECT_EQ(Resolve(&fight_, monster, hero_, &r), 0);
  EXPECT_EQ(r.flags, 0);
  EXPECT_EQ(r.damage, 0);
  EXPECT_EQ(fight_.random.seed, 3u);
  EXPECT_EQ(hero_->nHth, 40);
}

TEST_F(FightTest, PotionsOfTheHero) {
  Monster* monster = Beast({});
  HeroWith(10, 4, 35, 40);
  hero_->workStr = 5;
  struct Case {
    uint16_t kind, power;
    int32_t amount;
  };
  // The amount is what was really gained: 10 on 35 of 40 health gives 5. Kinds 2 and 5 add their
  // whole power to workStr and workRes.
  const Case cases[] = {{0, 10, 5}, {0, 3, 3}, {2, 3, 3}, {5, 2, 2}};
  uint32_t uid = 0x30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    HeroHolds(Potion(uid++, c.kind, c.power), 1);
    hero_->plusStr = hero_->plusRes = 0;
    hero_->nHth = 35;
    const int32_t health = hero_->nHth, str = hero_->workStr, res = hero_->workRes;
    Seed(5);
    CombatResult r;
    EXPECT_EQ(Resolve(&fight_, hero_, monster, &r), 0);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.bonusKind, c.kind);
    EXPECT_EQ(r.amount, c.amount);
    EXPECT_EQ(r.wornOut, 1) << "a potion of one use is used up";
    EXPECT_EQ(fight_.random.seed, 5u);
    EXPECT_EQ(hero_->nHth, c.kind == 0 ? std::min(health + c.power, 40) : health);
    EXPECT_EQ(hero_->workStr, c.kind == 2 ? str + 3 : str);
    EXPECT_EQ(hero_->plusStr, c.kind == 2 ? 3 : 0) << "the one-fight bonus, counted by the getter too";
    EXPECT_EQ(hero_->workRes, c.kind == 5 ? res + 2 : res);
    EXPECT_EQ(hero_->plusRes, c.kind == 5 ? 2 : 0);
  }
}

TEST_F(FightTest, AMonstersHealthPotionStopsAtItsRecordsHealth) {
  Item* potion = Potion(0x40, 0, 10);
  Monster* monster = Beast({0x40});
  monster->nHth = 25;
  MonsterChooseItem(&fight_);
  ASSERT_EQ(monster->LastItem->item, potion);
  CombatResult r;
  Resolve(&fight_, monster, hero_, &r);
  EXPECT_EQ(r.bonusKind, 0);
  EXPECT_EQ(r.amount, 5);
  EXPECT_EQ(monster->nHth, 30);
  // Unlike the hero's, the monster's empty potion stays in hand and is not reported as worn out;
  // the next MonsterChooseItem removes it.
  EXPECT_EQ(monster->LastItem->uses, 0);
  EXPECT_EQ(r.wornOut, 0);
  MonsterChooseItem(&fight_);
  EXPECT_EQ(monster->LastItem, nullptr) << "the used-up potion is thrown away";
  EXPECT_EQ(monster->items.Count(), 0);
}

// ---- the monster's choice ----

TEST_F(FightTest, ChoiceWithFewItemsDrawsNothing) {
  Tool(0x10, kItemWeapon, kSword);
  Potion(0x41, 1, 2);
  Potion(0x42, 0, 5);
  struct Case {
    const char* name;
    std::vector<uint32_t> items;
    uint32_t held;
    int32_t draws;
  };
  const Case cases[] = {
      {"none", {}, 0, 0},
      {"one", {0x41}, 0x41, 0},
      {"only potions, at full health: no weapon to draw, one draw for a potion", {0x41, 0x42}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Monster* monster = Beast(c.items);
    Seed(0);
    MonsterChooseItem(&fight_);
    EXPECT_EQ(monster->LastItem != nullptr ? monster->LastItem->item->Uid() : 0u, c.held);
    EXPECT_EQ(Draws(), c.draws);
  }
}

TEST_F(FightTest, AUsedUpPotionIsDeletedAndNothingIsHeld) {
  Tool(0x10, kItemWeapon, kSword);
  Potion(0x41, 1, 2);
  Monster* monster = Beast({0x41, 0x10});
  monster->LastItem = monster->items.At(0);
  monster->LastItem->uses = 0;
  monster->nHth = 0;  // stops right after the cleanup
  MonsterChooseItem(&fight_);
  EXPECT_EQ(monster->LastItem, nullptr);
  ASSERT_EQ(monster->items.Count(), 1);
  EXPECT_EQ(monster->items.At(0)->item->Uid(), 0x10u);
}

TEST_F(FightTest, APotionUsedUpBeforeAFlightIsThrownAwayToo) {
  Tool(0x10, kItemWeapon, kSword);
  Potion(0x41, 1, 2);
  Monster* monster = Beast({0x10, 0x41});
  // The used-up potion is not the item in hand, so the cleanup has to look at everything carried.
  monster->items.At(1)->uses = 0;
  monster->LastItem = monster->items.At(0);  // the flight's blow left the sword in hand
  MonsterChooseItem(&fight_);
  ASSERT_EQ(monster->items.Count(), 1);
  EXPECT_EQ(monster->LastItem, monster->items.At(0));
}

TEST_F(FightTest, BelowFortyPercentAHealthPotionIsHeld) {
  Tool(0x10, kItemWeapon, kSword);
  Potion(0x42, 0, 5);
  // 11 of 30 is 36 percent and 12 is exactly 40, which is no longer below.
  for (const auto& [health, potion] : {std::pair{11, true}, std::pair{12, false}}) {
    Monster* monster = Beast({0x10, 0x42});
    monster->nHth = health;
    Seed(0);
    MonsterChooseItem(&fight_);
    EXPECT_EQ(monster->LastItem->item->kind, potion ? kItemMagic : kItemWeapon) << health;
  }
  Monster* monster = Beast({0x10, 0x42});
  monster->record->health = 0;  // no share to compare: the rule is skipped
  monster->nHth = 5;
  MonsterChooseItem(&fight_);
  EXPECT_EQ(monster->LastItem->item->kind, kItemWeapon);
}

TEST_F(FightTest, OneInFiveAnotherPotionIsHeldBelowFullHealth) {
  // Seed 8 draws the sword, then 0 modulo 5; seed 0 the sword, then 2.
  Tool(0x10, kItemWeapon, kSword);
  Potion(0x41, 2, 3);
  struct Case {
    uint32_t seed;
    int32_t health;
    int32_t kind;
  };
  // The third row has the same seed as the first, but a monster at full health keeps its weapon;
  // the draw is made anyway.
  const Case cases[] = {{8, 29, kItemMagic}, {0, 29, kItemWeapon}, {8, 30, kItemWeapon}};
  for (const Case& c : cases) {
    Monster* monster = Beast({0x10, 0x41});
    monster->nHth = c.health;
    Seed(c.seed);
    MonsterChooseItem(&fight_);
    EXPECT_EQ(monster->LastItem->item->kind, c.kind) << c.seed << " " << c.health;
    EXPECT_EQ(Draws(), 2);
  }
}

// ---- the flight ----

struct Flight {
  const char* name;
  uint32_t seed;
  int32_t dex, health, hthMax;
  int32_t flags, damage, left, draws, next;
};

TEST_F(FightTest, FlightTable) {
  // A blow that would kill leaves 10 health when the hero had more than a quarter of HthMax: 12 of
  // 40 drops by 2. Health of 10 is exactly the quarter, so the blow kills. With 6 of 20 the rule
  // applies, but 10 would be a gain, so the hero stays at 6 and the damage is 0.
  const Flight cases[] = {
      {"a parting blow that would kill", 0, 10, 12, 40, 4, 2, 10, 7, 32285},
      {"away", 1, 10, 12, 40, 0, 0, 12, 1, 18467},
      {"forced after a miss", 117, 8, 40, 40, 4, 13, 27, 6, 12074},
      {"a quarter of HthMax is not enough", 0, 10, 10, 40, 4, 10, 0, 7, 32285},
      {"never more health than before", 0, 10, 6, 20, 4, 0, 6, 7, 32285},
  };
  Item* sword = Tool(0x10, kItemWeapon, kSword);
  for (const Flight& c : cases) {
    SCOPED_TRACE(c.name);
    Monster* monster = Beast({0x10});
    hero_->items.Clear();
    HeroWith(c.dex, 4, c.health, c.hthMax);
    HeroHolds(sword);
    Seed(c.seed);
    CombatResult r;
    FleeAttempt(&fight_, &r);
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.damage, c.damage);
    EXPECT_EQ(hero_->nHth, c.left);
    EXPECT_EQ(Draws(), c.draws);
    EXPECT_EQ(Next(), c.next);
    EXPECT_EQ(monster->LastItem, c.flags != 0 ? monster->items.At(0) : nullptr);
  }
}

TEST_F(FightTest, AFlightFromAMonsterWithoutWeaponOrWandGetsAway) {
  Potion(0x41, 1, 2);
  Potion(0x42, 0, 5);
  Monster* monster = Beast({0x41, 0x42});
  HeroWith(10, 4, 12, 40);
  // With this seed and Dex the table's flight fails, but two potions offer nothing to strike with,
  // so the hero leaves unharmed after one draw.
  Seed(0);
  CombatResult r;
  FleeAttempt(&fight_, &r);
  EXPECT_EQ(r.flags, 0);
  EXPECT_EQ(Draws(), 1);
  EXPECT_EQ(hero_->nHth, 12);
  EXPECT_EQ(monster->LastItem, nullptr);
}

TEST_F(FightTest, AWandsPartingBlowIsMagical) {
  Tool(0x20, kItemWand, kFire, 3);
  Potion(0x41, 1, 2);
  Monster* monster = Beast({0x41, 0x20});
  monster->nKnw = 10;
  HeroWith(10, 4, 40, 40);
  Seed(0);
  CombatResult r;
  FleeAttempt(&fight_, &r);
  // The potion stands first in the list, yet the wand is taken, since a potion cannot deal the
  // parting blow.
  EXPECT_EQ(monster->LastItem->item->kind, kItemWand);
  EXPECT_NE(r.flags & (kResultHit | kResultStrong), 0);
  EXPECT_GT(r.damage, 0);
  EXPECT_EQ(hero_->nLevDamMag, r.damage);
  EXPECT_EQ(hero_->nLevDamPhy, 0);
}

}  // namespace
