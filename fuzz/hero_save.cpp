// Reads arbitrary bytes as the hero's piece of a save game and applies it
// when it was read whole, into a world of four items (one of each kind the
// hero wears or holds, and a quest item), two quests and one level.
// Whatever the counts and values say, every read stays inside the file, a
// refused or damaged piece changes nothing, and an applied one leaves the
// hero consistent: a facing within 0..39, worn pieces and the item in hand
// among its own items and of the right kinds, no quest twice, values of
// its items within their prices; deleting the world gives back all it
// took. Seeds: fuzz/corpus/fuzz_hero_save/ (the layout of
// playfield/hero_save.h).
#include <cstddef>
#include <cstdint>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/vfs.h"
#include "engine/vfs_abi.h"
#include "fuzz/pool_file.h"
#include "game/item.h"
#include "game/quest.h"
#include "game/record_file.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "host/bound_module.h"
#include "playfield/hero.h"
#include "playfield/hero_save.h"
#include "playfield/map_region.h"

namespace {

void AddItem(World* world, ItemGroup* group, uint32_t uid, int32_t kind, uint16_t uses) {
  Item* item = new Item;
  item->kind = kind;
  item->uses = uses;
  item->price = 100;
  group->items.Add(item);
  world->RegisterRecord(item, uid);
}

World* SmallWorld() {
  World* world = new World;
  ItemGroup* group = new ItemGroup;
  world->ItemGroups().Add(group);
  AddItem(world, group, 1, kItemWeapon, 10);
  AddItem(world, group, 2, kItemArmour, 5);
  AddItem(world, group, 3, kItemShield, 3);
  AddItem(world, group, 4, kItemQuest, kItemUsesUnlimited);
  for (uint32_t uid : {11u, 12u}) {
    Quest* quest = new Quest;
    world->Quests().Add(quest);
    world->RegisterRecord(quest, uid);
  }
  MapRegion* region = new MapRegion(world);
  world->Regions().Add(region);
  Map* map = new Map(region);
  region->maps.Add(map);
  MapLevel* level = new MapLevel(map);
  map->levels.Add(level);
  world->RegisterRecord(level, 21);
  return world;
}

bool Consistent(const Hero& hero) {
  if (hero.DrawDir < 0 || hero.DrawDir >= 40) return false;
  if (hero.Armor != nullptr && (hero.FindItemIndex(hero.Armor) < 0 || hero.Armor->item->kind != kItemArmour)) return false;
  if (hero.Shield != nullptr && (hero.FindItemIndex(hero.Shield) < 0 || hero.Shield->item->kind != kItemShield)) return false;
  if (hero.LastItem != nullptr && hero.FindItemIndex(hero.LastItem) < 0) return false;
  for (int i = 0; i < hero.quests.Count(); ++i) {
    for (int j = i + 1; j < hero.quests.Count(); ++j) {
      if (hero.quests.At(i)->quest == hero.quests.At(j)->quest) return false;
    }
  }
  for (int i = 0; i < hero.items.Count(); ++i) {
    const int32_t value = hero.ItemValueByUsage(i);
    if (value < 0 || value > hero.items.At(i)->item->price) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(16u << 20);
  MountFilesOnce();
  WriteFuzzPoolFile("fuzz.sav", data, size);
  const uint32_t before = HeapAllocated();
  StringPool::Create();
  World* world = SmallWorld();
  Hero* hero = world->GetHero();
  hero->nExp = 12345;
  {
    RecordFile file;
    if (file.OpenRead("fuzz.sav") == 1) {
      const int result = hero->ReadSave(&file);
      if (result != kHeroSaveRead && (hero->nExp != 12345 || hero->items.Count() != 0)) __builtin_trap();
      if (result == kHeroSaveRead && (hero->nExp < 0 || !Consistent(*hero))) __builtin_trap();
      file.Close();
    }
  }
  delete world;
  StringPool::Destroy();
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  return 0;
}
