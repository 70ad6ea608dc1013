// World: the story data model. One id index over every registered record;
// the record lists read from the story package (each owning, in file
// order); the hero; the people and monsters alive on the levels (owned
// here, listed by their levels too); the last cell event; the play time;
// the current level; the settings and the save bookkeeping. Made by
// GameData at start-up, deleted with it at shutdown.
//
// Lookups by id answer the first record registered under it; the typed
// ones only a record of their class, so an id of another class (a damaged
// save, a script operand) gives null. Every lookup may miss: callers test.
//
// Triggers and split-file NPC records come and go with the levels. The
// game's action queue may point at their actions, so before deleting them
// the World has the queue (when one is set) forget those actions.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "engine/value_array.h"
#include "game/action.h"
#include "game/record.h"
#include "game/record_index.h"
#include "playfield/gfx_config.h"
#include "playfield/tile_cache.h"

class ActionQueue;
class Flag;
class Font;
class Hero;
class IniFile;
class Item;
class ItemGroup;
class MapLevel;
class MapRegion;
class Monster;
class MonsterRecord;
class Npc;
class NpcRecord;
class Quest;
class RecipeCategory;
class RecordFile;
class Trigger;

// The hero's last cell event, written by the walking state.
struct CellEvent {
  static constexpr uint32_t kEntered = 0;  // the hero entered the cell
  static constexpr uint32_t kAction = 1;   // an action at the cell

  uint32_t kind = 0;
  uint32_t x = 0;  // cell
  uint32_t y = 0;
  uint32_t levelUid = 0;
};

// A person placed by the script, re-created when its level loads (pixels).
struct SavedNpcPosition {
  uint32_t npcUid;
  uint32_t levelUid;
  uint16_t x, y;
  uint16_t homeX, homeY;
};

struct WorldSettings {
  int32_t soundQuality = 0;
  int32_t soundVolume = 2;
  int32_t musicVolume = 2;
  int32_t brightness = 0;
  int32_t graphicsQuality = 0;
  int32_t weatherEffects = 0;
  int32_t autoHealing = 0;
  int32_t autoEquipping = 0;
};

struct SaveBookkeeping {
  int32_t continuePossible = 0;  // an autosave existed, or the map was left for the menu
  int32_t savesExist = 0;        // load possible
  int32_t gameStarted = 0;       // save possible
};

// Which record kinds the story keeps in bucket files beside the package.
struct SplitFlags {
  int32_t triggers = 0;
  int32_t npcs = 0;
  int32_t monsters = 0;
  int32_t items = 0;
};

class World;

// Registers record under uid in world, or only sets its UID without one
// (records read with no world to register into).
void RegisterIn(World* world, Record* record, uint32_t uid);

class World final : public Record {
 public:
  static constexpr uint32_t kVersion = 1;
  static constexpr int kFontCount = 2;
  static constexpr int kGenFont = 0;  // the screens' texts
  static constexpr int kBigFont = 1;  // titles

  // Empty owning lists and index; the shared random generator seeded from
  // the launcher clock; the graphics configuration; the hero.
  World();
  ~World();

  // ---- the id index ----
  // Appends {id, record} and stores id as the record's UID; returns 1.
  int RegisterRecord(Record* record, uint32_t id);
  // Removes the index entry of this record (others under its id stay).
  void UnregisterRecord(Record* record);
  const RecordIndex& Index() const { return index_; }
  // The first record registered under id, of the class asked for, or null.
  MapLevel* GetLevel(uint32_t id) const;
  Item* GetItem(uint32_t id) const;
  Quest* GetQuest(uint32_t id) const;
  Flag* GetFlag(uint32_t id) const;
  // On a miss, loads the record from the split files and looks again.
  NpcRecord* GetNpc(uint32_t id);
  MonsterRecord* GetMonster(uint32_t id);

  // ---- the story files (folder: "Story"; see game/story_files.h) ----
  // Start-up, on a world holding no story yet: keeps the folder, sets the
  // split flags by the bucket 00 probes, reads the package, registers its
  // triggers, NPC and monster records, then reads every monster and item
  // bucket. 1 when read; 0 when the package is missing or damaged, leaving
  // no story record, an empty index and no current level.
  int LoadStory(const char* folder);
  // MS_RPGSTORY in the package order into the lists, leaving out the kinds
  // the split flags put in buckets; the start level becomes the current one.
  void ParseStory(RecordFile* file);
  // The record of that UID from its bucket file ("%02d" of uid mod 15),
  // registered and listed; null when the file or the record is not there.
  // Only the record found is validated and kept; its actions' texts are its
  // own, so loading it again after it was dropped pools nothing.
  NpcRecord* LoadNpc(uint32_t id);
  MonsterRecord* LoadMonster(uint32_t id);
  // Every record of the bucket files 00 to 14 that exist.
  void LoadMonsterFiles();
  void LoadItemFiles();
  // The level's trigger file ("%08x" of its UID): each trigger whose UID is
  // not registered yet is registered and listed (texts its own), the others
  // dropped.
  void LoadLevelTriggers(uint32_t levelUid);

  // ---- lookups by name (null names match nothing) ----
  // UID of the first quest of exactly that name, else 0.
  uint32_t FindQuestByName(const char* name) const;
  // UID of the first item of exactly that name, in group then item order, else 0.
  uint32_t FindItemByName(const char* name) const;
  // The first region of that name, its first map of that name, that map's
  // first level of that name, ignoring ASCII case; null when one is missing.
  MapLevel* FindLevel(const char* region, const char* map, const char* level) const;

  // ---- items and the hero's belongings ----
  // The first item group holding an item with that UID, or null.
  ItemGroup* FindItemGroup(uint32_t itemUid) const;
  // The item's line as the shop and the inventory show it, by its group's
  // category, with uses (0: the item's own). A new heap text the caller
  // frees; empty when no group holds the item.
  char* DescribeItem(uint32_t itemUid, int32_t uses) const;
  // Gives the hero one more entry of the item with its full uses, without
  // limit; 1 when given, 0 when no item has that UID.
  int GiveItem(uint32_t itemUid);
  // Takes from the hero the entry of that item with the fewest uses left
  // (the first of equals), clearing whatever pointed at it; 1 when taken,
  // 0 when the hero carries none.
  int TakeItem(uint32_t itemUid);
  // The hero's experience += n, saturating at the largest i32 (a negative
  // experience would end the game at the next start).
  void AddExperience(uint32_t n);

  // ---- save games (game/world_save.cpp) ----
  // Writes the save game to the pool file path: 1 saved; 0 when the file
  // would be over the pool's limit or a list over 65535 entries (the old
  // file is then kept). Collects the fired triggers first.
  int SaveGame(const char* path);
  // Reads the whole file, and only when it is a save game read whole (every
  // count within the file, the hero's piece acceptable, the hero's level
  // known) replaces the world's flags, fired triggers, cell edits, hero,
  // placed people, monsters, play time and hero bonuses with it: 1. Else 0
  // and the world is unchanged. Entries the story lacks are skipped. The
  // caller then takes the hero to the loaded level.
  int LoadGame(const char* path);
  // Slot 3: the save game, then its index file; 1 when both were written.
  int Autosave();
  int LoadAutosave();
  int LoadNewGame();
  // Shutdown's save: "savegame\autosave.gam" while continue is possible;
  // 1 when written.
  int SaveGameInProgress();
  // Start-up: the new-game snapshot, the empty slot index when there is
  // none, and the bookkeeping of saves and continuing from the pool files.
  void InitSaveDirectory();

  // ---- settings (game/world_settings.cpp) ----
  // "Story\settings.ini" (the pool's copy first) into the settings, each
  // key missing taking its default.
  void LoadSettings();
  // Writes the settings file whole; 1 when written.
  int SaveSettings();

  // ---- levels, triggers and people ----
  void SetCurrentLevel(uint32_t uid);
  void PlaceHero(uint32_t levelUid, int32_t x, int32_t y, int32_t facing);
  // Last to first: forgets its queued actions, unregisters and deletes each trigger.
  void UnloadTriggers();
  // Sets the fired flag of every loaded trigger in the fired-trigger list.
  void MarkFiredTriggers();
  // Adds the UID of every fired loaded trigger not yet in the list.
  void CollectFiredTriggers();
  // Re-creates the people the script placed on that level.
  void RespawnSavedNpcs(uint32_t levelUid);
  // Empties the levels' people lists and deletes the live people; NPC
  // records loaded from split files are forgotten by the queue, unregistered
  // and deleted (the package's own records stay: nothing could reload them).
  void ClearLiveNpcs();
  void LevelUnloaded(uint32_t levelUid);

  // The game's queue, told to forget actions whose owners are deleted; null
  // until the game sets it, and set back to null before that queue goes.
  void SetActionQueue(ActionQueue* queue) { queue_ = queue; }
  ActionQueue* GetActionQueue() const { return queue_; }

  // ---- the lists ----
  TileCache& Tiles() { return tiles_; }
  PtrArray<MonsterRecord>& Monsters() { return monsters_; }
  PtrArray<NpcRecord>& Npcs() { return npcs_; }
  PtrArray<RecipeCategory>& Recipes() { return recipes_; }
  PtrArray<ItemGroup>& ItemGroups() { return itemGroups_; }
  PtrArray<Quest>& Quests() { return quests_; }
  PtrArray<Trigger>& Triggers() { return triggers_; }
  PtrArray<MapRegion>& Regions() { return regions_; }
  PtrArray<Flag>& Flags() { return flags_; }
  ValueArray<SavedNpcPosition>& SavedNpcs() { return savedNpcs_; }
  Hero* GetHero() const { return hero_; }
  PtrArray<Npc>& LiveNpcs() { return liveNpcs_; }
  PtrArray<Monster>& LiveMonsters() { return liveMonsters_; }
  ValueArray<uint32_t>& FiredTriggers() { return firedTriggers_; }

  // ---- state ----
  CellEvent& LastCellEvent() { return cellEvent_; }
  uint32_t PlayTime() const { return playTime_; }
  void SetPlayTime(uint32_t ms) { playTime_ = ms; }
  uint32_t CurrentLevelUid() const { return currentLevelUid_; }
  MapLevel* CurrentLevel() const { return currentLevel_; }
  const char* StoryFolder() const { return storyFolder_; }
  void SetStoryFolder(const char* folder);
  IniFile* Graphics() const { return graphics_; }  // the layout file
  void SetGraphics(IniFile* graphics);  // takes it
  SaveBookkeeping& Saves() { return saves_; }
  uint32_t VersionWord() const { return version_; }
  WorldSettings& Settings() { return settings_; }
  Font* GetFont(int i) const { return fonts_[i]; }
  void SetFont(int i, Font* font);  // takes it
  SplitFlags& Split() { return split_; }

  // ---- the graphics configuration (playfield/gfx_config.h) ----
  // Reads "gfx.ini": both fonts, the five name lists, then the layout file
  // of the display mode into Graphics(). Nothing without the engine's file
  // system and caches (a world built in code).
  void LoadGfxConfig();
  // Empties the five name lists, freeing their texts.
  void FreeNpcPartLists();
  void OnGfxLoaded();
  void OnGfxFree();
  const GfxNameLists& GfxNames() const { return gfxNames_; }

 private:
  void ReadRegions(RecordFile* file);
  void DropStory();
  void ForgetQueued(const ActionList& actions);
  void DeleteNpcRecords();
  void DeleteLevelPeople();

  RecordIndex index_;
  TileCache tiles_;
  PtrArray<MonsterRecord> monsters_;
  PtrArray<NpcRecord> npcs_;
  PtrArray<RecipeCategory> recipes_;
  PtrArray<ItemGroup> itemGroups_;
  PtrArray<Quest> quests_;
  PtrArray<Trigger> triggers_;
  PtrArray<MapRegion> regions_;
  PtrArray<Flag> flags_;
  ValueArray<SavedNpcPosition> savedNpcs_;
  Hero* hero_ = nullptr;
  PtrArray<Npc> liveNpcs_;
  PtrArray<Monster> liveMonsters_;
  CellEvent cellEvent_;
  uint32_t playTime_ = 0;
  uint32_t currentLevelUid_ = 0;
  MapLevel* currentLevel_ = nullptr;
  char* storyFolder_ = nullptr;
  IniFile* graphics_ = nullptr;
  SaveBookkeeping saves_;
  uint32_t version_ = kVersion;
  WorldSettings settings_;
  Font* fonts_[kFontCount] = {};
  SplitFlags split_;
  ValueArray<uint32_t> firedTriggers_;
  ActionQueue* queue_ = nullptr;
  GfxNameLists gfxNames_;
};
