// Save games: World::SaveGame writes everything of the world that play
// changes into one record file; World::LoadGame reads such a file back.
//
// A save is the player's file and may be cut short, damaged or written by a
// story that has changed since, so loading parses the whole file into a
// staging record first: every count is bounded by the bytes the file still
// holds, the reader's failure is checked at the end, the hero's piece must
// be acceptable and its level must exist. Only a file that parsed whole is
// applied; any other leaves the world exactly as it was. Entries whose UIDs
// the story no longer has are read over and skipped when applied.
#include <cstring>

#include "game/flag.h"
#include "game/monster_record.h"
#include "game/pool_files.h"
#include "game/record_file.h"
#include "game/save_index.h"
#include "game/trigger.h"
#include "game/world.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/hero_save.h"
#include "playfield/map.h"
#include "playfield/map_level.h"
#include "playfield/map_region.h"
#include "playfield/monster.h"

namespace {

constexpr const char* kAutosaveSlot = "savegame\\save3.dat";
constexpr const char* kAutosaveFile = "savegame\\autosave.gam";
constexpr const char* kNewGameFile = "savegame\\newgame.gam";
constexpr const char* kAutosaveText = "Autosave!";
// An io.ini holding no more than its header lists no saved slot.
constexpr uint32_t kEmptyIndexBytes = 15;
constexpr uint32_t kMostCount = 0xFFFF;

// Bytes of the smallest entry of each list, for the bound on its count.
constexpr uint32_t kFlagEntryBytes = 12;
constexpr uint32_t kTriggerEntryBytes = 4;
constexpr uint32_t kLevelEntryBytes = 7;  // UID, VER, TILEMOD
// Two u32 UIDs and four u16 coordinates, 8 + 8 bytes, as WriteFigure writes them.
constexpr uint32_t kPlaceEntryBytes = 16;

// Flags are staged by UID and looked up only in ApplyFlags, so a UID the story lacks can still be
// read here.
struct SavedFlag {
  uint32_t uid, value, hiValue;
};

// A person or monster: record and level UIDs, position and home (pixels,
// signed: figures may stand past the west or north edge).
struct SavedFigure {
  uint32_t uid, levelUid;
  int16_t x, y, homeX, homeY;
};

// The level pointer is resolved while the file is read and points into the world's own regions, so
// these must not be reloaded between reading and applying.
struct SavedLevelEdits : HeapObject {
  MapLevel* level = nullptr;
  ValueArray<TileEdit> edits;
};

// Takes in all that the file says before the world is touched, so a refusal at any point needs no
// undoing.
struct SaveStage {
  ValueArray<SavedFlag> flags;
  ValueArray<uint32_t> fired;
  PtrArray<SavedLevelEdits> levels;
  HeroSave hero;
  ValueArray<SavedFigure> npcs;
  ValueArray<SavedFigure> monsters;
  uint32_t playTime = 0;
  int32_t bonus[5] = {};  // Dex, Str, Knw, Def, Res
};

// Runs parallel to kBonusKeys and SaveStage::bonus: one index means the same bonus in all three,
// so they must be reordered together. The order is also that of the fields in the file.
constexpr int32_t Hero::*kBonuses[5] = {&Hero::plusDex, &Hero::plusStr, &Hero::plusKnw,
                                        &Hero::plusDef, &Hero::plusRes};
constexpr const char* kBonusKeys[5] = {"nDexPlus", "nStrPlus", "nKnwPlus", "nDefPlus", "nResPlus"};

// Visits the levels in the order of regions, maps and levels, so two passes over an unchanged
// world meet the same levels.
template <class Each>
void ForEachLevel(World& world, Each each) {
  const PtrArray<MapRegion>& regions = world.Regions();
  for (int r = 0; r < regions.Count(); ++r) {
    const PtrArray<Map>& maps = regions.At(r)->maps;
    for (int m = 0; m < maps.Count(); ++m) {
      const PtrArray<MapLevel>& levels = maps.At(m)->levels;
      for (int l = 0; l < levels.Count(); ++l) each(levels.At(l));
    }
  }
}

// ---- writing ----------------------------------------------------------------

// A count the u16 field cannot hold fails the save rather than wrapping.
bool WriteCount(RecordFile* file, const char* key, int count) {
  if (count < 0 || uint32_t(count) > kMostCount) return false;
  file->WriteCount(key, uint16_t(count));
  return true;
}

// The test must stay the same as the one in WriteFlags, or FLAGCNT would disagree with the number
// of entries that follow it.
int SetFlagCount(World& world) {
  int n = 0;
  for (int i = 0; i < world.Flags().Count(); ++i) {
    const Flag* flag = world.Flags().At(i);
    if (flag->nValue != 0 || flag->nHiValue != 0) ++n;
  }
  return n;
}

// Flags with both values zero are left out; ApplyFlags makes up for this by zeroing all flags
// before it stores the saved ones.
bool WriteFlags(RecordFile* file, World& world) {
  if (!WriteCount(file, "FLAGCNT", SetFlagCount(world))) return false;
  for (int i = 0; i < world.Flags().Count(); ++i) {
    const Flag* flag = world.Flags().At(i);
    if (flag->nValue != 0 || flag->nHiValue != 0) flag->Save(file);
  }
  return true;
}

bool WriteFired(RecordFile* file, World& world) {
  // Runs before the count is taken, so that the count and the UIDs come from the same state of the
  // list.
  world.CollectFiredTriggers();
  const ValueArray<uint32_t>& fired = world.FiredTriggers();
  if (!WriteCount(file, "TRIGGERCNT", fired.Count())) return false;
  for (uint32_t uid : fired) file->WriteU32("UID", uid);
  return true;
}

bool WriteLevels(RecordFile* file, World& world) {
  int edited = 0;
  // The count stands before the entries in the file, so the levels are walked twice, with HasEdits
  // choosing in both passes.
  ForEachLevel(world, [&](MapLevel* level) { edited += level->HasEdits(); });
  if (!WriteCount(file, "LEVELCNT", edited)) return false;
  ForEachLevel(world, [&](MapLevel* level) {
    if (!level->HasEdits()) return;
    file->WriteU32("UID", level->Uid());
    level->WriteEdits(file);
  });
  return true;
}

void WriteFigure(RecordFile* file, uint32_t uid, uint32_t levelUid, int32_t x, int32_t y, int32_t homeX,
                 int32_t homeY) {
  file->WriteU32("UID", uid);
  file->WriteU32("LevelUID", levelUid);
  // The cast keeps the low 16 bits, so -5 is stored as 65531. Coordinates must lie within -32768
  // to 32767 to come back unchanged.
  file->WriteU16("PosX", uint16_t(x));
  file->WriteU16("PosY", uint16_t(y));
  file->WriteU16("OrigPosX", uint16_t(homeX));
  file->WriteU16("OrigPosY", uint16_t(homeY));
}

bool WritePeople(RecordFile* file, World& world) {
  const ValueArray<SavedNpcPosition>& saved = world.SavedNpcs();
  if (!WriteCount(file, "NPCCNT", saved.Count())) return false;
  for (const SavedNpcPosition& p : saved) WriteFigure(file, p.npcUid, p.levelUid, p.x, p.y, p.homeX, p.homeY);
  const PtrArray<Monster>& monsters = world.LiveMonsters();
  if (!WriteCount(file, "MONSTERCNT", monsters.Count())) return false;
  for (int i = 0; i < monsters.Count(); ++i) {
    const Monster* m = monsters.At(i);
    // A missing level or record is written as UID 0 rather than skipped, because MONSTERCNT has
    // already promised one entry for each monster in the list.
    const uint32_t levelUid = m->level != nullptr ? m->level->Uid() : 0;
    const uint32_t uid = m->record != nullptr ? m->record->Uid() : 0;
    WriteFigure(file, uid, levelUid, m->PosX, m->PosY, m->homeX, m->homeY);
  }
  return true;
}

void WriteClosing(RecordFile* file, const World& world) {
  file->WriteU32("PlayTime", world.PlayTime());
  const Hero* hero = world.GetHero();
  for (int i = 0; i < 5; ++i) file->WriteInt(kBonusKeys[i], hero->*kBonuses[i]);
}

// ---- reading into the stage ---------------------------------------------------

// The count of a list whose entries take at least entryBytes each; false
// (the file refused) when the file cannot hold that many.
bool ReadCount(RecordFile* file, const char* key, uint32_t entryBytes, uint16_t* count) {
  file->ReadCount(key, count);
  // A damaged count is refused before anything is stored for it: 100 monsters need 1600 bytes, so
  // with 1500 left the file is turned down. For entries of varying length this is only a lower
  // bound.
  return !file->Failed() && uint64_t(*count) * entryBytes <= file->BytesLeft();
}

bool ReadFlags(RecordFile* file, SaveStage* stage) {
  uint16_t count = 0;
  if (!ReadCount(file, "FLAGCNT", kFlagEntryBytes, &count)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    SavedFlag flag = {};
    file->ReadU32("UID", &flag.uid);
    file->ReadU32("nValue", &flag.value);
    file->ReadU32("nHiValue", &flag.hiValue);
    stage->flags.Add(flag);
  }
  return !file->Failed();
}

bool ReadFired(RecordFile* file, SaveStage* stage) {
  uint16_t count = 0;
  if (!ReadCount(file, "TRIGGERCNT", kTriggerEntryBytes, &count)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    uint32_t uid = 0;
    file->ReadU32("UID", &uid);
    stage->fired.Add(uid);
  }
  return !file->Failed();
}

bool ReadLevels(RecordFile* file, const World& world, SaveStage* stage) {
  uint16_t count = 0;
  if (!ReadCount(file, "LEVELCNT", kLevelEntryBytes, &count)) return false;
  // Level entries vary in length, so the check on the count does not prove that they all fit; the
  // loop therefore stops at the first failed read.
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    uint32_t uid = 0;
    file->ReadU32("UID", &uid);
    MapLevel* level = world.GetLevel(uid);
    if (level == nullptr) {
      // The edits of an unknown level must still be consumed, or the next UID would be read from
      // the middle of them.
      MapLevel::SkipEdits(file);
      continue;
    }
    SavedLevelEdits* saved = new SavedLevelEdits;
    saved->level = level;
    // Added before its edits are read, so that a failure halfway leaves no entry outside the
    // stage.
    stage->levels.Add(saved);
    EditLog::ReadSaved(file, &saved->edits);
  }
  return !file->Failed();
}

bool ReadHero(RecordFile* file, const World& world, SaveStage* stage) {
  if (ReadHeroSave(file, &stage->hero) != kHeroSaveRead) return false;
  // The level is checked here because ApplyStage returns no result and could not refuse the file
  // any more.
  return world.GetLevel(stage->hero.levelUid) != nullptr;
}

bool ReadFigures(RecordFile* file, const char* key, ValueArray<SavedFigure>* out) {
  uint16_t count = 0;
  if (!ReadCount(file, key, kPlaceEntryBytes, &count)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    SavedFigure f = {};
    uint16_t x = 0, y = 0, homeX = 0, homeY = 0;
    file->ReadU32("UID", &f.uid);
    file->ReadU32("LevelUID", &f.levelUid);
    file->ReadU16("PosX", &x);
    file->ReadU16("PosY", &y);
    file->ReadU16("OrigPosX", &homeX);
    file->ReadU16("OrigPosY", &homeY);
    // Undoes the cast in WriteFigure: 65531 becomes -5 again, a place just past the west or north
    // edge.
    f.x = int16_t(x), f.y = int16_t(y), f.homeX = int16_t(homeX), f.homeY = int16_t(homeY);
    out->Add(f);
  }
  return !file->Failed();
}

bool ReadClosing(RecordFile* file, SaveStage* stage) {
  file->ReadU32("PlayTime", &stage->playTime);
  for (int i = 0; i < 5; ++i) file->ReadInt(kBonusKeys[i], &stage->bonus[i]);
  return !file->Failed();
}

// The order must be the one in which SaveGame writes, since each piece starts where the one before
// it ended. The chain stops at the first piece that fails.
bool ReadStage(RecordFile* file, const World& world, SaveStage* stage) {
  return ReadFlags(file, stage) && ReadFired(file, stage) && ReadLevels(file, world, stage) &&
         ReadHero(file, world, stage) && ReadFigures(file, "NPCCNT", &stage->npcs) &&
         ReadFigures(file, "MONSTERCNT", &stage->monsters) && ReadClosing(file, stage);
}

// ---- applying the stage ------------------------------------------------------

void RemoveMonsters(World* world) {
  // This is the world's own list, not a copy: the loop ends only when RemoveCreature has taken
  // each monster off it. Monsters are taken from the end.
  PtrArray<Monster>& live = world->LiveMonsters();
  while (live.Count() > 0) RemoveCreature(world, live.At(live.Count() - 1));
  ForEachLevel(*world, [](MapLevel* level) { level->monsters.Clear(); });
}

// The zeroing pass is needed because the save lists only flags that were set: a flag that was 0
// when saved and is 5 now has no entry, and would otherwise stay 5.
void ApplyFlags(World* world, const SaveStage& stage) {
  for (int i = 0; i < world->Flags().Count(); ++i) {
    Flag* flag = world->Flags().At(i);
    flag->nValue = flag->nHiValue = 0;
  }
  for (const SavedFlag& saved : stage.flags) {
    Flag* flag = world->GetFlag(saved.uid);
    if (flag == nullptr) continue;
    flag->nValue = saved.value;
    flag->nHiValue = saved.hiValue;
  }
}

void ApplyFired(World* world, const SaveStage& stage) {
  // The old marks go first, or a trigger that fired after the save was made would still count as
  // fired.
  for (int i = 0; i < world->Triggers().Count(); ++i) world->Triggers().At(i)->fired = 0;
  world->FiredTriggers().Clear();
  // UIDs are taken over without looking for their triggers, so the list may name triggers that are
  // not loaded at the moment.
  for (uint32_t uid : stage.fired) world->FiredTriggers().Add(uid);
  world->MarkFiredTriggers();
}

void ApplyLevels(World* world, const SaveStage& stage) {
  // All levels are reset, not just those in the save, since a level edited only after the save was
  // made has no entry there.
  ForEachLevel(*world, [](MapLevel* level) {
    level->edits.Clear();
    level->FreeCells();
  });
  for (int i = 0; i < stage.levels.Count(); ++i) {
    stage.levels.At(i)->level->ApplySavedEdits(stage.levels.At(i)->edits);
  }
}

// People and monsters are treated differently: people only go into the list of saved positions,
// while monsters are spawned at once. Monsters therefore need their levels already restored.
void ApplyPeople(World* world, const SaveStage& stage) {
  world->SavedNpcs().Clear();
  for (const SavedFigure& f : stage.npcs) {
    world->SavedNpcs().Add(SavedNpcPosition{f.uid, f.levelUid, uint16_t(f.x), uint16_t(f.y),
                                            uint16_t(f.homeX), uint16_t(f.homeY)});
  }
  for (const SavedFigure& f : stage.monsters) {
    MapLevel* level = world->GetLevel(f.levelUid);
    // The record is looked up only when the level is known, so an unknown level passes null for
    // both to SpawnCreature.
    MonsterRecord* record = level != nullptr ? world->GetMonster(f.uid) : nullptr;
    SpawnCreature(world, record, level, SpawnPoint{f.x, f.y, f.homeX, f.homeY}, nullptr);
  }
}

// The order matters: creatures leave before the levels free their cells, and the levels have their
// edits back before the hero and the monsters are placed. It must be given only a stage that was
// read whole.
void ApplyStage(World* world, const SaveStage& stage) {
  world->ClearLiveNpcs();
  RemoveMonsters(world);
  ApplyFlags(world, stage);
  ApplyFired(world, stage);
  ApplyLevels(world, stage);
  world->GetHero()->ApplySave(stage.hero);
  ApplyPeople(world, stage);
  world->SetPlayTime(stage.playTime);
  // Comes after ApplySave, so that the bonuses from the end of the file are the ones that remain.
  for (int i = 0; i < 5; ++i) world->GetHero()->*kBonuses[i] = stage.bonus[i];
}

int FileExists(const char* name) {
  uint32_t size = 0;
  return PoolFileSize(name, &size);
}

}  // namespace

// Writes flags, fired triggers, level edits, hero, people, monsters and closing values, the
// sequence ReadStage expects. A piece added here must be added there at the same place.
int World::SaveGame(const char* path) {
  RecordFile file;
  file.SetOwner(this);
  if (!file.OpenWrite(path)) return 0;
  // A list too long for its count leaves the file unclosed: nothing is saved.
  if (!WriteFlags(&file, *this) || !WriteFired(&file, *this) || !WriteLevels(&file, *this)) return 0;
  hero_->WriteSave(&file);
  if (!WritePeople(&file, *this)) return 0;
  WriteClosing(&file, *this);
  // Apart from the counts, no write is checked on its own, so the result of Close decides whether
  // the save succeeded.
  return file.Close();
}

int World::LoadGame(const char* path) {
  RecordFile file;
  file.SetOwner(this);
  if (!file.OpenReadPlayerFile(path)) return 0;
  SaveStage stage;
  // The result is kept so that the file is closed on both outcomes, and before the world is
  // changed.
  const bool whole = ReadStage(&file, *this, &stage);
  file.Close();
  if (!whole) return 0;
  ApplyStage(this, stage);
  return 1;
}

int World::Autosave() {
  // The index is written only after the save itself succeeded, so a failed save leaves the old
  // index in place. If the index fails instead, 0 is returned although the slot file has been
  // written.
  if (!SaveGame(kAutosaveSlot)) return 0;
  // The 16 bytes beyond one index line are room for the header, which is copied without its
  // terminator so that the line follows it directly.
  char text[kIndexLineBytes + 16];
  const size_t header = strlen(kIndexHeader);
  memcpy(text, kIndexHeader, header);
  const size_t line =
      FormatIndexLine(text + header, sizeof text - header, playTime_, HeroRegionName(*this), kAutosaveText);
  return SavePoolText(kAutosaveIndexFile, text, uint32_t(header + line));
}

// Reads the file that SaveGameInProgress writes, not the slot file that Autosave writes.
int World::LoadAutosave() { return LoadGame(kAutosaveFile); }
// Depends on InitSaveDirectory having written the file earlier.
int World::LoadNewGame() { return LoadGame(kNewGameFile); }
// When no game can be continued, it returns 0 and leaves the file alone.
int World::SaveGameInProgress() { return saves_.continuePossible ? SaveGame(kAutosaveFile) : 0; }

// Saves the world as it stands as the new-game state, so it must run after the story is loaded and
// before play changes anything; LoadNewGame returns to this point.
void World::InitSaveDirectory() {
  SaveGame(kNewGameFile);
  uint32_t size = 0;
  if (PoolFileSize(kSlotIndexFile, &size)) {
    saves_.savesExist = size > kEmptyIndexBytes ? 1 : 0;
  } else {
    SavePoolText(kSlotIndexFile, kIndexHeader, uint32_t(strlen(kIndexHeader)));
    saves_.savesExist = 0;
  }
  saves_.continuePossible = FileExists(kAutosaveFile);
  // Must follow the index check: a game to continue counts as a save even when the index is empty
  // or was only just created.
  if (saves_.continuePossible) saves_.savesExist = 1;
}
