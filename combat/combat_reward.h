// The end of a won fight and of every fight: what the victory gives the
// hero (loot or gold, the monster record's drops, experience, healing,
// the level-up) and the wear of the worn armour and shield. The combat
// state calls ComputeReward once after the monster is defeated and
// WearEquipment at Leave. Draws come from the fight's CombatRandom in the
// order listed; only the loot's fallback uses the runtime's shared Rand.
// Story values are not trusted: products are taken in 64 bits and
// clamped, divisors that could be 0 are guarded, and a drop naming no
// item is ignored.
#pragma once

#include <cstdint>

#include "combat/combat_rules.h"

class Hero;
class World;

// What a victory gives; filled by ComputeReward.
struct CombatReward {
  uint32_t itemId = 0;  // item UID, 0 none
  int32_t gold = 0;
  int32_t xp = 0;
  int32_t healthGain = 0;
  int32_t levelUp = 0;  // 1 when the hero reached the next level
};

// ((Rand modulo 41 + 80) / 12) x the record's health / 10: a factor of 6
// to 10 tenths of the monster's full health. One draw.
int32_t RollGold(CombatRandom* random, int32_t recordHealth);
// A loot item's UID: two RollGold draws give the price window lo = the
// first / 2 .. hi = the second x 2 (both ends included); every item of
// every group except wands and quest items is a candidate when priced in
// it; with candidates one is drawn (Rand modulo count), else the fallback:
// the first such item, replaced by each later one when the runtime's Rand
// modulo 10 is 0. 0 when the world has no such item.
uint32_t PickLoot(CombatRandom* random, World* world, int32_t recordHealth);
// Experience for the victory: (monster level + 2) x 100 / (hero level + 2)
// x (LevExp / 4, 6 or 8 by the hero's level below 3, below 5, else), at
// least 100, x 7 / 10 for a monster of a random encounter, / 100. Pure.
int32_t XpReward(int32_t heroLevel, int32_t levExp, int32_t monsterLevel, int32_t fromEncounter);
// Half of what the fight cost: (the health at the start - the health) / 2
// while the hero lives, else 0. Negative when the hero ends above its
// starting health. Pure.
int32_t HealAfterWin(int32_t workHealth, int32_t health);

// Fills reward and gives it: the loot roll (Rand modulo 7 is 0) or gold,
// 10..19 gold when both came to nothing, then the record's drops in order:
// a give-item action of a known item replaces loot and gold, every other
// action goes onto the world's action queue to run after the fight. The
// hero gets the item, the healing and the gold; a record with the reward
// flag gives exactly the experience to the next level.
void ComputeReward(CombatFight* fight, CombatReward* reward);
// When the hero took damage in the fight: the worn armour, then the worn
// shield, lose a use; a piece used up is no longer worn and its worn-out
// flag is set.
void WearEquipment(Hero* hero);
