// MonsterRecord: the template of a monster (M_MONSTER): its look and walk
// on the map, its combat statistics and sprite, the items it carries with
// one text each, and the drop actions a victory queues. Owned by the
// World's monster list from loading until shutdown, registered under its
// UID. The name, sprite, combat action and music names are pooled texts
// (never freed here); the per-item texts are the record's own.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "engine/value_array.h"
#include "game/action.h"
#include "game/record.h"

class MonsterRecord final : public Record {
 public:
  static constexpr int kWalkValueCount = 9;

  MonsterRecord() : Record(RecordKind::kMonster) {}

  const char* name = nullptr;  // pooled
  uint8_t moveKind = 0;        // walk mode on the map
  uint8_t walkPremade = 0, walkBody = 0, walkHead = 0, walkHair = 0;
  int32_t walkValues[kWalkValueCount] = {};  // read and kept; nothing reads them
  ActionList actions;                        // drops, run after a victory
  int32_t dex = 0, str = 0, knw = 0, def = 0, res = 0;
  int32_t health = 0;
  int32_t level = 0;
  int32_t attackKind = 0;
  int32_t stat216 = 0;             // copied into each Monster
  const char* sprite = nullptr;    // combat sprite file, pooled
  ValueArray<uint32_t> itemUids;
  const char* combatAction = nullptr;  // pooled; "<UNDEFINED>" for none
  const char* combatMusic = nullptr;   // pooled; empty for none
  int32_t musicOrder = 0;
  int32_t distance = 0;            // added to the combat sprite's x (0..200)
  PtrArray<char> itemTexts;        // one per carried item, owned
  uint32_t rewardFlag = 0;
};
