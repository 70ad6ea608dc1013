/*
 * Keeps the story's records and live creatures in owning lists and answers id lookups through one
 * index that points at the same records. A record being dropped must therefore leave the index,
 * and the queue must forget its actions, before its list deletes it. NPC and monster lookups may
 * load a record on a miss; the other typed lookups only search. A trigger's fired state outlasts
 * an unload only if CollectFiredTriggers runs before it and MarkFiredTriggers after the reload.
 */
#include "game/world.h"

#include <cstring>

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/launcher.h"
#include "engine/random.h"
#include "engine/string_util.h"
#include "game/action_queue.h"
#include "game/flag.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/quest.h"
#include "game/recipe.h"
#include "game/trigger.h"
#include "gfx/font.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/map_region.h"
#include "playfield/monster.h"
#include "playfield/npc.h"

namespace {

// Two null names do not match either, so a null lookup never finds an unnamed record.
bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && EqualNoCase(a, b); }

// The first element whose name matches, ignoring case; null for none.
template <class T>
T* FindNamed(const PtrArray<T>& list, const char* name) {
  for (int i = 0; i < list.Count(); ++i) {
    if (SameName(list.At(i)->name, name)) return list.At(i);
  }
  return nullptr;
}

template <class T>
T* Typed(const RecordIndex& index, uint32_t id, RecordKind kind) {
  // Find filters by kind, so the cast below holds as long as each caller pairs T with its own
  // kind.
  const RecordIndexEntry* entry = index.Find(id, kind);
  return entry != nullptr ? static_cast<T*>(entry->record) : nullptr;
}

}  // namespace

World::World() : Record(RecordKind::kStory) {
  SRand(ClockMs());
  LoadGfxConfig();
  hero_ = new Hero(this);
}

// People and the hero go before the records they point at; the index goes
// last, as the map records unregister themselves while they are deleted.
World::~World() {
  delete hero_;
  // Nulled at once, so GetHero gives null, not a dangling pointer, during the rest of the
  // teardown.
  hero_ = nullptr;
  liveMonsters_.Clear();
  liveNpcs_.Clear();
  monsters_.Clear();
  npcs_.Clear();
  recipes_.Clear();
  itemGroups_.Clear();
  quests_.Clear();
  triggers_.Clear();
  regions_.Clear();
  flags_.Clear();
  for (Font*& font : fonts_) {
    delete font;
    font = nullptr;
  }
  delete graphics_;
  MemFree(storyFolder_);
  tiles_.Clear();
  FreeNpcPartLists();
  OnGfxFree();
  index_.Clear();
}

// ---- the id index ---------------------------------------------------------

void RegisterIn(World* world, Record* record, uint32_t uid) {
  if (world != nullptr) world->RegisterRecord(record, uid);
  else record->SetUid(uid);
}

int World::RegisterRecord(Record* record, uint32_t id) {
  index_.Add(id, record);
  record->SetUid(id);
  return 1;
}

void World::UnregisterRecord(Record* record) {
  // The entry is sought under the record's present UID, so that UID must not change while the
  // record is registered.
  if (record != nullptr) index_.Remove(record->Uid(), record);
}

MapLevel* World::GetLevel(uint32_t id) const { return Typed<MapLevel>(index_, id, RecordKind::kMapLevel); }
Item* World::GetItem(uint32_t id) const { return Typed<Item>(index_, id, RecordKind::kItem); }
Quest* World::GetQuest(uint32_t id) const { return Typed<Quest>(index_, id, RecordKind::kQuest); }
Flag* World::GetFlag(uint32_t id) const { return Typed<Flag>(index_, id, RecordKind::kFlag); }

NpcRecord* World::GetNpc(uint32_t id) {
  if (NpcRecord* npc = Typed<NpcRecord>(index_, id, RecordKind::kNpc)) return npc;
  // The loaded pointer serves only as a hit-or-miss answer; the second lookup returns the same
  // record later calls will get.
  if (LoadNpc(id) == nullptr) return nullptr;
  return Typed<NpcRecord>(index_, id, RecordKind::kNpc);
}

MonsterRecord* World::GetMonster(uint32_t id) {
  if (MonsterRecord* monster = Typed<MonsterRecord>(index_, id, RecordKind::kMonster)) return monster;
  if (LoadMonster(id) == nullptr) return nullptr;
  return Typed<MonsterRecord>(index_, id, RecordKind::kMonster);
}

// ---- lookups by name ------------------------------------------------------

uint32_t World::FindQuestByName(const char* name) const {
  if (name == nullptr) return 0;
  for (int i = 0; i < quests_.Count(); ++i) {
    const Quest* quest = quests_.At(i);
    // Case matters here, unlike in FindLevel.
    if (quest->name != nullptr && strcmp(quest->name, name) == 0) return quest->Uid();
  }
  return 0;
}

uint32_t World::FindItemByName(const char* name) const {
  if (name == nullptr) return 0;
  for (int g = 0; g < itemGroups_.Count(); ++g) {
    const PtrArray<Item>& items = itemGroups_.At(g)->items;
    for (int i = 0; i < items.Count(); ++i) {
      if (items.At(i)->name != nullptr && strcmp(items.At(i)->name, name) == 0) return items.At(i)->Uid();
    }
  }
  return 0;
}

// There is no backtracking: with two regions "A" of which only the second has a map "B", asking
// for A and B gives null.
MapLevel* World::FindLevel(const char* region, const char* map, const char* level) const {
  const MapRegion* r = FindNamed(regions_, region);
  const Map* m = r != nullptr ? FindNamed(r->maps, map) : nullptr;
  return m != nullptr ? FindNamed(m->levels, level) : nullptr;
}

// ---- levels, triggers and people ------------------------------------------

void World::SetCurrentLevel(uint32_t uid) {
  // The UID is kept even when the lookup misses, so CurrentLevelUid can be set while CurrentLevel
  // is null.
  currentLevelUid_ = uid;
  currentLevel_ = GetLevel(uid);
}

void World::PlaceHero(uint32_t levelUid, int32_t x, int32_t y, int32_t facing) {
  // Set first, so the world already answers with the new level while the hero is being placed.
  SetCurrentLevel(levelUid);
  hero_->PlaceOnLevel(levelUid, x, y, facing);
}

void World::ForgetQueued(const ActionList& actions) {
  if (queue_ == nullptr) return;
  // Must run while the actions still exist, as the queue is told of them by pointer.
  for (int i = 0; i < actions.Count(); ++i) queue_->ForgetAction(actions.At(i));
}

void World::UnloadTriggers() {
  // Goes from the end so that RemoveAt shifts no trigger still to be visited. With the list empty,
  // RunMapTriggers skips every index a level still holds.
  for (int i = triggers_.Count() - 1; i >= 0; --i) {
    Trigger* trigger = triggers_.At(i);
    ForgetQueued(trigger->actions);
    UnregisterRecord(trigger);
    triggers_.RemoveAt(i);
  }
}

void World::MarkFiredTriggers() {
  for (int i = 0; i < triggers_.Count(); ++i) {
    Trigger* trigger = triggers_.At(i);
    // Only sets the flag; a fired trigger missing from the list keeps its 1.
    if (firedTriggers_.IndexOf(trigger->Uid()) >= 0) trigger->fired = 1;
  }
}

void World::CollectFiredTriggers() {
  for (int i = 0; i < triggers_.Count(); ++i) {
    const Trigger* trigger = triggers_.At(i);
    // The IndexOf test keeps each UID in the list once, so collecting again adds nothing.
    // Repeatable triggers are listed too.
    if (trigger->fired && firedTriggers_.IndexOf(trigger->Uid()) < 0) firedTriggers_.Add(trigger->Uid());
  }
}

void World::RespawnSavedNpcs(uint32_t levelUid) {
  for (int i = 0; i < savedNpcs_.Count(); ++i) {
    const SavedNpcPosition saved = savedNpcs_.At(i);
    if (saved.levelUid != levelUid) continue;
    // This may read the record back from its bucket file, since ClearLiveNpcs drops split NPC
    // records.
    NpcRecord* record = GetNpc(saved.npcUid);
    const SpawnPoint at = {saved.x, saved.y, saved.homeX, saved.homeY};
    SpawnCreature(this, record, GetLevel(levelUid), at, nullptr);
  }
}

void World::DeleteLevelPeople() {
  for (int i = liveNpcs_.Count() - 1; i >= 0; --i) RemoveCreature(this, liveNpcs_.At(i));
  // The levels' lists only point at people owned by liveNpcs_, so they are emptied before the
  // final Clear deletes whoever is left.
  for (int r = 0; r < regions_.Count(); ++r) {
    const PtrArray<Map>& maps = regions_.At(r)->maps;
    for (int m = 0; m < maps.Count(); ++m) {
      const PtrArray<MapLevel>& levels = maps.At(m)->levels;
      for (int l = 0; l < levels.Count(); ++l) levels.At(l)->people.Clear();
    }
  }
  liveNpcs_.Clear();
}

void World::DeleteNpcRecords() {
  for (int i = npcs_.Count() - 1; i >= 0; --i) {
    NpcRecord* npc = npcs_.At(i);
    // An NPC's actions hang off its topics, so each topic's list is forgotten before the record
    // goes.
    for (int t = 0; t < npc->topics.Count(); ++t) ForgetQueued(npc->topics.At(t)->actions);
    UnregisterRecord(npc);
    npcs_.RemoveAt(i);
  }
}

void World::ClearLiveNpcs() {
  // Live people point at their NPC records, so they go first.
  DeleteLevelPeople();
  if (split_.npcs) DeleteNpcRecords();
}

void World::LevelUnloaded(uint32_t /*levelUid*/) {}

// ---- state ----------------------------------------------------------------

void World::SetStoryFolder(const char* folder) {
  MemFree(storyFolder_);
  storyFolder_ = DupString(folder);
}

void World::SetGraphics(IniFile* graphics) {
  // Passing the object already held keeps it; anything else, null included, deletes the old one,
  // and pointers obtained from Graphics() end here.
  if (graphics_ != graphics) delete graphics_;
  graphics_ = graphics;
}

void World::SetFont(int i, Font* font) {
  // The index is used unchecked, so i must be kGenFont or kBigFont. The comparison keeps a font
  // set twice from being deleted and then stored.
  if (fonts_[i] != font) delete fonts_[i];
  fonts_[i] = font;
}
