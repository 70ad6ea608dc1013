/*
 * Holds the rules by which the hero grows, fights, uses up items and logs quests. TakeDamage adds
 * to two counters, which LevelUp later weighs against a threshold to raise defence or resistance.
 * LevelUp changes base statistics only, so the getters show the gain once RecalcWorkingStats has
 * copied them into the working values. CopyStats and Init both end in ResetProgress, which derives
 * the profile, full health and damage threshold from the statistics just set.
 */
#include "playfield/hero.h"

#include <cstring>

#include "game/item.h"
#include "game/quest.h"
#include "game/world.h"

namespace {

constexpr int32_t kHeldBonusCap = 3;  // Str with an item in hand that gives none
constexpr int32_t kLevelExpStep = 100;

// One profile rule: the listed shares (bit 1 Dex, 2 Str, 4 Knw) all within
// lo..hi make the class, with a bonus of perTen x (level / 10).
struct ProfileRule {
  uint8_t shares;
  int32_t lo, hi;
  int32_t profil;
  int32_t HeroProfile::*bonus;
  int32_t perTen;
};

// In order: a later match overrides the class; bonuses of earlier
// matches stay.
constexpr ProfileRule kProfileRules[] = {
    {1, 51, INT32_MAX, 1, &HeroProfile::res, 2}, {2, 51, INT32_MAX, 2, &HeroProfile::def, 2},
    {4, 51, INT32_MAX, 3, &HeroProfile::def, 2}, {3, 36, 49, 4, &HeroProfile::res, 2},
    {5, 36, 49, 5, &HeroProfile::def, 2},        {6, 36, 49, 6, &HeroProfile::dex, 1},
    {7, 26, 39, 7, &HeroProfile::def, 2},
};

// Only shares whose bit is set are tested: mask 5 looks at Dex and Knw and ignores Str.
bool SharesWithin(const ProfileRule& rule, const int32_t share[3]) {
  for (int i = 0; i < 3; ++i) {
    if ((rule.shares & (1 << i)) && (share[i] < rule.lo || share[i] > rule.hi)) return false;
  }
  return true;
}

int32_t PowerOf(const CarriedItem* entry) {
  return entry != nullptr && entry->item != nullptr ? entry->item->power : 0;
}

}  // namespace

// Shares are whole percentages, rounded down. Dex 40, Str 40, Knw 20 at level 25 fits only the
// fourth rule: class 4 with a resistance bonus of 2 x 2 = 4. A share of exactly 50 fits no rule,
// so 50, 25, 25 is class 0. The 64-bit products keep large statistics from overflowing, and a zero
// sum returns before the division.
HeroProfile ProfileOf(int32_t dex, int32_t str, int32_t knw, int32_t lev) {
  HeroProfile p = {0, 0, 0, 0};
  const int64_t sum = int64_t(dex) + str + knw;
  if (sum == 0) return p;
  const int32_t share[3] = {int32_t(dex * int64_t(100) / sum), int32_t(str * int64_t(100) / sum),
                            int32_t(knw * int64_t(100) / sum)};
  const int32_t tenths = lev / 10;
  for (const ProfileRule& rule : kProfileRules) {
    if (!SharesWithin(rule, share)) continue;
    p.profil = rule.profil;
    p.*rule.bonus = rule.perTen * tenths;
  }
  return p;
}

Hero::Hero(World* world) : Creature(world, 0, kBodyStart, 0, 0, 0) {
  WatchEntryPointer(&Armor);
  WatchEntryPointer(&Shield);
}

// ---- Creature's operations --------------------------------------------------

void Hero::CopyStats(const Creature* source) {
  Creature::CopyStats(source);
  // The null name keeps the one the hero already has.
  ResetProgress(nullptr);
}

int32_t Hero::HeldBonus() const { return PowerOf(LastItem); }

int32_t Hero::GetStr() const {
  const int32_t str = plusStr + workStr + HeldBonus();
  // With 2 + 8 strength, an empty hand gives 10, an item of power 4 gives 14 and an item of power
  // 0 gives 3.
  return Held() != nullptr && HeldBonus() == 0 && str > kHeldBonusCap ? kHeldBonusCap : str;
}

int32_t Hero::GetKnw() const { return plusKnw + workKnw + HeldBonus(); }

int32_t Hero::GetAttackKind() const {
  return Held() != nullptr && Held()->kind == kItemWand ? int32_t(Held()->subtype) : attackKind;
}

void Hero::AddHealth(int32_t n) {
  // Added in 64 bits so that a huge n cannot wrap before it is cut to nHthMax.
  const int64_t health = int64_t(nHth) + n;
  nHth = int32_t(health < nHthMax ? health : nHthMax);
}

void Hero::TakeDamage(int32_t n, int32_t physical, int32_t) {
  nHth -= n;
  if (physical != 0) nLevDamPhy += n;
  else nLevDamMag += n;
  changed = 1;
}

int Hero::ConsumeItem(CarriedItem* entry) {
  if (entry == nullptr || entry->uses >= kItemUsesUnlimited) return 0;
  entry->uses -= 1;
  if (entry->uses != 0) return 0;
  // The UID is taken first, because the entry must not be read once RemoveCarriedItem has dropped
  // it.
  usedUpItem = entry->item != nullptr ? entry->item->Uid() : 0;
  RemoveCarriedItem(entry);
  return 1;
}

int Hero::CanUseItem(const CarriedItem* entry, const Creature*) const {
  // The held item's bonus is left out, so an item in hand cannot help to meet a knowledge
  // requirement; GetAttackMode compares the same way.
  return entry != nullptr && entry->item != nullptr && plusKnw + workKnw >= entry->item->knowledge ? 1 : 0;
}

void Hero::Init(int32_t lev, int32_t dex, int32_t str, int32_t def, int32_t s152, int32_t knw, int32_t res,
                int32_t attack, const char* heroName) {
  SetStats(lev, dex, str, def, s152, knw, res, attack);
  ResetProgress(heroName);
}

// ---- progress ---------------------------------------------------------------

void Hero::SetName(const char* heroName) {
  strncpy(name, heroName != nullptr ? heroName : "", kNameChars);
  // strncpy writes no terminator when the name has 99 characters or more.
  name[kNameChars] = '\0';
}

// Takes the current nHth as full health, so the statistics must be set before this runs. Health 40
// gives a damage threshold of 80.
void Hero::ResetProgress(const char* heroName) {
  ComputeProfile();
  nHthMax = nHth;
  nLevExp = kLevelExpStep;
  nExp = 0;
  nLevDamPhy = 0;
  nLevDamMag = 0;
  nLevDam = 2 * nHth;
  if (heroName != nullptr) SetName(heroName);
}

int32_t Hero::ComputeProfile() {
  const HeroProfile p = ProfileOf(nDex, nStr, nKnw, nLev);
  nProfil = p.profil;
  nProfilDex = p.dex;
  nProfilDef = p.def;
  nProfilRes = p.res;
  return nProfil;
}

// Every fifth level leaves the damage counters alone; in the others enough
// damage taken since the last growth raises the defence or resistance.
void Hero::LevelUp(int32_t choice) {
  nLev += 1;
  if (choice == 1) nDex += 1;
  else if (choice == 2) nStr += 1;
  else if (choice == 4) nKnw += 1;
  // Experience beyond the need carries over: 130 of 100 leaves 30, and the next level needs 200.
  // The old need must be subtracted before it is raised; whether the hero has earned the level is
  // not tested here.
  nExp -= nLevExp;
  nLevExp += kLevelExpStep;
  // Must come before the lines below, which take the new maximum and thresholds from nHth.
  ResetHealth();
  nHthMax = nHth;
  if (nLev % 5 != 0) {
    // Growth here moves the threshold for the magic check too. With threshold 80, counters 90 and
    // 85 and new health 50, defence grows, the threshold becomes 100 and the 85 waits for a later
    // level.
    if (nLevDamPhy > nLevDam) {
      nDef += 1;
      nLevDamPhy = 0;
      nLevDam = 2 * nHth;
    }
    if (nLevDamMag > nLevDam) {
      nRes += 1;
      nLevDamMag = 0;
      nLevDam = 2 * nHth;
    }
  }
  // Resistance catches up by one point a level, on fifth levels too: knowledge 10 sets the mark at
  // 7 + 5 = 12, so 11 becomes 12 and then stays.
  if (nRes < nKnw * 3 / 4 + 5) nRes += 1;
}

void Hero::RecalcWorkingStats() {
  workHth = nHth;
  workDex = nDex;
  workStr = nStr;
  // Worn pieces count only from this call on, so a change of armour or shield needs a new one. It
  // also discards whatever the Add functions did to the working values.
  workDef = nDef + PowerOf(Armor) + PowerOf(Shield);
  workKnw = nKnw;
  workRes = nRes;
  changed = 0;
  armorWornOut = 0;
  shieldWornOut = 0;
}

int32_t Hero::PlusOf(int32_t statistic) const {
  const int32_t plus[] = {0, plusDex, plusStr, plusDef, plusKnw, plusRes};
  return statistic >= 1 && statistic <= 5 ? plus[statistic] : 0;
}

AttackMode Hero::GetAttackMode() const {
  const Item* item = Held();
  if (item == nullptr) return kAttackNoItem;
  const bool magic = item->kind == kItemWand || item->kind == kItemMagic;
  if (magic && plusKnw + workKnw < item->knowledge) return kAttackTooLittleKnowledge;
  if (item->kind == kItemMagic && PlusOf(item->subtype) != 0) return kAttackEffectActive;
  return kAttackReady;
}

// In 64 bits, with the uses left kept within 0..uses, so a damaged save
// cannot overflow it; an item without uses is worth nothing.
int32_t Hero::ItemValueByUsage(int index) const {
  if (index < 0 || index >= items.Count()) return -1;
  const CarriedItem* entry = items.At(index);
  const Item* item = entry->item;
  if (item == nullptr) return 0;
  if (item->kind == kItemQuest) return item->price;
  const int64_t uses = item->uses;
  if (uses <= 0) return 0;
  const int64_t left = entry->uses < 0 ? 0 : (entry->uses > uses ? uses : entry->uses);
  // The share left in 16.16 fixed point, rounded down. Price 100 with 5 of 10 uses gives 32768,
  // then 128 x 25600 >> 16 = 50.
  const int64_t ratio = (left << 20) / (uses * 16);
  return int32_t(((ratio >> 8) * (int64_t(item->price) << 8)) >> 16);
}

// ---- quests -----------------------------------------------------------------

void Hero::AddQuest(uint32_t questUid) {
  for (int i = 0; i < quests.Count(); ++i) {
    if (quests.At(i)->quest->Uid() == questUid) return;
  }
  Quest* quest = world != nullptr ? world->GetQuest(questUid) : nullptr;
  // Only quests the World knows are added, so the loops over the log read quest->Uid() without a
  // null check.
  if (quest != nullptr) quests.Add(new HeroQuest(quest, 0));
}

void Hero::SetQuestDone(uint32_t questUid) {
  for (int i = 0; i < quests.Count(); ++i) {
    if (quests.At(i)->quest->Uid() == questUid) quests.At(i)->Done = 1;
  }
}
