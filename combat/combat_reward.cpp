/*
 * Settles a won fight and the wear on worn armour and shield. ComputeReward picks loot or gold,
 * lets the record's drop list overrule it, works out healing and experience, and then pays the
 * hero through Give. The loot search walks the world's item groups once to count the fitting items
 * and again to fetch the drawn one, so both walks must see the same items in the same order.
 */
#include "combat/combat_reward.h"

#include "combat/divide.h"
#include "engine/random.h"
#include "game/action.h"
#include "game/action_queue.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/monster.h"

namespace {

constexpr uint16_t kActionGiveItem = 0x101;  // operand a: the item's UID
// Counted in hundredths of a point, since XpReward divides by 100 last: a map monster gives at
// least 1, but a floored encounter gives 100 x 7 / 10 = 70, and 70 / 100 = 0.
constexpr int32_t kXpFloor = 100;

bool Lootable(const Item* item) {
  return item != nullptr && item->kind != kItemWand && item->kind != kItemQuest;
}

// Visits every lootable item of the world's groups in order, skipping
// empty slots.
template <class Visit>
void ForEachLootable(World* world, Visit visit) {
  const PtrArray<ItemGroup>& groups = world->ItemGroups();
  for (int g = 0; g < groups.Count(); ++g) {
    const ItemGroup* group = groups.At(g);
    if (group == nullptr) continue;
    for (int i = 0; i < group->items.Count(); ++i) {
      if (Lootable(group->items.At(i))) visit(*group->items.At(i));
    }
  }
}

struct PriceWindow {
  int64_t lo, hi;
  bool Holds(const Item& item) const { return item.price >= lo && item.price <= hi; }
};

// The UID of the candidate at index `which`, in walking order.
uint32_t CandidateAt(World* world, PriceWindow window, int32_t which) {
  uint32_t uid = 0;
  ForEachLootable(world, [&](const Item& item) {
    // The window test comes first, so which counts down on fitting items alone; after the hit it
    // is negative and no later item matches.
    if (window.Holds(item) && which-- == 0) uid = item.Uid();
  });
  return uid;
}

// Gives the drops of the record: a give-item of a known item replaces the
// loot and the gold; every other action is queued in order.
void TakeDrops(World* world, const ActionList& actions, CombatReward* reward) {
  ActionQueue* queue = world->GetActionQueue();
  for (int i = 0; i < actions.Count(); ++i) {
    Action* action = actions.At(i);
    if (action == nullptr) continue;
    if (action->code != kActionGiveItem) {
      if (queue != nullptr) queue->QueueAction(action);
    } else if (action->a != 0 && world->GetItem(action->a) != nullptr) {
      // With several known give-items the last one wins, as each overwrites itemId.
      reward->itemId = action->a;
      reward->gold = 0;
    }
  }
}

void Give(Hero* hero, const CombatReward& reward) {
  if (reward.itemId != 0) hero->AddItem(reward.itemId);
  // The gain can be negative: a hero who began at 50 and ended at 60 gets (50 - 60) / 2 = -5 and
  // drops to 55.
  if (reward.healthGain != 0) hero->nHth = Saturate32(int64_t(hero->nHth) + reward.healthGain);
  if (reward.gold != 0) hero->nMoney = Saturate32(int64_t(hero->nMoney) + reward.gold);
}

// A worn piece loses a use; 1 when that used it up (the entry is gone and
// the hero's pointer at it cleared).
int WearOut(Hero* hero, CarriedItem* piece) { return piece != nullptr && hero->ConsumeItem(piece) == 1; }

}  // namespace

int32_t RollGold(CombatRandom* random, int32_t recordHealth) {
  // Integer division turns 80..120 into 6..10: a remainder of 20 makes 100 / 12 = 8, so a record
  // health of 50 yields 8 x 50 / 10 = 40 gold.
  const int64_t factor = (random->Rand() % 41 + 80) / 12;
  return Saturate32(factor * recordHealth / 10);
}

uint32_t PickLoot(CombatRandom* random, World* world, int32_t recordHealth) {
  const int64_t lo = RollGold(random, recordHealth) / 2;
  const int64_t hi = int64_t(RollGold(random, recordHealth)) * 2;
  const PriceWindow window = {lo, hi};
  uint32_t fallback = 0;
  bool first = true;
  int32_t candidates = 0;
  ForEachLootable(world, [&](const Item& item) {
    // The first item costs no shared draw, because || stops early; each later one does, even when
    // a priced candidate makes the fallback unnecessary.
    if (first || Rand() % 10 == 0) fallback = item.Uid();
    first = false;
    if (window.Holds(item)) ++candidates;
  });
  if (candidates == 0) return fallback;
  return CandidateAt(world, window, random->Rand() % candidates);
}

int32_t XpReward(int32_t heroLevel, int32_t levExp, int32_t monsterLevel, int32_t fromEncounter) {
  const int64_t div = heroLevel < 3 ? 4 : (heroLevel < 5 ? 6 : 8);
  const int64_t levels = int64_t(heroLevel) + 2;
  // Hero level 3, levExp 600, monster level 3: 5 x 100 / 5 = 100, times 600 / 6 = 10000, which
  // ends as 100 experience, or 70 for an encounter.
  const int64_t ratio = Saturate32((int64_t(monsterLevel) + 2) * 100 / (levels > 0 ? levels : 1));
  int64_t xp = Saturate32(ratio * (levExp / div));
  if (xp < kXpFloor) xp = kXpFloor;
  if (fromEncounter != 0) xp = xp * 7 / 10;
  return int32_t(xp / 100);
}

int32_t HealAfterWin(int32_t workHealth, int32_t health) {
  return health > 0 ? Saturate32((int64_t(workHealth) - health) / 2) : 0;
}

void ComputeReward(CombatFight* fight, CombatReward* reward) {
  *reward = CombatReward();
  CombatRandom* random = &fight->random;
  Hero* hero = fight->hero;
  const Monster* monster = fight->monster;
  const MonsterRecord& record = *monster->record;
  if (random->Rand() % 7 == 0) reward->itemId = PickLoot(random, fight->world, record.health);
  // Also reached when the loot roll succeeded but the world had no item to offer.
  if (reward->itemId == 0) reward->gold = RollGold(random, record.health);
  if (reward->itemId == 0 && reward->gold == 0) reward->gold = random->RandBelow(10) + 10;
  TakeDrops(fight->world, record.actions, reward);
  reward->healthGain = HealAfterWin(hero->workHth, hero->nHth);
  reward->xp = XpReward(hero->nLev, hero->nLevExp, monster->nLev, monster->fromEncounter);
  Give(hero, *reward);
  if (record.rewardFlag != 0) reward->xp = hero->nLevExp;
  // Experience never falls: a negative amount (a broken LevExp) gives none.
  if (reward->xp < 0) reward->xp = 0;
  if (reward->xp == 0) return;
  fight->world->AddExperience(uint32_t(reward->xp));
  if (hero->nExp >= hero->nLevExp) reward->levelUp = 1;
}

void WearEquipment(Hero* hero) {
  if (hero->changed == 0) return;
  if (WearOut(hero, hero->Armor)) {
    hero->Armor = nullptr;
    hero->armorWornOut = 1;
  }
  if (WearOut(hero, hero->Shield)) {
    hero->Shield = nullptr;
    hero->shieldWornOut = 1;
  }
}
