// A small world for save games, built in code and shared by the save tests
// and the save-load fuzz target: two regions ("Hills" and "Cave") of one
// map and level each, three flags, two triggers, two items, two quests, an NPC and
// a monster record, the hero on the Hills level; and PlaySaveWorld, the
// changes play makes to every piece a save holds. Plain module calls: the
// caller owns the world and needs the string pool.
#pragma once

#include <cstdint>

#include "engine/string_util.h"
#include "game/flag.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/quest.h"
#include "game/string_pool.h"
#include "game/trigger.h"
#include "game/world.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/map.h"
#include "playfield/map_level.h"
#include "playfield/map_region.h"
#include "playfield/monster.h"

namespace saveworld {

constexpr uint32_t kHills = 0x44;   // level of region "Hills", 20 x 20
constexpr uint32_t kCave = 0x45;    // level of region "Cave", 10 x 10
constexpr uint32_t kWolf = 0x600;   // monster record
constexpr uint32_t kGuard = 0x500;  // NPC record
constexpr uint32_t kSword = 0x10;
constexpr uint32_t kMail = 0x11;

template <class T>
T* Registered(World* world, PtrArray<T>& list, T* record, uint32_t uid) {
  list.Add(record);
  world->RegisterRecord(record, uid);
  return record;
}

// Region, map and level names, the region's UID (the map's is one more),
// the level's UID and sides.
inline void AddLevel(World* world, const char* const (&names)[3], uint32_t regionUid, uint32_t uid,
                     int32_t side) {
  MapRegion* region = Registered(world, world->Regions(), new MapRegion(world), regionUid);
  region->SetName(names[0]);
  Map* map = new Map(region);
  map->SetName(names[1]);
  region->maps.Add(map);
  world->RegisterRecord(map, regionUid + 1);
  MapLevel* level = new MapLevel(map);
  level->SetName(names[2]);
  level->width = level->height = side;
  map->levels.Add(level);
  world->RegisterRecord(level, uid);
}

inline void AddItem(World* world, uint32_t uid, const char* name, int32_t kind, uint16_t uses) {
  ItemGroup* group = new ItemGroup;
  world->ItemGroups().Add(group);
  Item* item = new Item;
  item->name = gStringPool->Add(name);
  item->kind = kind;
  item->uses = uses;
  group->items.Add(item);
  world->RegisterRecord(item, uid);
}

inline void AddQuest(World* world, uint32_t uid, const char* name) {
  Quest* quest = Registered(world, world->Quests(), new Quest, uid);
  quest->name = DupString(name);
}

inline void BuildSaveWorld(World* world) {
  AddLevel(world, {"Hills", "Downs", "Top"}, 0x40, kHills, 20);
  AddLevel(world, {"Cave", "Deep", "Floor"}, 0x42, kCave, 10);
  for (uint32_t uid : {0x20u, 0x21u, 0x22u}) Registered(world, world->Flags(), new Flag, uid);
  for (uint32_t uid : {0x30u, 0x31u}) Registered(world, world->Triggers(), new Trigger, uid);
  AddItem(world, kSword, "sword", kItemWeapon, 12);
  AddItem(world, kMail, "mail", kItemArmour, 8);
  AddQuest(world, 0x70, "find");
  AddQuest(world, 0x71, "bring");
  Registered(world, world->Npcs(), new NpcRecord, kGuard);
  Registered(world, world->Monsters(), new MonsterRecord, kWolf);
  world->PlaceHero(kHills, 96, 64, 20);
  world->GetHero()->Body = 0;  // a new hero's look (21) reads back as 0
}

inline void PlaySaveWorld(World* world) {
  world->GetFlag(0x20)->nValue = 5;
  world->GetFlag(0x22)->nHiValue = 0x30004;
  world->Triggers().At(1)->fired = 1;
  world->GetLevel(kHills)->SetCell(3, 4, kLayerObject, 0x2A5, 1);
  world->GetLevel(kCave)->SetCell(2, 2, kLayerTile, 7, 1);
  world->SavedNpcs().Add(SavedNpcPosition{kGuard, kHills, uint16_t(-8), 40, 50, 60});
  SpawnCreature(world, world->GetMonster(kWolf), world->GetLevel(kCave), SpawnPoint{-5, 70, 80, -2}, nullptr);
  Hero* hero = world->GetHero();
  hero->Init(3, 11, 12, 13, 0, 14, 15, 0, "Ada");
  world->GiveItem(kSword);
  world->GiveItem(kMail);
  hero->Armor = hero->items.At(1);
  hero->LastItem = hero->items.At(0);
  hero->AddQuest(0x70);
  hero->AddQuest(0x71);
  hero->SetQuestDone(0x71);
  hero->nMoney = 321;
  hero->plusDex = 1, hero->plusStr = 2, hero->plusKnw = 3, hero->plusDef = 4, hero->plusRes = 5;
  world->SetPlayTime(65000);
}

}  // namespace saveworld
