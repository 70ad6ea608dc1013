// Hero: the one creature the player leads; owned by the World. Over the
// creature it keeps the money, experience and the worn armour and shield
// (entries of its own carried items, null when none; removing an entry
// through RemoveCarriedItem clears them).
#pragma once

#include <cstdint>

#include "playfield/creature.h"

class Hero final : public Creature {
 public:
  // The hero's starting look: no premade strip, body 21.
  explicit Hero(World* world) : Creature(world, 0, 21, 0, 0, 0) {
    WatchEntryPointer(&Armor);
    WatchEntryPointer(&Shield);
  }

  int32_t nExp = 0;
  int32_t nMoney = 0;
  CarriedItem* Armor = nullptr;
  CarriedItem* Shield = nullptr;
};
