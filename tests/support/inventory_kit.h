// The demo kit the inventory's tests show: a new hero's short sword plus
// potions, herbs, an elixir the hero knows too little for, a wand, armour
// and a shield, and a quest log of nine to do (more than the log shows at
// once) and three done. A new game starts with the sword alone.
#pragma once

#include "game/world.h"
#include "playfield/hero.h"

inline void GiveInventoryKit(World* world) {
  static const char* const kItems[] = {"Potion of speed", "Potion of might", "Healing herbs", "Blue potion",
                                       "Sage's elixir",   "Oak wand",        "Leather armour", "Wooden shield"};
  static const struct {
    const char* name;
    int done;
  } kQuests[] = {{"The mill wheel", 0}, {"Lost sheep", 0}, {"The hermit", 0},  {"Cave lights", 0},
                 {"The well", 0},       {"Bread for Tobin", 0}, {"The old road", 0}, {"The bell", 0},
                 {"Firewood", 0},       {"The lever", 1},  {"The letter", 1},    {"The fence", 1}};
  for (const char* name : kItems) world->GiveItem(world->FindItemByName(name));
  Hero* hero = world->GetHero();
  for (const auto& q : kQuests) {
    const int before = hero->quests.Count();
    hero->AddQuest(world->FindQuestByName(q.name));
    if (hero->quests.Count() > before) hero->quests.At(before)->Done = q.done;
  }
}
