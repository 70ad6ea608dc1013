// varnolt_item_seeds DIR: writes the item-group fuzz target's seeds into
// DIR: runs of M_ITEMGROUP as the host writer writes them. The committed
// corpus fuzz/corpus/fuzz_item_groups/ was made with it.
#include <fstream>
#include <string>
#include <vector>

#include "tools/story/item_writer.h"

namespace {

bool Save(const std::string& path, const std::vector<story::ItemGroup>& groups) {
  story::FileBytes file;
  for (const story::ItemGroup& group : groups) {
    if (!story::WriteItemGroup(file.Write(), group)) return false;
  }
  std::ofstream out(path, std::ios::binary);
  out << file.String();
  return bool(out) && !file.Failed();
}

story::Item Make(uint32_t uid, int32_t kind, int32_t tier, uint16_t subtype, uint16_t uses) {
  story::Item item;
  item.uid = uid;
  item.kind = kind;
  item.tier = tier;
  item.subtype = subtype;
  item.uses = uses;
  item.price = 250;
  item.power = uint16_t(kind * 3);
  item.name = "item " + std::to_string(uid);
  item.description = "what it is";
  item.text9 = "nine";
  item.verb = "use";
  return item;
}

// One group of each category with an item of each kind in it.
bool EveryCategory(const std::string& dir) {
  std::vector<story::ItemGroup> groups;
  for (int32_t category = 1; category <= 6; ++category) {
    story::ItemGroup group;
    group.category = category;
    group.uid = uint32_t(100 * category);
    group.name = "group " + std::to_string(category);
    for (int32_t kind = 1; kind <= 6; ++kind) {
      group.items.push_back(Make(group.uid + uint32_t(kind), kind, 2 * kind, uint16_t(kind % 3), uint16_t(kind)));
    }
    groups.push_back(group);
  }
  return Save(dir + "/every_category.seed", groups);
}

// Every value out of its range, absent texts, both no-price flags.
bool OutOfRange(const std::string& dir) {
  story::ItemGroup flagged;
  flagged.category = 9;
  flagged.uid = 1;
  flagged.noPrice = 1;
  const story::Item wild = {2, -1, -50, std::nullopt, std::nullopt, 0, -1, -1, std::nullopt, 65535, 65535, 0, 101, 65535,
          51, 2, 2, -3, std::nullopt, 2};
  flagged.items = {wild, Make(3, 6, 12, 0, 99), Make(4, 3, 11, 0, 3)};
  story::ItemGroup odd = flagged;
  odd.uid = 5;
  odd.noPrice = 2;
  odd.category = 0;
  for (story::Item& item : odd.items) item.uid += 10;
  return Save(dir + "/out_of_range.seed", {flagged, odd});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  return EveryCategory(dir) && OutOfRange(dir) ? 0 : 1;
}
