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
