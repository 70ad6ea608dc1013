// "Story\story.txt":
//   [Start]  Region, Map, Level (names, any letter case); PosX, PosY (cell, 3)
//   [Hero]   Money, Level, Experience, Health (0: as the statistics give),
//            Dexterity, Strength, Defence, Knowledge, Resistance (each 20);
//            Name ("hero")
//   [QUESTS] QUEST = name, done (repeated)
//   [ITEMS]  ITEM = name, or "All" (repeated)
#include "game/hero_start.h"

#include <cstring>

#include "engine/ini_file.h"
#include "game/item.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"

namespace {

constexpr const char* kStartFile = "Story\\story.txt";
constexpr int32_t kCellPixels = 32;
constexpr int32_t kAllMoney = 1000;
constexpr int32_t kLastCategory = 6;

// One default of 20 serves every key read through here, so a start file without Money, Level or
// Experience yields 20 for each, not zero.
int32_t HeroValue(const IniFile& ini, const char* key) { return ini.GetInt(20, key, "Hero"); }

// Falls back to the current level when the three names find none, so a null result means the world
// has no current level object either.
MapLevel* StartLevel(World* world, const IniFile& ini) {
  MapLevel* level = world->FindLevel(ini.GetStringPtr("", "Region", "Start"), ini.GetStringPtr("", "Map", "Start"),
                                     ini.GetStringPtr("", "Level", "Start"));
  return level != nullptr ? level : world->CurrentLevel();
}

void PlaceAtStart(World* world, const IniFile& ini, Layer* objectLayer) {
  MapLevel* level = StartLevel(world, ini);
  // Without a level object the current level's UID stands in, so the call below sets the same
  // level again.
  const uint32_t uid = level != nullptr ? level->Uid() : world->CurrentLevelUid();
  world->SetCurrentLevel(uid);
  Hero* hero = world->GetHero();
  // The file counts in cells: an absent PosX gives 3 x 32 = 96 pixels.
  const int32_t x = ini.GetInt(3, "PosX", "Start") * kCellPixels;
  const int32_t y = ini.GetInt(3, "PosY", "Start") * kCellPixels;
  if (objectLayer != nullptr) hero->AttachSpriteAt(objectLayer, x, y, level);
  else hero->PlaceOnLevel(uid, x, y, hero->DrawDir);
}

void SetUpHero(Hero* hero, const IniFile& ini) {
  // Init runs first, so that the values from the file written straight to the fields below have
  // the last word.
  hero->Init(1, HeroValue(ini, "Dexterity"), HeroValue(ini, "Strength"), HeroValue(ini, "Defence"), 0,
             HeroValue(ini, "Knowledge"), HeroValue(ini, "Resistance"), 0, ini.GetStringPtr("hero", "Name", "Hero"));
  hero->nMoney = HeroValue(ini, "Money");
  hero->nLev = HeroValue(ini, "Level");
  hero->nExp = HeroValue(ini, "Experience");
  const int32_t health = HeroValue(ini, "Health");
  // An absent Health reads as 20 and overrides both fields; a 0 in the file leaves what Init gave.
  if (health != 0) hero->nHth = hero->nHthMax = health;
  for (int32_t& word : hero->nIdx) word = 0;
}

void AddStartQuests(World* world, const IniFile& ini) {
  Hero* hero = world->GetHero();
  for (int i = 0; i < ini.OccurrenceCount("QUESTS"); ++i) {
    const uint32_t uid = world->FindQuestByName(ini.GetStringPtr("?", "QUEST", "QUESTS", i, 0));
    if (uid == 0) continue;
    const int before = hero->quests.Count();
    hero->AddQuest(uid);
    // The new entry sits at the old count, so with 2 quests before it is At(2). Should AddQuest
    // add nothing, that index has no entry, hence the test. Done comes from the second value of
    // the same QUEST line, 0 when absent.
    if (hero->quests.Count() > before) hero->quests.At(before)->Done = ini.GetInt(0, "QUEST", "QUESTS", i, 1);
  }
}

// 1 at "All"; the entries after it are not read.
int GiveStartItems(World* world, const IniFile& ini) {
  for (int i = 0; i < ini.OccurrenceCount("ITEMS"); ++i) {
    const char* name = ini.GetStringPtr("?", "ITEM", "ITEMS", i, 0);
    // The match is exact, so "all" is looked up as an item name. Items listed before "All" have
    // already been given.
    if (strcmp(name, "All") == 0) return 1;
    const uint32_t uid = world->FindItemByName(name);
    if (uid != 0) world->GiveItem(uid);
  }
  return 0;
}

}  // namespace

// The start level is made current before the hero is set up, and the hero's Init comes before the
// quests and items are added. The result only reports "All"; giving the full stock is left to
// GiveEveryItem.
int LoadHeroStart(World* world, Layer* objectLayer) {
  IniFile* ini = new IniFile;
  ini->Load(kStartFile);
  PlaceAtStart(world, *ini, objectLayer);
  SetUpHero(world->GetHero(), *ini);
  AddStartQuests(world, *ini);
  const int all = GiveStartItems(world, *ini);
  delete ini;
  return all;
}

void GiveEveryItem(World* world) {
  Hero* hero = world->GetHero();
  // Replaces the money the hero had; nothing is added to it.
  hero->nMoney = kAllMoney;
  const PtrArray<ItemGroup>& groups = world->ItemGroups();
  for (int g = 0; g < groups.Count(); ++g) {
    const ItemGroup* group = groups.At(g);
    // Category 6 still passes and 7 is skipped with all its items.
    if (group->category > kLastCategory) continue;
    for (int i = 0; i < group->items.Count(); ++i) hero->AddItem(group->items.At(i)->Uid());
  }
}
