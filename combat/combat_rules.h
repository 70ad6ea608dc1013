// The rules of a move in the fight: the hit and critical roll, weapon and
// wand damage with the kind advantage, potions, the move a fighter's held
// item makes, the monster's choice of item and the parting blow of a
// flight. The combat state calls them once per move; they draw only from
// the fight's CombatRandom (and, where a monster picks a random potion,
// Creature::PickItemOfType's shared Rand), in the order listed at each
// rule: the order and number of draws are part of the rules.
//
// The strikes work on any two creatures through their operations (the
// hero's item bonuses and a monster's caps apply); the hero is the
// creature whose isPerson is 0. The moves of the fight know its typed hero
// and monster. Divisions truncate toward zero; products that story values
// could overflow are taken in 64 bits and clamped to the int32 range, so
// damage never wraps negative. A fighter holding nothing makes no move.
#pragma once

#include <cstdint>

#include "combat/combat_random.h"

class Creature;
class Hero;
class Monster;
class World;

// ResultFlags of a CombatResult.
constexpr int32_t kResultMiss = 1;      // alone: the move missed
constexpr int32_t kResultHit = 2;
constexpr int32_t kResultStrong = 4;    // a strong or killing blow
constexpr int32_t kResultCritical = 8;

// Kinds of a potion (a magic item's subtype).
constexpr int32_t kPotionHealth = 0;

// The outcome of one move; reset before every move.
struct CombatResult {
  int32_t flags = 0;       // ResultFlags; 0 for a potion or no move
  int32_t wornOut = 0;     // 1: the mover's item was used up by this move
  int32_t damage = 0;
  int32_t bonusKind = -1;  // the potion's kind (0 health, 1..5 Dex, Str, Def, Knw, Res), -1 none
  int32_t amount = 0;      // what the potion really gave
  int32_t reason = 0;      // the hero's AttackMode when it could not move, else 0

  void Reset() { *this = CombatResult(); }
};

// One fight as the rules see it: its generator, the world and the two
// fighters (the world owns the hero and a map's monster; a monster of a
// random encounter belongs to the combat state). Kept by the combat state
// from Enter to Leave.
struct CombatFight {
  CombatRandom random;
  World* world = nullptr;
  Hero* hero = nullptr;
  Monster* monster = nullptr;
};

// Kind a beats kind d when (a + 2) mod 3 = d: 0 beats 2, 2 beats 1, 1
// beats 0 (weapon kinds and wand elements alike). A negative kind (none)
// neither beats nor is beaten.
bool KindBeats(int32_t a, int32_t d);
// The percent chance of a hit at this Dex ratio (x 100): ratio x 45 / 100
// + 65 below 100 (99 and more from 76 on: no miss), else 98.
int32_t HitChance(int32_t ratio);

// ---- strikes ----------------------------------------------------------------

// Draws the roll (RandBelow 100) and, on a roll below chance / 3, the
// critical (RandBelow 30; critical when below a's Dex + 4, unsigned):
// flags gets kResultCritical. A roll above the chance sets flags to
// kResultMiss and answers 0; else 1. A critical is never a miss.
int HitRoll(CombatRandom* random, const Creature* a, const Creature* d, int32_t* flags);
// a strikes d with the weapon in hand: the hit roll (a miss ends it unless
// force), d's defence (none for Def 0, 2 x Def for a critical, else a draw
// below 2 x Def, unsigned, plus 2 x Def), the kind advantage, the blow
// (RandBelow 31 for a strong one, RandBelow 5 for a weak one), the spread
// (RandBelow 20, RandBelow 2), then the finishing and killing rules; d
// takes the damage as physical.
void WeaponAttack(CombatRandom* random, Creature* a, Creature* d, CombatResult* r, int32_t force);
// a casts the wand in hand at d, when a can use it: no hit roll and no
// critical; d's resistance and defence draws, the element advantage, the
// dice (RollDice 3, 3), the spread and the same finishing rules; d takes
// the damage as magical.
void WandAttack(CombatRandom* random, Creature* a, Creature* d, CombatResult* r);

// ---- moves of the fight -------------------------------------------------

// a (the hero or the monster) drinks the potion in hand, when it can use
// it: health up to its maximum, or one statistic raised by the power (the
// hero's one-fight plus value set to it as well). No draw.
void UsePotion(CombatFight* fight, Creature* a, Creature* d, CombatResult* r);
// The move of a's held item against d, into r (reset first): a hero who
// cannot move (GetAttackMode) ends it with that reason, before any draw;
// a weapon strikes, a wand casts, a potion is drunk. Unless it missed,
// the item then loses a use (wornOut when that used it up). The reason.
int32_t Resolve(CombatFight* fight, Creature* a, Creature* d, CombatResult* r);
// The monster's item for its next move: a used-up potion is thrown away;
// with two items or more, a random one that is not a potion, then maybe a
// potion (one in five, below full health) or a health potion (below 40 %
// of its record's health). With no item it holds nothing.
void MonsterChooseItem(CombatFight* fight);
// The hero turns to run: on an odd draw (or a beaten or empty-handed
// monster) the hero gets away with r's flags 0. Else the monster strikes
// the parting blow with a weapon (forced through a missed roll) or a wand.
// A hero above a quarter of its maximum health whom the blow would kill
// keeps HthMax / 8 + 5 health (never more than it had).
void FleeAttempt(CombatFight* fight, CombatResult* r);
