// The World's operations on items: finding an item's group, describing an
// item, and giving, taking and rewarding the hero.
#include <cstdint>

#include "engine/string_util.h"
#include "game/item.h"
#include "game/world.h"
#include "playfield/hero.h"

namespace {
constexpr size_t kLineBytes = 96;  // the longest line with the widest numbers fits
}  // namespace

ItemGroup* World::FindItemGroup(uint32_t itemUid) const {
  for (int g = 0; g < itemGroups_.Count(); ++g) {
    ItemGroup* group = itemGroups_.At(g);
    // Groups are tried in order and the first one holding the UID wins, so an item listed in two
    // groups is described under the earlier one.
    if (FindIndexByUid(group->items, itemUid) >= 0) return group;
  }
  return nullptr;
}

char* World::DescribeItem(uint32_t itemUid, int32_t uses) const {
  char line[kLineBytes] = "";
  const ItemGroup* group = FindItemGroup(itemUid);
  if (group != nullptr) {
    const Item* item = group->items.At(FindIndexByUid(group->items, itemUid));
    // Zero uses means that the caller gave no figure, and the item's own count is printed instead.
    FormatItemLine(*item, group->category, uses != 0 ? uses : item->uses, line, sizeof(line));
  }
  return DupString(line);
}

int World::GiveItem(uint32_t itemUid) {
  Item* item = GetItem(itemUid);
  if (item == nullptr) return 0;
  hero_->items.Add(new CarriedItem(item, item->uses));
  return 1;
}

int World::TakeItem(uint32_t itemUid) {
  CarriedItem* fewest = nullptr;
  for (int i = 0; i < hero_->items.Count(); ++i) {
    CarriedItem* entry = hero_->items.At(i);
    if (entry == nullptr || entry->item == nullptr || entry->item->Uid() != itemUid) continue;
    // The strict comparison keeps the earliest entry among equals: with uses of 3, 1 and 1 the
    // second entry is removed.
    if (fewest == nullptr || entry->uses < fewest->uses) fewest = entry;
  }
  return fewest != nullptr ? hero_->RemoveCarriedItem(fewest) : 0;
}

void World::AddExperience(uint32_t n) {
  // The sum is taken in 64 bits because it can pass the 32-bit range: 2147483000 plus 1000 is
  // stored as 2147483647.
  const int64_t sum = int64_t(hero_->nExp) + int64_t(n);
  hero_->nExp = sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}
