// Monster: a monster alive on a level, made from its MonsterRecord (not
// owned). The World's live list owns it; its level lists it too.
#pragma once

#include "playfield/creature.h"

class MonsterRecord;

class Monster final : public Creature {
 public:
  // The record's look and walk mode, with the facings of people.
  Monster(World* world, MonsterRecord* record);

  MonsterRecord* record;
};
