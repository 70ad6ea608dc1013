/*
 * Copies a monster's starting values and items out of its record and from then on changes only its
 * own copies. The record stays in use as the upper limit for health and as the source of item
 * texts.
 */
#include "playfield/monster.h"

#include "game/monster_record.h"
#include "game/world.h"
#include "playfield/npc.h"

Monster::Monster(World* world, MonsterRecord* record)
    : Creature(world, record->walkPremade, record->walkBody, record->walkHead, record->walkHair, 1),
      record(record) {
  aggressive = 1;
  walkMode = record->moveKind;
  DrawDir = StartFacing(walkMode);
  nDex = record->dex;
  nStr = record->str;
  nKnw = record->knw;
  nDef = record->def;
  nRes = record->res;
  nHth = record->health;
  nLev = record->level;
  attackKind = record->attackKind;
  stat216 = record->stat216;
  for (uint32_t uid : record->itemUids) {
    // A UID the world does not know, or a null world, gives no item.
    Item* item = world != nullptr ? world->GetItem(uid) : nullptr;
    if (item != nullptr) items.Add(new CarriedItem(item, item->kind == kItemMagic ? 1 : item->uses));
  }
}

void Monster::AddHealth(int32_t n) {
  // The 64-bit sum can't overflow; with 90 health, a record of 100 and n 20, the sum 110 becomes
  // 100.
  const int64_t health = int64_t(nHth) + n;
  nHth = int32_t(health < record->health ? health : record->health);
}

int Monster::ConsumeItem(CarriedItem* entry) {
  if (entry != nullptr && entry->item != nullptr && entry->item->kind == kItemMagic) entry->uses -= 1;
  return 0;
}

const char* Monster::GetItemText() const {
  if (LastItem == nullptr || LastItem->item == nullptr) return nullptr;
  // itemUids and itemTexts are paired by position; the text list may be shorter, hence the second
  // check.
  const int i = record->itemUids.IndexOf(LastItem->item->Uid());
  return i >= 0 && i < record->itemTexts.Count() ? record->itemTexts.At(i) : nullptr;
}
