// Monster: a monster alive on a level, made from its MonsterRecord (not
// owned), with the record's statistics and items. The World's live list
// owns a monster of the map and its level lists it too; one made for a
// random encounter belongs to the fight. Monsters chase the hero.
#pragma once

#include "playfield/creature.h"

class MonsterRecord;

class Monster final : public Creature {
 public:
  // The record's look, walk mode (modes 6 to 9 with the facings of
  // people; always a full strip), statistics and items: each item UID the
  // World knows, with its uses, a magic item with one use.
  Monster(World* world, MonsterRecord* record);

  // Health up to the record's health.
  void AddHealth(int32_t n) override;
  void AddDex(int32_t n) override { nDex += n; }
  void AddStr(int32_t n) override { nStr += n; }
  void AddDef(int32_t n) override { nDef += n; }
  void AddKnw(int32_t n) override { nKnw += n; }
  void AddRes(int32_t n) override { nRes += n; }
  // Using an item: a magic item loses a use; nothing is ever removed (0).
  int ConsumeItem(CarriedItem* entry) override;

  // The record's text paired with the item in hand; null with nothing in
  // hand or an item the record does not list.
  const char* GetItemText() const;

  MonsterRecord* record;
  int32_t stat216 = 0;       // the record's further value, for combat
  int32_t fromEncounter = 0;  // 1: made for a random encounter
};
