// NpcRecord: a person of the story (M_NPC) with its talk topics; the live
// people on the map (Npc) are made from it. With NPCs split into bucket
// files a record is loaded on demand and dropped again at the next level
// load; otherwise the story package's records stay until shutdown. Owned by
// the World's NPC list, registered under their UID. Every text is the
// record's own heap text, freed with it.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/action.h"
#include "game/expression.h"
#include "game/record.h"

// One talk topic (M_NPCTOPIC): shown while its condition holds and its
// done flag is not 1; its actions run when its text has been read.
class NpcTopic final : public Record {
 public:
  NpcTopic() : Record(RecordKind::kNpcTopic) {}
  ~NpcTopic();

  char* key = nullptr;       // group, subgroup, name with priority and end mark
  char* answer = nullptr;
  char* reply = nullptr;
  char* followUp = nullptr;  // follow-up context
  Expression condition;
  ActionList actions;
  uint32_t doneFlag = 0;     // UID of a Flag
};

class NpcRecord final : public Record {
 public:
  NpcRecord() : Record(RecordKind::kNpc) {}
  ~NpcRecord();

  char* name = nullptr;
  uint8_t moveKind = 0;  // the person's walk mode
  uint8_t walkPremade = 0, walkBody = 0, walkHead = 0, walkHair = 0;
  uint8_t faceHair = 0, faceExtra = 0, faceBrows = 0, faceNose = 0, faceMouth = 0;
  uint8_t faceTatoo = 0, faceEyes = 0, faceHead = 0, faceClothes = 0;
  PtrArray<NpcTopic> topics;  // file order
};
