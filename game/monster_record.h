// MonsterRecord: the template of a monster (M_MONSTER): its look and walk
// on the map, its combat statistics and sprite, the items it carries with
// one text each, and the drop actions a victory queues. Owned by the
// World's monster list from loading until shutdown, registered under its
// UID by the loaders.
//
// Read gives the record as the file holds it, every text its own; Validate
// then brings it into the shape the game relies on (values in range, a
// sprite path, one text per item) and pools the name, sprite, combat action
// and music. Nothing but a loader sees a record before Validate; a record
// read and dropped unvalidated (an on-demand load looking for another UID)
// frees its texts and pools nothing.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "engine/value_array.h"
#include "game/action.h"
#include "game/record.h"

class RecordFile;

// What a sprite text becomes: "combat\monsters\barbar.spr" for none or one
// not starting with 'c'; a name without any folder ('/' or '\') gets
// "combat/monsters/" in front; a path is used as it stands. A new heap text.
char* ValidMonsterSprite(const char* text);

class MonsterRecord final : public Record {
 public:
  static constexpr int kWalkValueCount = 9;

  MonsterRecord() : Record(RecordKind::kMonster) {}
  ~MonsterRecord();

  // Every field in file order, the texts as the record's own; sets the UID,
  // registers nothing. 0 when the file could not back every field.
  int Read(RecordFile* file, uint32_t textPayload);
  // In this order: each value into its range (the replacements of values
  // above some ranges are not the range's end: Knw and Res 0, health 100,
  // level 1, the further value 1000), the sprite (ValidMonsterSprite), the
  // per-item texts fitted to the items (too few: one empty text per item;
  // too many: cut), then the four texts pooled (kept as the record's own
  // without a pool). Only the first call does anything; on a record built
  // in code (texts not its own) the sprite and the texts are left as set.
  void Validate();

  const char* name = nullptr;  // pooled after Validate
  uint8_t moveKind = 0;        // walk mode on the map
  uint8_t walkPremade = 0, walkBody = 0, walkHead = 0, walkHair = 0;
  int32_t walkValues[kWalkValueCount] = {};  // read and kept; nothing reads them
  ActionList actions;                        // drops, run after a victory
  int32_t dex = 0, str = 0, knw = 0, def = 0, res = 0;
  int32_t health = 0;
  int32_t level = 0;
  int32_t attackKind = 0;
  int32_t stat216 = 0;             // copied into each Monster
  const char* sprite = nullptr;    // combat sprite file; pooled after Validate
  ValueArray<uint32_t> itemUids;
  const char* combatAction = nullptr;  // pooled after Validate; "<UNDEFINED>" for none
  const char* combatMusic = nullptr;   // pooled after Validate; empty for none
  int32_t musicOrder = 0;
  int32_t distance = 0;            // added to the combat sprite's x (0..200)
  PtrArray<char> itemTexts;        // one per carried item after Validate, owned, never null
  uint32_t rewardFlag = 0;

 private:
  void ReadLook(RecordFile* file);
  void ReadCombat(RecordFile* file);
  void ReadItems(RecordFile* file);
  void ValidateValues();
  void FitItemTexts();
  void PoolTexts();
  void FreeTexts();

  // The four texts are the record's heap blocks: from Read until pooled.
  // A record built in code holds borrowed or pooled texts.
  bool ownsTexts_ = false;
  bool validated_ = false;
};
