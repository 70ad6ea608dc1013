// Fixture for the combat rules: a World (WorldTest: heap checked at the
// end, an action queue) with the tools a test makes, the world's hero,
// monsters made from records built in code, and Fighter, a test double of
// the Creature operations whose getters answer given values while its own
// statistic fields stay 0 (a rule reading a field instead of an operation
// would show). Draws are counted by replaying the generator.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "combat/combat_rules.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "playfield/creature.h"
#include "playfield/hero.h"
#include "playfield/monster.h"
#include "tests/game/world_fixture.h"

namespace combattest {

// The values a Fighter's getters answer.
struct Stats {
  int32_t dex = 0, str = 0, def = 0, knw = 0, res = 0, kind = 0;
};

class Fighter final : public Creature {
 public:
  Fighter(bool hero, Stats stats, int32_t health)
      : Creature(nullptr, 0, 0, 0, 0, hero ? 0 : 1), stats_(stats) {
    nHth = health;
  }

  int32_t GetDex() const override { return stats_.dex; }
  int32_t GetStr() const override { return stats_.str; }
  int32_t GetDef() const override { return stats_.def; }
  int32_t GetKnw() const override { return stats_.knw; }
  int32_t GetRes() const override { return stats_.res; }
  int32_t GetAttackKind() const override { return stats_.kind; }
  void TakeDamage(int32_t n, int32_t physical, int32_t strong) override {
    Creature::TakeDamage(n, physical, strong);
    ++blows;
    lastPhysical = physical;
    lastStrong = strong;
  }

  // A new entry of item, held.
  CarriedItem* Hold(Item* item, int32_t uses = 10) {
    LastItem = new CarriedItem(item, uses);
    items.Add(LastItem);
    return LastItem;
  }

  int32_t blows = 0, lastPhysical = -1, lastStrong = -1;

 private:
  Stats stats_;
};

// Draws from `from` until the generator reaches `to`; -1 when it does not
// within 50.
inline int32_t DrawsBetween(uint32_t from, uint32_t to) {
  CombatRandom r{from};
  for (int32_t n = 0; n <= 50; ++n) {
    if (r.seed == to) return n;
    r.Rand();
  }
  return -1;
}

inline int32_t NextValue(CombatRandom r) { return r.Rand(); }

}  // namespace combattest

class RulesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    hero_ = world_->GetHero();
    fight_.world = world_;
    fight_.hero = hero_;
  }
  void TearDown() override {
    delete fight_.monster;
    WorldTest::TearDown();
  }

  // An item of a group of its own, of 10 uses.
  Item* Tool(uint32_t uid, int32_t kind, uint16_t subtype = 0, uint16_t power = 0, int32_t price = 100,
             uint16_t knowledge = 0) {
    return AddKind(uid, kind, 10, power, subtype, price, knowledge);
  }
  MonsterRecord* Record(uint32_t uid, int32_t health, int32_t dex = 8, int32_t str = 6) {
    MonsterRecord* record = new MonsterRecord;
    record->health = health;
    record->dex = dex;
    record->str = str;
    record->level = 1;
    world_->Monsters().Add(record);
    world_->RegisterRecord(record, uid);
    return record;
  }
  // The fight's monster, made from the record with these item UIDs.
  Monster* MonsterOf(MonsterRecord* record, const std::vector<uint32_t>& items) {
    for (uint32_t uid : items) record->itemUids.Add(uid);
    delete fight_.monster;
    fight_.monster = new Monster(world_, record);
    return fight_.monster;
  }
  // The hero's working values and health.
  void HeroWith(int32_t dex, int32_t def, int32_t health, int32_t hthMax) {
    hero_->workDex = dex;
    hero_->workDef = def;
    hero_->nHth = health;
    hero_->nHthMax = hthMax;
  }
  CarriedItem* HeroHolds(Item* item, int32_t uses = 10) {
    hero_->LastItem = new CarriedItem(item, uses);
    hero_->items.Add(hero_->LastItem);
    return hero_->LastItem;
  }
  void Seed(uint32_t seed) {
    fight_.random.seed = seed;
    start_ = seed;
  }
  int32_t Draws() const { return combattest::DrawsBetween(start_, fight_.random.seed); }
  int32_t Next() const { return combattest::NextValue(fight_.random); }

  Hero* hero_ = nullptr;
  CombatFight fight_;
  uint32_t start_ = 0;
};
