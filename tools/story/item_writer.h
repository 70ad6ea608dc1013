// Host-side writers of item records: M_ITEM and M_ITEMGROUP (category, UID,
// name, count and that many M_ITEM, no-price flag). Every value is written
// as given, out-of-range ones too, so tests can check what the module's
// validation makes of them; whatever these write, the module's
// ItemGroup::Read and Item::Read read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/story/record_bytes.h"

namespace story {

// The twenty fields of M_ITEM in file order; an absent text is written null.
struct Item {
  uint32_t uid = 0;
  int32_t icon = 0;
  int32_t price = 0;
  std::optional<std::string> name;
  std::optional<std::string> description;
  int32_t tier = 1;
  int32_t value7 = 0;
  int32_t value8 = 0;
  std::optional<std::string> text9;
  uint16_t power = 0;
  uint16_t subtype = 0;
  uint16_t uses = 1;
  uint16_t value13 = 0;
  uint16_t value14 = 0;
  uint16_t knowledge = 0;
  uint16_t flag16 = 0;
  uint16_t keep = 0;
  int32_t kind = 1;
  std::optional<std::string> verb;
  uint16_t noPrice = 0;
};

struct ItemGroup {
  int32_t category = 1;
  uint32_t uid = 0;
  std::optional<std::string> name;
  std::vector<Item> items;
  uint16_t noPrice = 0;
};

// Why the writers refuse a record ("" when they do not): a text of 65535
// characters or more, or more items than the u16 count holds.
std::string CheckItem(const Item& item);
std::string CheckItemGroup(const ItemGroup& group);

// False, writing nothing, when the check refuses the record.
bool WriteItem(Writer& w, const Item& item);
bool WriteItemGroup(Writer& w, const ItemGroup& group);

}  // namespace story
