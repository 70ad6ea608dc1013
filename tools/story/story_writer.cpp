/*
 * Turns a Story into in-memory files, each a path with its bytes; nothing here touches the disk.
 * WriteStory checks the whole story, writes the package, then adds the files the layout asks for.
 * The same layout flags steer Package, CheckCounts and WriteStory, so a change to where a list
 * goes must be made in all three. The list writers ignore the result of each record's writer and
 * rely on the check having passed.
 */
#include "tools/story/story_writer.h"

#include <cstdio>
#include <map>

#include "game/story_files.h"
#include "tools/story/record_check.h"

namespace story {

namespace {

std::string FolderPath(const char* format, const std::string& folder, int bucket) {
  char path[512];
  // The path holds at most 511 characters; snprintf cuts off the rest.
  snprintf(path, sizeof path, format, folder.c_str(), bucket);
  return path;
}

template <class T, class WriteOne>
void WriteList(Writer& w, const std::vector<T>& list, WriteOne write) {
  // The count is written before the records, so a record refused after this point would leave it
  // too high. CheckCounts keeps the size within 16 bits.
  w.U16(uint16_t(list.size()));
  for (const T& record : list) write(w, record);
}

std::string Package(const Story& s, const StoryLayout& layout) {
  FileBytes file;
  Writer& w = file.Write();
  w.Header(RecordKind::kStory);
  // A split list leaves out its count as well as its records, which differs from writing an empty
  // list.
  if (!layout.splitNpcs) WriteList(w, s.npcs, WriteNpc);
  WriteList(w, s.recipes, WriteRecipeCategory);
  if (!layout.splitItems) WriteList(w, s.itemGroups, WriteItemGroup);
  WriteList(w, s.regions, WriteMapRegion);
  WriteList(w, s.flags, WriteFlag);
  // Triggers have no flag of their own: they leave the package together with the NPCs.
  if (!layout.splitNpcs) WriteList(w, s.triggers, WriteTrigger);
  w.U32(s.startLevel);
  if (!layout.splitMonsters) WriteList(w, s.monsters, WriteMonster);
  WriteList(w, s.quests, WriteQuest);
  return file.String();
}

// A split file: the magic, the i32 count, the records.
template <class T, class WriteOne>
std::string SplitFile(const std::vector<const T*>& records, WriteOne write) {
  FileBytes file;
  file.Write().I32(int32_t(records.size()));
  for (const T* record : records) write(file.Write(), *record);
  return file.String();
}

// Bucket u mod 15 of each record; bucket 00 even when empty.
template <class T, class WriteOne>
void AddBuckets(const std::vector<T>& records, const char* format, const std::string& folder, WriteOne write,
                std::vector<StoryFile>* files) {
  std::vector<const T*> buckets[kStoryBuckets];
  // Holds pointers into records, which must stay unchanged until the files are built. List order
  // is kept within a bucket; UID 17 goes to bucket 2.
  for (const T& record : records) buckets[StoryBucketOf(record.uid)].push_back(&record);
  for (int b = 0; b < int(kStoryBuckets); ++b) {
    // With no records at all, bucket 0 still yields a file of the magic and a zero count.
    if (b == 0 || !buckets[b].empty()) files->push_back({FolderPath(format, folder, b), SplitFile(buckets[b], write)});
  }
}

void AddTriggerFiles(const std::vector<Trigger>& triggers, const std::string& folder, std::vector<StoryFile>* files) {
  // The map sorts by level UID, so the files come out in that order whatever the order of the
  // triggers. Within a level, list order is kept. A level without triggers gets no file.
  std::map<uint32_t, std::vector<const Trigger*>> byLevel;
  for (const Trigger& trigger : triggers) byLevel[trigger.level].push_back(&trigger);
  for (const auto& [level, list] : byLevel) files->push_back({TriggerFilePath(folder, level), SplitFile(list, WriteTrigger)});
}

void AddRegionFiles(const std::vector<MapRegion>& regions, const std::string& folder, std::vector<StoryFile>* files) {
  // One file per region, in addition to the region's record in the package.
  for (const MapRegion& region : regions) {
    FileBytes file;
    WriteRegionCells(file.Write(), region);
    files->push_back({RegionPath(folder, region.uid), file.String()});
  }
}

// Each record's refusal, named by kind and UID (the lists' own order).
template <class T, class CheckOne>
void CheckEach(Check& check, const char* kind, const std::vector<T>& records, CheckOne one) {
  for (const T& record : records) check.Part(std::string(kind) + " " + Hex(record.uid), one(record));
}

// The package's u16 counts of the lists it holds.
void CheckCounts(Check& check, const Story& s, const StoryLayout& layout) {
  // A split list skips this limit because its file counts in 32 bits.
  if (!layout.splitNpcs) check.Count("NPCs in the package", s.npcs.size());
  if (!layout.splitNpcs) check.Count("triggers in the package", s.triggers.size());
  if (!layout.splitItems) check.Count("item groups in the package", s.itemGroups.size());
  if (!layout.splitMonsters) check.Count("monsters in the package", s.monsters.size());
  // These four lists are in the package under every layout.
  check.Count("recipe categories", s.recipes.size());
  check.Count("regions", s.regions.size());
  check.Count("flags", s.flags.size());
  check.Count("quests", s.quests.size());
}

template <class T, class CheckOne, class WriteOne>
std::string SplitFileOfAll(const std::vector<T>& records, CheckOne check, WriteOne write) {
  std::vector<const T*> all;
  for (const T& record : records) {
    // Every record is checked before writing starts, since SplitFile ignores refusals. An empty
    // result means a refusal; an empty list still gives a file with a zero count.
    if (!check(record).empty()) return "";
    all.push_back(&record);
  }
  return SplitFile(all, write);
}

}  // namespace

std::string SplitFileOf(const std::vector<Npc>& records) { return SplitFileOfAll(records, CheckNpc, WriteNpc); }
std::string SplitFileOf(const std::vector<Monster>& records) {
  return SplitFileOfAll(records, CheckMonster, WriteMonster);
}
std::string SplitFileOf(const std::vector<ItemGroup>& records) {
  return SplitFileOfAll(records, CheckItemGroup, WriteItemGroup);
}
std::string SplitFileOf(const std::vector<Trigger>& records) {
  return SplitFileOfAll(records, CheckTrigger, WriteTrigger);
}

std::string StoryPackagePath(const std::string& folder) { return folder + "/" + kStoryPackageName; }
std::string NpcBucketPath(const std::string& folder, uint32_t uid) {
  return FolderPath(kNpcBucketFormat, folder, StoryBucketOf(uid));
}
std::string MonsterBucketPath(const std::string& folder, uint32_t uid) {
  return FolderPath(kMonsterBucketFormat, folder, StoryBucketOf(uid));
}
// Takes no UID: all item groups share bucket 0, whatever their UIDs.
std::string ItemBucketPath(const std::string& folder) { return FolderPath(kItemBucketFormat, folder, 0); }

std::string TriggerFilePath(const std::string& folder, uint32_t levelUid) {
  char path[512];
  snprintf(path, sizeof path, kTriggerFileFormat, folder.c_str(), unsigned(levelUid));
  return path;
}

std::string CheckStory(const Story& s, const StoryLayout& layout) {
  Check check;
  // Comes first, so an oversized list is reported ahead of a problem inside one of its records.
  CheckCounts(check, s, layout);
  CheckEach(check, "NPC", s.npcs, CheckNpc);
  // Recipe categories have an id in place of a uid, so CheckEach cannot take them.
  for (const RecipeCategory& r : s.recipes) check.Part("recipe category " + Hex(r.id), CheckRecipeCategory(r));
  CheckEach(check, "item group", s.itemGroups, CheckItemGroup);
  // Both checks must keep the same signature, as the choice yields a single function pointer.
  CheckEach(check, "region", s.regions, layout.regionFiles ? CheckRegionCells : CheckMapRegion);
  CheckEach(check, "flag", s.flags, CheckFlag);
  CheckEach(check, "trigger", s.triggers, CheckTrigger);
  CheckEach(check, "monster", s.monsters, CheckMonster);
  CheckEach(check, "quest", s.quests, CheckQuest);
  return check.Problem();
}

std::string WriteStory(const Story& s, const StoryLayout& layout, const std::string& folder,
                       std::vector<StoryFile>* files) {
  // Cleared before the check, so a refusal leaves the list empty, not filled from an earlier call.
  files->clear();
  const std::string problem = CheckStory(s, layout);
  if (!problem.empty()) return problem;
  files->push_back({StoryPackagePath(folder), Package(s, layout)});
  if (layout.splitNpcs) AddBuckets(s.npcs, kNpcBucketFormat, folder, WriteNpc, files);
  if (layout.splitMonsters) AddBuckets(s.monsters, kMonsterBucketFormat, folder, WriteMonster, files);
  // The groups have passed CheckStory, so SplitFileOf cannot return its empty refusal here.
  if (layout.splitItems) files->push_back({ItemBucketPath(folder), SplitFileOf(s.itemGroups)});
  if (layout.splitNpcs) AddTriggerFiles(s.triggers, folder, files);
  if (layout.regionFiles) AddRegionFiles(s.regions, folder, files);
  return "";
}

}  // namespace story
