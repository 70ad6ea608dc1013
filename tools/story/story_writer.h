// The whole story on the host side: one description of every record in
// plain structs, written by WriteStory into the files of the story folder
// as the module's World::LoadStory, LoadNpc, LoadMonster and
// LoadLevelTriggers read them. The data builder fills a Story from its
// readable sources; tests write small ones.
//
// A layout chooses which kinds live in split files beside the package
// "story.rpg": people (in "NN.npc" by UID mod 15, and with them the
// triggers, in one "%08x.trg" per level), monsters ("NN.mon" by UID mod 15)
// and item groups (all in "00.itm"). Bucket 00 of a split kind is always
// written, even empty: its presence is what tells the module the kind is
// split. The package leaves out exactly the kinds that are split.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/story/item_writer.h"
#include "tools/story/map_writer.h"
#include "tools/story/monster_writer.h"
#include "tools/story/npc_writer.h"
#include "tools/story/plain_records.h"
#include "tools/story/trigger_writer.h"

namespace story {

// The package's records, in the package's order; each list in file order.
struct Story {
  std::vector<Npc> npcs;
  std::vector<RecipeCategory> recipes;
  std::vector<ItemGroup> itemGroups;
  std::vector<MapRegion> regions;
  std::vector<Flag> flags;
  std::vector<Trigger> triggers;  // each names its level (Trigger::level)
  uint32_t startLevel = 0;        // the level a new game starts on
  std::vector<Monster> monsters;
  std::vector<Quest> quests;
};

struct StoryLayout {
  bool splitNpcs = false;  // people, and the triggers with them (one probe decides both)
  bool splitMonsters = false;
  bool splitItems = false;
  bool regionFiles = false;  // also each region's cells, "%08X.rgn" (every level's cells given)

  // The game's normal layout: every kind split, and the region files.
  static StoryLayout Split() { return {true, true, true, true}; }
  // Everything in the package (no region files).
  static StoryLayout Package() { return {}; }
};

struct StoryFile {
  std::string path;   // "Story/00.npc": the folder, '/', the name
  std::string bytes;  // the whole record file, magic first
};

// Paths in the story folder, as the module looks for them.
std::string StoryPackagePath(const std::string& folder);
std::string NpcBucketPath(const std::string& folder, uint32_t uid);
std::string MonsterBucketPath(const std::string& folder, uint32_t uid);
std::string ItemBucketPath(const std::string& folder);
std::string TriggerFilePath(const std::string& folder, uint32_t levelUid);

// One split file of the records as given, whatever their buckets or
// levels: the magic, the i32 count, the records; "" when a record is
// refused (tests and fuzz seeds write such files on their own).
std::string SplitFileOf(const std::vector<Npc>& records);
std::string SplitFileOf(const std::vector<Monster>& records);
std::string SplitFileOf(const std::vector<ItemGroup>& records);
std::string SplitFileOf(const std::vector<Trigger>& records);

// Why WriteStory refuses the story ("" when it does not), naming the
// record and the field: any record's own refusal (a text of 65535
// characters or more, a text where an action's code takes none, a count
// too large, a trigger that never names its level, ...), a package list
// too long, or, with region files, a level whose cells are not its sides.
std::string CheckStory(const Story& story, const StoryLayout& layout);

// The files of the story folder in a fixed order: the package, the NPC
// buckets, the monster buckets, the item file, the trigger files by level
// UID, the region files in region order. On a refusal: its reason, with
// files left empty; else "".
std::string WriteStory(const Story& story, const StoryLayout& layout, const std::string& folder,
                       std::vector<StoryFile>* files);

}  // namespace story
