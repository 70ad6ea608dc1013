// Item and ItemGroup: the things of the story (M_ITEM), grouped by
// category (M_ITEMGROUP). Groups are owned by the World's item group list
// and items by their group, both from loading until shutdown and both
// registered under their UID. Every text is pooled (never freed here).
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/record.h"

// Item categories (an item's kind, a group's category).
enum ItemKind : int32_t {
  kItemWeapon = 1,
  kItemWand = 2,
  kItemMagic = 3,
  kItemArmour = 4,
  kItemShield = 5,
  kItemQuest = 6,
};

class Item final : public Record {
 public:
  Item() : Record(RecordKind::kItem) {}

  const char* name = nullptr;
  uint16_t uses = 1;  // a new carried entry starts with this many
  int32_t kind = kItemWeapon;
};

class ItemGroup final : public Record {
 public:
  ItemGroup() : Record(RecordKind::kItemGroup) {}

  int32_t category = 0;
  const char* name = nullptr;
  PtrArray<Item> items;  // file order
  uint16_t noPrice = 0;
};
