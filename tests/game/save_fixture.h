// Fixture for save games: a world built in code with every piece a save
// holds (flags, triggers, levels with cells in a region "Hills", items,
// quests, a monster record), helpers that save and load through the pool
// with the pool's heap counted, and the changes play makes to all of it.
#pragma once

#include <string>

#include "game/monster_record.h"
#include "game/trigger.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "tests/game/world_fixture.h"

class SaveTest : public WorldTest {
 protected:
  static constexpr uint32_t kHills = 0x44;    // level of region "Hills", 20 x 20
  static constexpr uint32_t kCave = 0x45;     // level of region "Cave", 10 x 10
  static constexpr uint32_t kWolf = 0x600;    // monster record
  static constexpr uint32_t kGuard = 0x500;   // NPC record
  static constexpr uint32_t kSword = 0x10;
  static constexpr uint32_t kMail = 0x11;
  static constexpr uint32_t kPath = 0;

  void SetUp() override {
    WorldTest::SetUp();
    BuildStory();
  }

  // The same story every time, so a fresh world can load a save of another.
  void BuildStory() {
    MapRegion* hills = AddRegion("Hills", 0x40);
    AddLevel(AddMap(hills, "Downs", 0x41), "Top", kHills, 20, 20);
    MapRegion* cave = AddRegion("Cave", 0x42);
    AddLevel(AddMap(cave, "Deep", 0x43), "Floor", kCave, 10, 10);
    AddFlag(0x20);
    AddFlag(0x21);
    AddFlag(0x22);
    AddTrigger(0x30, false, {});
    AddTrigger(0x31, false, {});
    Item* sword = AddItem(kSword, "sword");
    sword->kind = kItemWeapon;
    sword->uses = 12;
    Item* mail = AddItem(kMail, "mail");
    mail->kind = kItemArmour;
    mail->uses = 8;
    AddQuest(0x70, "find");
    AddQuest(0x71, "bring");
    AddNpc(kGuard);
    MonsterRecord* wolf = new MonsterRecord;
    world_->Monsters().Add(wolf);
    world_->RegisterRecord(wolf, kWolf);
    world_->PlaceHero(kHills, 96, 64, 20);
    world_->GetHero()->Body = 0;  // a new hero's look (21) reads back as 0
  }

  // What a game changes: every piece of the save.
  void Play() {
    world_->GetFlag(0x20)->nValue = 5;
    world_->GetFlag(0x22)->nHiValue = 0x30004;
    Triggers().At(1)->fired = 1;
    world_->GetLevel(kHills)->SetCell(3, 4, kLayerObject, 0x2A5, 1);
    world_->GetLevel(kCave)->SetCell(2, 2, kLayerTile, 7, 1);
    world_->SavedNpcs().Add(SavedNpcPosition{kGuard, kHills, uint16_t(-8), 40, 50, 60});
    SpawnCreature(world_, world_->GetMonster(kWolf), world_->GetLevel(kCave), SpawnPoint{-5, 70, 80, -2},
                  nullptr);
    Hero* hero = world_->GetHero();
    hero->Init(3, 11, 12, 13, 0, 14, 15, 0, "Ada");
    world_->GiveItem(kSword);
    world_->GiveItem(kMail);
    hero->Armor = hero->items.At(1);
    hero->LastItem = hero->items.At(0);
    hero->AddQuest(0x70);
    hero->AddQuest(0x71);
    hero->SetQuestDone(0x71);
    hero->nMoney = 321;
    hero->plusDex = 1, hero->plusStr = 2, hero->plusKnw = 3, hero->plusDef = 4, hero->plusRes = 5;
    world_->SetPlayTime(65000);
  }

  PtrArray<Trigger>& Triggers() { return world_->Triggers(); }

  // Saves with the pool's heap counted (the fired list is collected first
  // so its growth is not taken for pool bytes).
  int Save(const char* path) {
    world_->CollectFiredTriggers();
    const uint32_t before = HeapAllocated();
    const int saved = world_->SaveGame(path);
    poolBytes_ += HeapAllocated() - before;
    return saved;
  }
  std::string Saved(const char* path = "savegame\\save0.dat") {
    EXPECT_EQ(Save(path), 1);
    return ReadPool(path);
  }
  // Anything that writes pool files, with their heap counted.
  template <class F>
  auto Counted(F f) {
    world_->CollectFiredTriggers();
    const uint32_t before = HeapAllocated();
    auto result = f();
    poolBytes_ += HeapAllocated() - before;
    return result;
  }
  // A fresh world of the same story in place of the test's world.
  void FreshWorld() {
    delete world_;
    world_ = new World;
    world_->SetActionQueue(queue_);
    BuildStory();
  }
};
