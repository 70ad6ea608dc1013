// Item and ItemGroup: the things of the story (M_ITEM), grouped by
// category (M_ITEMGROUP). Groups are owned by the World's item group list
// and items by their group, both from loading until shutdown and both
// registered under their UID. Every text is pooled (never freed here).
//
// Reading validates every field before anything uses it, so an item in
// memory always holds values in the ranges below, and its price is the
// computed one (Item::ComputePrice), never the file's (except for quest
// items, whose price is the file's, rounded and clamped).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/ptr_array.h"
#include "game/record.h"

class RecordFile;
class World;
struct ItemTexts;

// Item categories (an item's kind, a group's category).
enum ItemKind : int32_t {
  kItemWeapon = 1,
  kItemWand = 2,
  kItemMagic = 3,
  kItemArmour = 4,
  kItemShield = 5,
  kItemQuest = 6,
};

constexpr uint16_t kItemUsesUnlimited = 1000;
constexpr int32_t kItemPriceMax = 10000;

class Item final : public Record {
 public:
  Item() : Record(RecordKind::kItem) {}

  // M_ITEM: header, the twenty fields (registering the UID in the file's
  // owner world after the eighth), Validate, then the texts pooled. 0 when
  // the file could not back every field: the item is then unregistered
  // and holds no text, and the caller deletes it.
  int Read(RecordFile* file);
  // Brings every field into its range and computes the price, in an order
  // that matters: the uses are settled before the price reads them, the
  // price is rounded before the no-price flag and clamped after it.
  void Validate();
  // The price from the tier, the kind, the subtype and the uses, rounded to
  // a round step; 0 with the no-price flag. A quest item keeps the price it
  // has, rounded, and its power becomes 0.
  void ComputePrice();

  int32_t icon = 0;   // picture in the item tile sheets, bounded where drawn
  int32_t price = 0;  // 0..10000
  const char* name = nullptr;
  const char* description = nullptr;  // " " when absent
  int32_t tier = 1;                   // 1..12
  int32_t value7 = 0;                 // read and kept; nothing reads it
  int32_t value8 = 0;                 // read and kept; nothing reads it
  const char* text9 = nullptr;        // read and kept; "<" when absent
  uint16_t power = 0;    // attack (weapon), effect (wand, magic item), defence
  uint16_t subtype = 0;  // weapon kind, wand element, statistic of a magic item
  uint16_t uses = 1;     // 1..1000; a new carried entry starts with this many
  uint16_t value13 = 0;  // 0..100, read and kept
  uint16_t value14 = 0;  // 0..100, read and kept
  uint16_t knowledge = 0;  // knowledge requirement, 0..50
  uint16_t flag16 = 0;     // 0..1, read and kept
  uint16_t keep = 0;       // 0..1: the shop does not buy it
  int32_t kind = kItemWeapon;  // ItemKind
  const char* verb = nullptr;
  uint16_t noPrice = 0;  // 0..1

 private:
  // Fields 1 to 8 (the UID is returned, not stored) and 9 to 20.
  uint32_t ReadFirstFields(RecordFile* file, ItemTexts* texts);
  void ReadLastFields(RecordFile* file, ItemTexts* texts);
  void ValidateSubtype();
  void ValidateUses();
};

class ItemGroup final : public Record {
 public:
  ItemGroup() : Record(RecordKind::kItemGroup) {}

  // M_ITEMGROUP: header, category, UID, name, count and that many M_ITEM,
  // no-price flag; registers the group in the file's owner world, then
  // ApplyFlag. 0 when the file could not back every field: nothing of the
  // group stays registered, its items are deleted, and the caller deletes
  // the group.
  int Read(RecordFile* file);
  // A no-price flag above 1 becomes 0; then SetFlag with it.
  void ApplyFlag();
  // Stores the flag in the group and in every item; a non-zero flag makes
  // every item's price 0.
  void SetFlag(uint16_t flag);

  int32_t category = 0;  // ItemKind; outside 1..6 describes as nothing
  const char* name = nullptr;
  PtrArray<Item> items;  // file order
  uint16_t noPrice = 0;

 private:
  // Unregisters and deletes every item read so far.
  void ForgetItems(World* world);
};

// The shop's and inventory's line about an item: its power, type, needs and
// uses by the category given (the item's group's), with uses as given.
// An empty text for a category outside 1..6; a subtype without a name
// shows "?". Always ends the buffer with NUL; returns the text's length.
size_t FormatItemLine(const Item& item, int32_t category, int32_t uses, char* buffer, size_t size);
