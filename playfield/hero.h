// Hero: the one creature the player leads; owned by the World. Over the
// creature it keeps the name, working statistics that combat spends and
// raises (reset from the base ones by RecalcWorkingStats), boosts that the
// getters add, experience and the level-up bookkeeping, a profile class
// from the balance of Dex, Str and Knw, money, the worn armour and shield
// (entries of its own carried items, null when none; removing an entry
// through RemoveCarriedItem clears them) and the quest log. The base
// statistics (nDex ... nLev) are the permanent values; nHth is the current
// health. An item's bonus is its power.
#pragma once

#include <cstdint>

#include "playfield/creature.h"

class Quest;
class RecordFile;
struct HeroSave;

// One entry of the quest log.
struct HeroQuest : HeapObject {
  HeroQuest(Quest* quest, int32_t done) : quest(quest), Done(done) {}

  Quest* quest;
  int32_t Done;
};

// What GetAttackMode answers.
enum AttackMode : int32_t {
  kAttackReady = 0,
  kAttackNoItem = 1,
  kAttackTooLittleKnowledge = 3,
  kAttackEffectActive = 4,
};

class Hero final : public Creature {
 public:
  static constexpr int kNameChars = 99;
  static constexpr int32_t kBodyStart = 21;  // the look of a new hero

  explicit Hero(World* world);

  // ---- Creature's operations ----
  // Creature::CopyStats, then the profile and a fresh level-up bookkeeping.
  void CopyStats(const Creature* source) override;
  int32_t GetDex() const override { return plusDex + workDex; }
  // Plus the bonus of the item in hand; an item without bonus caps at 3.
  int32_t GetStr() const override;
  int32_t GetDef() const override { return plusDef + workDef; }
  int32_t GetKnw() const override;
  int32_t GetRes() const override { return plusRes + workRes; }
  // The element of a wand in hand, else the creature's attack kind.
  int32_t GetAttackKind() const override;
  // Health up to nHthMax.
  void AddHealth(int32_t n) override;
  void AddDex(int32_t n) override { workDex += n; }
  void AddStr(int32_t n) override { workStr += n; }
  void AddDef(int32_t n) override { workDef += n; }
  void AddKnw(int32_t n) override { workKnw += n; }
  void AddRes(int32_t n) override { workRes += n; }
  // Counts the damage toward the defence (physical) or resistance growth.
  void TakeDamage(int32_t n, int32_t physical, int32_t strong) override;
  // One use less; the last one removes the entry (clearing the item in
  // hand and the worn pieces when they are it) and answers 1. Unlimited
  // entries (1000 uses and more) and null answer 0.
  int ConsumeItem(CarriedItem* entry) override;
  // 1 when the hero's knowledge reaches the item's requirement.
  int CanUseItem(const CarriedItem* entry, const Creature* other) const override;
  // The nineteenth operation: SetStats with the first eight, then
  // ResetProgress(name).
  virtual void Init(int32_t lev, int32_t dex, int32_t str, int32_t def, int32_t s152, int32_t knw,
                    int32_t res, int32_t attack, const char* heroName);

  // ---- progress ----
  // The profile, nHthMax = nHth, 100 experience to the next level, the
  // damage counters cleared; the name when given (at most 99 characters).
  void ResetProgress(const char* heroName);
  // nProfil (0..7) and its bonuses from the shares of Dex, Str and Knw.
  int32_t ComputeProfile();
  // choice 1 raises Dex, 2 Str, 4 Knw, anything else nothing.
  void LevelUp(int32_t choice);
  void RecalcWorkingStats();
  AttackMode GetAttackMode() const;
  // The entry's price scaled by the share of its uses left (a quest item's
  // whole price); -1 for an index outside the items.
  int32_t ItemValueByUsage(int index) const;
  void SetName(const char* heroName);

  // ---- quests ----
  // Appends {quest, not done} unless the log has it or the World has no
  // such quest.
  void AddQuest(uint32_t questUid);
  void SetQuestDone(uint32_t questUid);

  // ---- the save piece (see playfield/hero_save.h) ----
  void WriteSave(RecordFile* file) const;
  // Reads the piece whole and applies it only when it was read whole and is
  // acceptable; returns ReadHeroSave's code.
  int ReadSave(RecordFile* file);
  void ApplySave(const HeroSave& save);

  char name[kNameChars + 1] = {};
  int32_t workHth = 0, workDex = 0, workStr = 0, workDef = 0, workKnw = 0, workRes = 0;
  int32_t plusDex = 0, plusStr = 0, plusDef = 0, plusKnw = 0, plusRes = 0;
  int32_t changed = 0;  // took damage since RecalcWorkingStats
  int32_t nHthMax = 0;
  int32_t nExp = 0;
  int32_t nLevExp = 0;  // experience the next level needs
  int32_t nLevDam = 0;  // damage that makes the defence or resistance grow
  int32_t nLevDamPhy = 0, nLevDamMag = 0;
  int32_t nProfil = 0, nProfilDex = 0, nProfilDef = 0, nProfilRes = 0;
  int32_t nMoney = 0;
  uint16_t nAction = 0;
  int32_t nIdx[3] = {};
  CarriedItem* Armor = nullptr;
  CarriedItem* Shield = nullptr;
  PtrArray<HeroQuest> quests;  // owning, in the order added
  int32_t armorWornOut = 0, shieldWornOut = 0;
  uint32_t usedUpItem = 0;  // UID of the last item whose uses ran out

 private:
  // The bonus (power) of the item in hand, 0 with none.
  int32_t HeldBonus() const;
  const Item* Held() const { return LastItem != nullptr ? LastItem->item : nullptr; }
  int32_t PlusOf(int32_t statistic) const;
  void ApplyItems(const HeroSave& save);
};

// The profile class (0..7) of these statistics and its bonuses, L being
// the hero's level / 10. Pure: Hero::ComputeProfile stores the result.
struct HeroProfile {
  int32_t profil, dex, def, res;
};
HeroProfile ProfileOf(int32_t dex, int32_t str, int32_t knw, int32_t lev);
