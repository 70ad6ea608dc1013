// The World's story files: the package read at start-up, the bucket files
// of people and monsters read on demand, and each level's trigger file.
//
// What comes and goes with the levels (split people and triggers, and
// records an on-demand load passes over) keeps its texts as its own, so
// loading a level again and again leaves the string pool as it was; only
// what is read once and kept until shutdown is pooled. A record is
// registered only once read whole: a damaged package leaves no story, and
// a damaged split file keeps the records before the damage.
#include <cstdio>

#include "engine/file_system.h"
#include "game/flag.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/quest.h"
#include "game/recipe.h"
#include "game/record_file.h"
#include "game/record_reading.h"
#include "game/story_files.h"
#include "game/trigger.h"
#include "game/world.h"
#include "playfield/map_region.h"

namespace {

constexpr uint32_t kPathBytes = RecordFile::kPathBytes;
constexpr uint32_t kPooled = Action::kPayloadValue;
constexpr uint32_t kOwned = Action::kPayloadOwnedText;

bool Fits(int n) { return n > 0 && uint32_t(n) < kPathBytes; }

// A story file's path into path; false when there is no folder or the
// path does not fit (then there is no such file).
bool FormatPath(char (&path)[kPathBytes], const char* format, const char* folder) {
  return folder != nullptr && Fits(snprintf(path, kPathBytes, format, folder));
}
bool FormatPath(char (&path)[kPathBytes], const char* format, const char* folder, int bucket) {
  return folder != nullptr && Fits(snprintf(path, kPathBytes, format, folder, bucket));
}
bool FormatPath(char (&path)[kPathBytes], const char* format, const char* folder, unsigned uid) {
  return folder != nullptr && Fits(snprintf(path, kPathBytes, format, folder, uid));
}

bool Opens(const char* format, const char* folder) {
  char path[kPathBytes];
  if (gFileSystem == nullptr || !FormatPath(path, format, folder)) return false;
  FileHandle* handle = gFileSystem->Open(path);
  if (handle == nullptr) return false;
  gFileSystem->Close(handle);
  return true;
}

// A record file open for reading into world, or null when absent.
template <class... Value>
RecordFile* OpenStoryFile(World* world, const char* format, Value... value) {
  char path[kPathBytes];
  if (!FormatPath(path, format, world->StoryFolder(), value...)) return nullptr;
  RecordFile* file = new RecordFile;
  file->SetVersion(world->VersionWord());
  file->SetOwner(world);
  if (file->OpenRead(path) == 1) return file;
  delete file;
  return nullptr;
}

void CloseStoryFile(RecordFile* file) {
  file->Close();
  delete file;
}

template <class T, class... Args>
void ReadCounted(RecordFile* file, PtrArray<T>* list, Args... args) {
  uint16_t count = 0;
  file->ReadCount("Cnt", &count);
  ReadRecordList(file, count, list, args...);
}

// The record of that UID in a bucket file, read whole, or null; the others
// are read (texts owned, nothing pooled) and deleted.
template <class T>
T* FindInBucket(World* world, const char* format, uint32_t uid) {
  RecordFile* file = OpenStoryFile(world, format, StoryBucketOf(uid));
  if (file == nullptr) return nullptr;
  T* found = nullptr;
  for (uint32_t n = ReadSplitCount(file); n > 0 && found == nullptr; --n) {
    T* record = ReadWhole<T>(file, kOwned);
    if (record == nullptr) break;
    if (record->Uid() == uid) found = record;
    else delete record;
  }
  CloseStoryFile(file);
  return found;
}

template <class T>
void RegisterAll(World* world, const PtrArray<T>& list) {
  for (int i = 0; i < list.Count(); ++i) world->RegisterRecord(list.At(i), list.At(i)->Uid());
}

}  // namespace

// ---- the package ----------------------------------------------------------

int World::LoadStory(const char* folder) {
  index_.Clear();
  SetStoryFolder(folder);
  split_.npcs = split_.triggers = Opens(kNpcProbeFormat, storyFolder_) ? 1 : 0;
  split_.monsters = Opens(kMonsterProbeFormat, storyFolder_) ? 1 : 0;
  split_.items = Opens(kItemProbeFormat, storyFolder_) ? 1 : 0;
  RecordFile* file = OpenStoryFile(this, kStoryPackageFormat);
  if (file == nullptr) return 0;
  ParseStory(file);
  const bool whole = !file->Failed();
  CloseStoryFile(file);
  if (!whole) {
    DropStory();
    return 0;
  }
  RegisterAll(this, triggers_);
  RegisterAll(this, npcs_);
  RegisterAll(this, monsters_);
  LoadMonsterFiles();
  LoadItemFiles();
  return 1;
}

void World::ParseStory(RecordFile* file) {
  file->ReadHeader(RecordKind::kStory);
  if (!split_.npcs) ReadCounted(file, &npcs_, kPooled);
  ReadCounted(file, &recipes_);
  if (!split_.items) ReadCounted(file, &itemGroups_);
  ReadRegions(file);
  ReadCounted(file, &flags_);
  if (!split_.triggers) ReadCounted(file, &triggers_, kPooled);
  uint32_t start = 0;
  file->ReadU32("StartLevel", &start);
  SetCurrentLevel(start);
  if (!split_.monsters) ReadCounted(file, &monsters_, kPooled);
  ReadCounted(file, &quests_);
  // Nothing has seen the monsters yet: validating them here is validating
  // each right after reading it.
  for (int i = 0; i < monsters_.Count(); ++i) monsters_.At(i)->Validate();
}

void World::ReadRegions(RecordFile* file) {
  uint16_t count = 0;
  file->ReadCount("RegionCnt", &count);
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    MapRegion* region = new MapRegion(this);
    region->Read(file);
    if (file->Failed()) delete region;
    else regions_.Add(region);
  }
}

// Each list, then the index: records unregister themselves or are simply
// forgotten with it.
void World::DropStory() {
  triggers_.Clear();
  npcs_.Clear();
  monsters_.Clear();
  recipes_.Clear();
  itemGroups_.Clear();
  quests_.Clear();
  regions_.Clear();
  flags_.Clear();
  index_.Clear();
  currentLevelUid_ = 0;
  currentLevel_ = nullptr;
}

// ---- split files ----------------------------------------------------------

NpcRecord* World::LoadNpc(uint32_t id) {
  NpcRecord* npc = FindInBucket<NpcRecord>(this, kNpcBucketFormat, id);
  if (npc == nullptr) return nullptr;
  RegisterRecord(npc, id);
  npcs_.Add(npc);
  return npc;
}

MonsterRecord* World::LoadMonster(uint32_t id) {
  MonsterRecord* monster = FindInBucket<MonsterRecord>(this, kMonsterBucketFormat, id);
  if (monster == nullptr) return nullptr;
  monster->Validate();
  RegisterRecord(monster, id);
  monsters_.Add(monster);
  return monster;
}

void World::LoadMonsterFiles() {
  for (int bucket = 0; bucket < int(kStoryBuckets); ++bucket) {
    RecordFile* file = OpenStoryFile(this, kMonsterBucketFormat, bucket);
    if (file == nullptr) continue;
    for (uint32_t n = ReadSplitCount(file); n > 0; --n) {
      MonsterRecord* monster = ReadWhole<MonsterRecord>(file, kPooled);
      if (monster == nullptr) break;
      monster->Validate();
      RegisterRecord(monster, monster->Uid());
      monsters_.Add(monster);
    }
    CloseStoryFile(file);
  }
}

void World::LoadItemFiles() {
  for (int bucket = 0; bucket < int(kStoryBuckets); ++bucket) {
    RecordFile* file = OpenStoryFile(this, kItemBucketFormat, bucket);
    if (file == nullptr) continue;
    ReadRecordList(file, ReadSplitCount(file), &itemGroups_);
    CloseStoryFile(file);
  }
}

void World::LoadLevelTriggers(uint32_t levelUid) {
  RecordFile* file = OpenStoryFile(this, kTriggerFileFormat, unsigned(levelUid));
  if (file == nullptr) return;
  for (uint32_t n = ReadSplitCount(file); n > 0; --n) {
    Trigger* trigger = ReadWhole<Trigger>(file, kOwned);
    if (trigger == nullptr) break;
    if (index_.Find(trigger->Uid()) != nullptr) {
      delete trigger;
      continue;
    }
    RegisterRecord(trigger, trigger->Uid());
    triggers_.Add(trigger);
  }
  CloseStoryFile(file);
}
