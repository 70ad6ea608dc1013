// NpcRecord: a person of the story (M_NPC) with its talk topics; the live
// people on the map (Npc) are made from it. With NPCs split into bucket
// files a record is loaded on demand and dropped again at the next level
// load; otherwise the story package's records stay until shutdown. Owned by
// the World's NPC list, registered under their UID by the loaders once read
// whole. Every text of the record and its topics is its own heap text,
// freed with it; its actions' texts are pooled or owned as the loader says
// (see Action::Read). Look and face bytes are kept as read: the figure and
// portrait code bounds them.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/action.h"
#include "game/expression.h"
#include "game/record.h"

class RecordFile;

// One talk topic (M_NPCTOPIC): shown while its condition holds and its
// done flag is not 1; its actions run when its text has been read.
class NpcTopic final : public Record {
 public:
  NpcTopic() : Record(RecordKind::kNpcTopic) {}
  ~NpcTopic();

  // M_NPCTOPIC: header, key, answer, reply, follow-up, a skipped text, the
  // condition, the actions (count, then order key and M_ACTION each), the
  // done flag. 0 when the file could not back every field.
  int Read(RecordFile* file, uint32_t textPayload);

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

  // M_NPC: header, UID, name, a dropped text, walk mode and look, face, the
  // topics, the clothes. Sets the UID; registers nothing. 0 when the file
  // could not back every field (the topics read whole are kept until the
  // caller deletes the record).
  int Read(RecordFile* file, uint32_t textPayload);

  char* name = nullptr;
  uint8_t moveKind = 0;  // the person's walk mode
  uint8_t walkPremade = 0, walkBody = 0, walkHead = 0, walkHair = 0;
  uint8_t faceHair = 0, faceExtra = 0, faceBrows = 0, faceNose = 0, faceMouth = 0;
  uint8_t faceTatoo = 0, faceEyes = 0, faceHead = 0, faceClothes = 0;
  PtrArray<NpcTopic> topics;  // file order
};
