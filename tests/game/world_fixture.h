// Fixture for the story model: the file layer and a FileSystem (so record
// files can be written to the pool and read back), the string pool, an
// action queue and a World using it, plus builders of small worlds in code.
// TearDown deletes the World and checks that the heap got back everything
// the test took, apart from the pool files it wrote (which stay in memory).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/action.h"
#include "game/action_queue.h"
#include "game/expression.h"
#include "game/flag.h"
#include "game/item.h"
#include "game/npc_record.h"
#include "game/quest.h"
#include "game/record_file.h"
#include "game/string_pool.h"
#include "game/trigger.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/map_region.h"
#include "tests/support/files_fixture.h"
#include "tools/story/record_bytes.h"

class WorldTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    MountData();
    gFileSystem = new FileSystem;
    baseline_ = HeapAllocated();
    BeforeWorld();
    StringPool::Create();
    queue_ = new ActionQueue;
    world_ = new World;
    world_->SetActionQueue(queue_);
  }
  void TearDown() override {
    delete world_;
    delete queue_;
    StringPool::Destroy();
    EXPECT_EQ(HeapAllocated() - poolBytes_, baseline_) << "the world gave back all it took";
    EXPECT_EQ(HeapVerify(), 0);
    delete gFileSystem;
    gFileSystem = nullptr;
  }

  // Fixtures over a data archive mount it here (before the file system is
  // made), and set up what the World reads in BeforeWorld (after the heap's
  // baseline is taken: undo it before WorldTest::TearDown checks the heap).
  virtual void MountData() {}
  virtual void BeforeWorld() {}

  // ---- building a world ----

  MapRegion* AddRegion(const char* name, uint32_t uid) {
    MapRegion* region = new MapRegion(world_);
    region->SetName(name);
    world_->Regions().Add(region);
    world_->RegisterRecord(region, uid);
    return region;
  }
  Map* AddMap(MapRegion* region, const char* name, uint32_t uid) {
    Map* map = new Map(region);
    map->SetName(name);
    region->maps.Add(map);
    world_->RegisterRecord(map, uid);
    return map;
  }
  MapLevel* AddLevel(Map* map, const char* name, uint32_t uid, int32_t width = 0, int32_t height = 0) {
    MapLevel* level = new MapLevel(map);
    level->SetName(name);
    level->width = width;
    level->height = height;
    map->levels.Add(level);
    world_->RegisterRecord(level, uid);
    return level;
  }
  // A level in a region and map of its own.
  MapLevel* AddLevel(uint32_t uid, int32_t width = 0, int32_t height = 0) {
    const std::string n = std::to_string(uid);
    Map* map = AddMap(AddRegion(("region " + n).c_str(), 0), ("map " + n).c_str(), 0);
    return AddLevel(map, ("level " + n).c_str(), uid, width, height);
  }

  Flag* AddFlag(uint32_t uid, uint32_t value = 0) {
    Flag* flag = new Flag;
    flag->nValue = value;
    world_->Flags().Add(flag);
    world_->RegisterRecord(flag, uid);
    return flag;
  }
  // An item in a group of its own.
  Item* AddItem(uint32_t uid, const char* name = nullptr) {
    ItemGroup* group = new ItemGroup;
    world_->ItemGroups().Add(group);
    Item* item = new Item;
    item->name = gStringPool->Add(name);
    group->items.Add(item);
    world_->RegisterRecord(item, uid);
    return item;
  }
  // An item in a group of its own with the fields creatures read.
  Item* AddKind(uint32_t uid, int32_t kind, uint16_t uses = 10, uint16_t power = 0, uint16_t subtype = 0,
                int32_t price = 100, uint16_t knowledge = 0) {
    Item* item = AddItem(uid);
    item->kind = kind;
    item->uses = uses;
    item->power = power;
    item->subtype = subtype;
    item->price = price;
    item->knowledge = knowledge;
    return item;
  }
  Quest* AddQuest(uint32_t uid, const char* name) {
    Quest* quest = new Quest;
    quest->name = DupString(name);
    world_->Quests().Add(quest);
    world_->RegisterRecord(quest, uid);
    return quest;
  }
  NpcRecord* AddNpc(uint32_t uid) {
    NpcRecord* npc = new NpcRecord;
    world_->Npcs().Add(npc);
    world_->RegisterRecord(npc, uid);
    return npc;
  }

  static Condition MakeCondition(uint8_t kind, uint32_t a = 0, uint32_t b = 0, uint8_t flags = 0) {
    Condition c;
    c.kind = kind;
    c.flags = flags;
    c.a = a;
    c.b = b;
    return c;
  }
  static Action* MakeAction(uint16_t code, uint32_t a = 0) {
    Action* action = new Action;
    action->code = code;
    action->a = a;
    return action;
  }
  // A trigger registered and listed, with the given conditions and one
  // action per {key, code} (the action's a is the trigger's UID).
  Trigger* AddTrigger(uint32_t uid, bool repeatable, std::initializer_list<Condition> conditions,
                      std::initializer_list<std::pair<uint16_t, uint16_t>> actions = {}) {
    Trigger* trigger = new Trigger;
    trigger->repeatable = repeatable ? 1 : 0;
    for (const Condition& c : conditions) trigger->expression.Add(c);
    for (const auto& [key, code] : actions) trigger->actions.InsertSorted(MakeAction(code, uid), key);
    world_->Triggers().Add(trigger);
    world_->RegisterRecord(trigger, uid);
    return trigger;
  }

  // ---- record files ----

  // Pool files written by the test, with the heap they keep counted.
  void PutFile(const char* path, const std::string& bytes) {
    const uint32_t before = HeapAllocated();
    WritePool(path, bytes);
    poolBytes_ += HeapAllocated() - before;
  }
  // Closes a file opened for writing when the heap held `before` bytes.
  int SaveAndClose(RecordFile* file, uint32_t before) {
    const int saved = file->Close();
    poolBytes_ += HeapAllocated() - before;
    return saved;
  }
  // Writes the host bytes to the pool and opens them for reading.
  void OpenBytes(RecordFile* file, const story::FileBytes& bytes, const char* path = "script.rec") {
    PutFile(path, bytes.String());
    ASSERT_EQ(file->OpenRead(path), 1);
  }

  // The actions the queue holds, in order, popped.
  std::vector<Action*> Drain() {
    std::vector<Action*> out;
    while (Action* action = queue_->PopAction()) out.push_back(action);
    return out;
  }

  World* world_ = nullptr;
  ActionQueue* queue_ = nullptr;
  uint32_t baseline_ = 0;
  uint32_t poolBytes_ = 0;
};
