#include "playfield/creature.h"

#include "game/world.h"

Creature::Creature(World* world, int32_t premade, int32_t body, int32_t head, int32_t hair,
                   int32_t isPerson)
    : Premade(premade), Body(body), Head(head), Hair(hair), isPerson(isPerson), world(world) {}

void Creature::PlaceOnLevel(uint32_t levelUid, int32_t x, int32_t y, int32_t facing) {
  level = world != nullptr ? world->GetLevel(levelUid) : nullptr;
  PosX = x;
  PosY = y;
  DrawDir = facing;
}

int Creature::HasItem(uint32_t itemUid) const {
  for (int i = 0; i < items.Count(); ++i) {
    const CarriedItem* entry = items.At(i);
    if (entry != nullptr && entry->item != nullptr && entry->item->Uid() == itemUid) return 1;
  }
  return 0;
}

int Creature::FindItemIndex(const CarriedItem* entry) const {
  for (int i = 0; i < items.Count(); ++i) {
    if (items.At(i) == entry) return i;
  }
  return -1;
}

int Creature::RemoveCarriedItem(CarriedItem* entry) {
  const int index = entry != nullptr ? FindItemIndex(entry) : -1;
  if (index < 0) return 0;
  if (LastItem == entry) LastItem = nullptr;
  for (CarriedItem** pointer : watched_) {
    if (pointer != nullptr && *pointer == entry) *pointer = nullptr;
  }
  items.RemoveAt(index);
  return 1;
}

void Creature::WatchEntryPointer(CarriedItem** pointer) {
  for (CarriedItem**& slot : watched_) {
    if (slot == nullptr) {
      slot = pointer;
      return;
    }
  }
}
