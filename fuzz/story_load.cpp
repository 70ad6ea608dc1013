// The story loader over arbitrary bytes: the input as the package of the
// folder "Whole", then as every split file of the split story "Split" (the
// people and monster buckets 00 and those of the first record's UID, the
// item file, the trigger file of level 0x1A2B). Whatever the counts,
// lengths and values say, every read stays inside its file; a package that
// does not load leaves no record behind; every record loaded is registered
// once and every monster is validated; loading a level's people and
// triggers again pools nothing more; and deleting the worlds gives back all
// they took. Seeds: fuzz/corpus/fuzz_story_load/, written by tools/story's
// varnolt_story_file_seeds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_module.h"
#include "game/expression.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/story_files.h"
#include "game/string_pool.h"
#include "game/trigger.h"
#include "game/world.h"
#include "playfield/map_region.h"

namespace {

constexpr uint32_t kLevel = 0x1A2B;
// A split story's package with nothing in it: header, no recipes, regions
// or flags, start level 0, no quests.
const std::string kSplitPackage("#S\0\0\0\0\0\0\0\0\0\0\0\0", 14);

volatile uint32_t gSink;

bool Valid(const MonsterRecord& m) {
  return m.dex >= 0 && m.dex <= 10000 && m.str >= 1 && m.str <= 10000 && m.knw >= 0 && m.knw <= 10000 &&
         m.def >= 0 && m.def <= 10000 && m.res >= 0 && m.res <= 10000 && m.health >= 10 && m.health <= 10000 &&
         m.level >= 1 && m.level <= 1000 && m.attackKind >= 0 && m.attackKind <= 2 && m.stat216 >= 0 &&
         m.stat216 <= 100000 && m.distance >= 0 && m.distance <= 200 && m.sprite != nullptr &&
         m.itemTexts.Count() == m.itemUids.Count();
}

// Records the lists hold that register themselves or are registered.
int Registered(World* w) {
  int n = w->Npcs().Count() + w->Monsters().Count() + w->Triggers().Count() + w->Flags().Count() +
          w->Quests().Count() + w->ItemGroups().Count() + w->Regions().Count();
  for (int g = 0; g < w->ItemGroups().Count(); ++g) n += w->ItemGroups().At(g)->items.Count();
  for (int r = 0; r < w->Regions().Count(); ++r) {
    const PtrArray<Map>& maps = w->Regions().At(r)->maps;
    n += maps.Count();
    for (int m = 0; m < maps.Count(); ++m) n += maps.At(m)->levels.Count();
  }
  return n;
}

void Check(World* w) {
  if (w->Index().Count() != Registered(w)) __builtin_trap();
  for (int i = 0; i < w->Monsters().Count(); ++i) {
    if (!Valid(*w->Monsters().At(i))) __builtin_trap();
  }
}

// What the game asks of a story: its triggers and topics evaluated, each
// level's trigger list collected.
uint32_t Use(World* w) {
  uint32_t sum = 0;
  for (int i = 0; i < w->Triggers().Count(); ++i) sum += uint32_t(w->Triggers().At(i)->CanFire(w));
  for (int i = 0; i < w->Npcs().Count(); ++i) {
    const PtrArray<NpcTopic>& topics = w->Npcs().At(i)->topics;
    for (int t = 0; t < topics.Count(); ++t) sum += uint32_t(topics.At(t)->condition.Evaluate(w));
  }
  for (int r = 0; r < w->Regions().Count(); ++r) {
    const PtrArray<Map>& maps = w->Regions().At(r)->maps;
    for (int m = 0; m < maps.Count(); ++m) {
      for (int l = 0; l < maps.At(m)->levels.Count(); ++l) maps.At(m)->levels.At(l)->CollectTriggers();
    }
  }
  return sum;
}

// A level load as the game does it, asking for the people and monsters uid names.
void LevelLoad(World* w, uint32_t uid) {
  w->UnloadTriggers();
  w->ClearLiveNpcs();
  w->LoadLevelTriggers(kLevel);
  for (uint32_t id : {uid, 0u, 15u}) {
    w->GetNpc(id);
    w->GetMonster(id);
  }
}

uint32_t Pooled() {
  uint32_t used = uint32_t(gStringPool->ChunkCount());
  for (int i = 0; i < gStringPool->ChunkCount(); ++i) used += gStringPool->ChunkUsed(i);
  return used;
}

// The UID of a split file's first record: after the magic, the count and
// the record's header byte.
uint32_t FirstUid(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  return uint32_t(data[6]) | uint32_t(data[7]) << 8 | uint32_t(data[8]) << 16 | uint32_t(data[9]) << 24;
}

void AddSplitFile(const char* format, int bucket, const uint8_t* data, size_t size) {
  char path[64];
  snprintf(path, sizeof path, format, "Split", bucket);
  FuzzModule::AddFile(path, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzModule module(32u << 20);
  module.Start();
  const uint32_t uid = FirstUid(data, size);
  FuzzModule::AddFile("Whole/story.rpg", data, size);
  FuzzModule::AddFile("Split/story.rpg", kSplitPackage);
  for (int bucket : {0, StoryBucketOf(uid)}) {
    AddSplitFile(kNpcBucketFormat, bucket, data, size);
    AddSplitFile(kMonsterBucketFormat, bucket, data, size);
  }
  AddSplitFile(kItemBucketFormat, 0, data, size);
  FuzzModule::AddFile("Split/00001a2b.trg", data, size);
  module.RunWithFiles([&] {
    StringPool::Create();
    World* whole = new World;
    if (whole->LoadStory("Whole") == 0 && Registered(whole) != 0) __builtin_trap();
    Check(whole);
    uint32_t sum = Use(whole);
    delete whole;
    World* split = new World;
    split->LoadStory("Split");
    LevelLoad(split, uid);
    Check(split);
    const uint32_t pooled = Pooled();
    LevelLoad(split, uid);
    LevelLoad(split, uid);
    if (Pooled() != pooled) __builtin_trap();
    Check(split);
    sum += Use(split);
    delete split;
    StringPool::Destroy();
    gSink = sum;
  });
  return 0;
}
