#include "combat/combat_rules.h"

#include "combat/divide.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "playfield/creature.h"
#include "playfield/hero.h"
#include "playfield/monster.h"

namespace {

// Draws of an entry of a wanted category before the first such entry is
// taken as it is.
constexpr int kMaxEntryDraws = 1000;
constexpr int32_t kNoKind = -1;

bool IsHero(const Creature* c) { return c->isPerson == 0; }

const Item* ItemOf(const CarriedItem* entry) { return entry != nullptr ? entry->item : nullptr; }
const Item* Held(const Creature* c) { return ItemOf(c->LastItem); }

int32_t KindOf(const CarriedItem* entry) {
  const Item* item = ItemOf(entry);
  return item != nullptr ? int32_t(item->subtype) : kNoKind;
}

// The kind d defends with: its held item's, else its first carried item's.
int32_t DefendingKind(const Creature* d) {
  if (d->LastItem != nullptr) return KindOf(d->LastItem);
  return d->items.Count() > 0 ? KindOf(d->items.At(0)) : kNoKind;
}

int32_t Scaled(int64_t value, int64_t times, int64_t by) { return Saturate32(value * times / by); }
int32_t Twice(int32_t value) { return Saturate32(2 * int64_t(value)); }

// The weapon's defence: none for Def 0, 2 x Def for a critical (no draw),
// else an unsigned draw below 2 x Def, plus 2 x Def.
int32_t WeaponDefence(CombatRandom* random, int32_t def, bool critical) {
  if (def == 0) return 0;
  const int32_t twice = Twice(def);
  if (critical) return twice;
  return Saturate32(int64_t(uint32_t(random->Rand()) % uint32_t(twice)) + twice);
}

// The wand's resistance or defence: none for 0, else a signed draw below
// 2 x value, plus 2 x value.
int32_t WandGuard(CombatRandom* random, int32_t value) {
  if (value == 0) return 0;
  const int32_t twice = Twice(value);
  return Saturate32(int64_t(Modulo(random->Rand(), twice)) + twice);
}

// The weapon kinds: h of a's held item against m of d's, compared only
// when d carries a weapon; else a hero's sword gains a tenth.
int32_t WithKindAdvantage(const Creature* a, const Creature* d, int32_t atk) {
  const int32_t h = KindOf(a->LastItem);
  if (d->HasWeapon() == 0) return IsHero(a) && h == 0 ? Scaled(atk, 11, 10) : atk;
  const int32_t m = DefendingKind(d);
  if (KindBeats(h, m)) atk = Scaled(atk, 11, 10);
  if (KindBeats(m, h)) atk = Scaled(atk, 9, 10);
  return atk;
}

// The raw weapon damage and its hit flag.
int64_t WeaponBlow(CombatRandom* random, int32_t atk, int32_t def, int32_t* flags) {
  if (atk <= def) {
    *flags |= kResultHit;
    return random->RandBelow(5) + 1;
  }
  *flags |= atk > Scaled(def, 3, 2) ? kResultStrong : kResultHit;
  return Saturate32((int64_t(random->RandBelow(31)) + 85) * (int64_t(atk) - def) / 100);
}

// The wand's raw damage and its hit flag.
int64_t WandBlow(int32_t atk, int32_t d, int32_t dice, int32_t* flags) {
  if (atk <= d) {
    *flags |= kResultHit;
    return dice;
  }
  *flags |= atk >= Scaled(d, 3, 2) ? kResultStrong : kResultHit;
  return Saturate32(int64_t(dice) - d + atk);
}

void MakeStrong(int32_t* flags, int32_t dropped) { *flags = (*flags & ~dropped) | kResultStrong; }

// From the raw damage to the blow d takes: at least atk / 2, a critical's
// multiplier (x 2 from the hero, x 3 / 2 from the monster), the spread,
// a monster left below 3 health finished, and a blow of all d's health
// (never below 0) reported as a strong one.
void LandBlow(CombatRandom* random, const Creature* a, Creature* d, CombatResult* r, int64_t raw,
              int32_t atk, bool critical, int32_t physical) {
  int32_t dmg = Saturate32(raw > atk / 2 ? raw : atk / 2);
  if (critical) {
    dmg = IsHero(a) ? Twice(dmg) : Scaled(dmg, 3, 2);
    MakeStrong(&r->flags, kResultHit);
  }
  const int32_t r1 = random->RandBelow(20), r2 = random->RandBelow(2);
  dmg = Saturate32((int64_t(r1) + 100) * dmg / 100 + r2);
  const int32_t health = d->nHth;
  if (!IsHero(d) && int64_t(health) - dmg < 3) dmg = health;
  if (dmg >= health) {
    dmg = health > 0 ? health : 0;  // a story record may start a fighter beaten
    MakeStrong(&r->flags, kResultHit | kResultCritical);
  }
  r->damage = dmg;
  d->TakeDamage(dmg, physical, r->flags & kResultStrong);
}

using EntryTest = bool (*)(const Item* item);
bool NotAPotion(const Item* item) { return item->kind != kItemMagic; }
bool WeaponOrWand(const Item* item) { return item->kind == kItemWeapon || item->kind == kItemWand; }

bool Wanted(const CarriedItem* entry, EntryTest wanted) {
  return ItemOf(entry) != nullptr && wanted(entry->item);
}

// A carried entry that passes the test, drawn Rand modulo count until one
// comes up; after kMaxEntryDraws misses the first such entry. Null, without
// a draw, when none passes.
CarriedItem* DrawEntry(CombatRandom* random, const Creature* c, EntryTest wanted) {
  const uint32_t count = uint32_t(c->items.Count());
  CarriedItem* first = nullptr;
  for (uint32_t i = 0; i < count && first == nullptr; ++i) {
    if (Wanted(c->items.At(int(i)), wanted)) first = c->items.At(int(i));
  }
  if (first == nullptr) return nullptr;
  for (int draw = 0; draw < kMaxEntryDraws; ++draw) {
    CarriedItem* entry = c->items.At(int(uint32_t(random->Rand()) % count));
    if (Wanted(entry, wanted)) return entry;
  }
  return first;
}

// Used-up potions are thrown away: the one in hand (so nothing is held)
// and any other a flight left carried.
void ThrowAwayUsedUp(Monster* m) {
  if (m->LastItem != nullptr && m->LastItem->uses <= 0) m->RemoveCarriedItem(m->LastItem);
  for (int i = m->items.Count() - 1; i >= 0; --i) {
    CarriedItem* entry = m->items.At(i);
    if (entry != nullptr && entry->uses <= 0) m->RemoveCarriedItem(entry);
  }
}

// One fight bonus of a potion of kinds 1..5: the creature's operation and
// the hero's plus value.
struct PotionBonus {
  void (Creature::*add)(int32_t n);
  int32_t Hero::*plus;
};
constexpr PotionBonus kPotionBonuses[] = {
    {&Creature::AddDex, &Hero::plusDex}, {&Creature::AddStr, &Hero::plusStr},
    {&Creature::AddDef, &Hero::plusDef}, {&Creature::AddKnw, &Hero::plusKnw},
    {&Creature::AddRes, &Hero::plusRes},
};

int32_t MaxHealth(const CombatFight* fight, const Creature* c) {
  return c == fight->hero ? fight->hero->nHthMax : fight->monster->record->health;
}

void DrinkHealth(const CombatFight* fight, Creature* a, int32_t power, CombatResult* r) {
  const int32_t most = MaxHealth(fight, a);
  if (int64_t(a->nHth) + power > most) r->amount = Saturate32(int64_t(most) - a->nHth);
  a->AddHealth(power);
}

// The parting blow reads as any other: never a miss, and a strong blow
// is not also a weak one.
int32_t PartingFlags(int32_t flags) {
  flags &= ~kResultMiss;
  return (flags & kResultStrong) != 0 ? flags & ~kResultHit : flags;
}

void SpareFleeingHero(Hero* hero, int32_t h0, CombatResult* r) {
  if (hero->nHth > 0 || h0 <= hero->nHthMax / 4) return;
  const int32_t spared = hero->nHthMax / 8 + 5;
  hero->nHth = spared < h0 ? spared : h0;
  r->damage = h0 - hero->nHth;
}

}  // namespace

bool KindBeats(int32_t a, int32_t d) { return a >= 0 && d >= 0 && (int64_t(a) + 2) % 3 == d; }

int32_t HitChance(int32_t ratio) { return ratio < 100 ? Saturate32(int64_t(ratio) * 45 / 100 + 65) : 98; }

// ---- strikes ----------------------------------------------------------------

int HitRoll(CombatRandom* random, const Creature* a, const Creature* d, int32_t* flags) {
  const int64_t divisor = int64_t(d->GetDex()) + 2;
  const int32_t ratio = Saturate32((int64_t(a->GetDex()) + 2) * 100 / (divisor > 0 ? divisor : 1));
  const int32_t chance = HitChance(ratio);
  const int32_t roll = random->RandBelow(100);
  if (roll < chance / 3) {
    const uint32_t c = uint32_t(random->RandBelow(30));
    if (c < uint32_t(a->GetDex()) + 4u) *flags |= kResultCritical;
  }
  if (roll <= chance) return 1;
  *flags = kResultMiss;
  return 0;
}

void WeaponAttack(CombatRandom* random, Creature* a, Creature* d, CombatResult* r, int32_t force) {
  if (HitRoll(random, a, d, &r->flags) == 0 && force == 0) return;
  const bool critical = (r->flags & kResultCritical) != 0;
  const int32_t def = WeaponDefence(random, d->GetDef(), critical);
  const int32_t atk = WithKindAdvantage(a, d, Scaled(a->GetStr(), 4, 1));
  const int64_t raw = WeaponBlow(random, atk, def, &r->flags);
  LandBlow(random, a, d, r, raw, atk, critical, 1);
}

void WandAttack(CombatRandom* random, Creature* a, Creature* d, CombatResult* r) {
  if (a->CanUseItem(a->LastItem, d) == 0) return;
  const int32_t atk = Scaled(a->GetKnw(), 4, 1);
  const int32_t res = WandGuard(random, d->GetRes());
  const int32_t def = WandGuard(random, d->GetDef());
  int32_t guard = Saturate32((int64_t(res) + def) / 2);
  const int32_t ak = a->GetAttackKind(), ek = d->GetAttackKind();
  if (KindBeats(ak, ek)) guard = Scaled(guard, 2, 3);
  if (KindBeats(ek, ak)) guard = Scaled(guard, 3, 2);
  const int32_t dice = random->RollDice(3, 3);
  const int64_t raw = WandBlow(atk, guard, dice, &r->flags);
  LandBlow(random, a, d, r, raw, atk, false, 0);
}

// ---- moves of the fight -----------------------------------------------------

void UsePotion(CombatFight* fight, Creature* a, Creature* d, CombatResult* r) {
  const Item* item = Held(a);
  if (item == nullptr || a->CanUseItem(a->LastItem, d) == 0) return;
  const int32_t kind = item->subtype, power = item->power;
  r->bonusKind = kind;
  r->amount = power;
  if (kind == kPotionHealth) {
    DrinkHealth(fight, a, power, r);
    return;
  }
  if (kind > int32_t(sizeof(kPotionBonuses) / sizeof(kPotionBonuses[0]))) return;
  const PotionBonus& bonus = kPotionBonuses[kind - 1];
  (a->*bonus.add)(power);
  if (a == fight->hero) fight->hero->*bonus.plus = power;
}

int32_t Resolve(CombatFight* fight, Creature* a, Creature* d, CombatResult* r) {
  r->Reset();
  if (a == fight->hero) {
    r->reason = fight->hero->GetAttackMode();
    if (r->reason != kAttackReady) return r->reason;
  }
  const Item* item = Held(a);
  if (item == nullptr) return 0;
  switch (item->kind) {
    case kItemWeapon: WeaponAttack(&fight->random, a, d, r, 0); break;
    case kItemWand: WandAttack(&fight->random, a, d, r); break;
    case kItemMagic: UsePotion(fight, a, d, r); break;
    default: break;
  }
  if (r->flags != kResultMiss && a->ConsumeItem(a->LastItem) != 0) r->wornOut = 1;
  return 0;
}

void MonsterChooseItem(CombatFight* fight) {
  Monster* m = fight->monster;
  ThrowAwayUsedUp(m);
  if (m->nHth <= 0) return;
  const int count = m->items.Count();
  if (count <= 1) {
    m->LastItem = count == 1 ? m->items.At(0) : nullptr;
    return;
  }
  m->LastItem = DrawEntry(&fight->random, m, NotAPotion);
  const int32_t full = m->record->health;
  CarriedItem* potion = m->PickItemOfType(kItemMagic, -1);
  if (potion != nullptr && fight->random.Rand() % 5 == 0 && potion->item->subtype != kPotionHealth &&
      m->nHth < full) {
    m->LastItem = potion;
  }
  if (full <= 0 || int64_t(m->nHth) * 100 / full >= 40) return;
  CarriedItem* health = m->PickItemOfType(kItemMagic, kPotionHealth);
  if (health != nullptr) m->LastItem = health;
}

void FleeAttempt(CombatFight* fight, CombatResult* r) {
  r->Reset();
  Monster* m = fight->monster;
  const int count = m->items.Count();
  if (fight->random.Rand() % 2 != 0 || m->nHth <= 0 || count == 0) return;
  CarriedItem* blow = count == 1 ? m->items.At(0) : DrawEntry(&fight->random, m, WeaponOrWand);
  if (ItemOf(blow) == nullptr) return;
  m->LastItem = blow;
  Hero* hero = fight->hero;
  const int32_t h0 = hero->nHth;
  if (blow->item->kind == kItemWeapon) {
    r->flags = kResultStrong;
    WeaponAttack(&fight->random, m, hero, r, 1);
    r->flags = PartingFlags(r->flags);
  } else if (blow->item->kind == kItemWand) {
    WandAttack(&fight->random, m, hero, r);
  } else {
    return;
  }
  SpareFleeingHero(hero, h0, r);
}
