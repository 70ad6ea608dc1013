// Creature: the base of every figure on a map level: the hero, people and
// monsters. It knows its level and position (top-left of its 32 x 32 box in
// level pixels), its facing (0..39, nine degrees a step: 0 left, 10 up,
// 20 right, 30 down), the look parts of its walking sprite and the items it
// carries. The World owns people, monsters and the hero; each creature owns
// its carried entries.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/item.h"

class MapLevel;
class World;

// One carried item with the uses it has left (1000 and more: unlimited).
struct CarriedItem : HeapObject {
  CarriedItem(Item* item, int32_t uses) : item(item), uses(uses) {}

  Item* item;
  int32_t uses;
};

constexpr int32_t kFacingDown = 30;

class Creature : public HeapObject {
 public:
  Creature(const Creature&) = delete;
  Creature& operator=(const Creature&) = delete;

  // Level = World::GetLevel(levelUid) (null when unknown), position, facing.
  void PlaceOnLevel(uint32_t levelUid, int32_t x, int32_t y, int32_t facing);
  // 1 when an entry's item has that UID.
  int HasItem(uint32_t itemUid) const;
  // The entry's index in the carried items, -1 when it is not one of them.
  int FindItemIndex(const CarriedItem* entry) const;
  // The one way a carried entry leaves: every pointer at it (the item in
  // hand, the hero's worn pieces) is cleared, then it is deleted. 1 when
  // it was carried, else 0 and nothing changes.
  int RemoveCarriedItem(CarriedItem* entry);

  int32_t PosX = 0;
  int32_t PosY = 0;
  int32_t DrawDir = kFacingDown;
  int32_t walkMode = 0;
  int32_t Premade, Body, Head, Hair;  // look parts of the walking sprite
  int32_t homeX = 0, homeY = 0;       // centre of wandering
  CarriedItem* LastItem = nullptr;    // the entry in hand (the hero's)
  int32_t isPerson;                   // 0 the hero, 1 people and monsters
  MapLevel* level = nullptr;
  World* world;
  int32_t nLev = 0;                   // the creature's level
  PtrArray<CarriedItem> items;        // owning

 protected:
  Creature(World* world, int32_t premade, int32_t body, int32_t head, int32_t hair,
           int32_t isPerson);
  ~Creature() = default;

  // A further pointer at a carried entry, of the derived class, that
  // RemoveCarriedItem clears; set once by the derived constructor.
  void WatchEntryPointer(CarriedItem** pointer);

 private:
  static constexpr int kWatchedMax = 2;

  CarriedItem** watched_[kWatchedMax] = {};
};
