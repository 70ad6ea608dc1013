// Encounter: a random encounter a level offers: the monster template met,
// whether it is offered only while the monster's level suits the hero's,
// and the condition under which it is offered. Owned by its MapLevel's
// encounter list; never registered in the World.
#pragma once

#include <cstdint>

#include "game/expression.h"
#include "game/record.h"

class RecordFile;

class Encounter final : public Record {
 public:
  Encounter() : Record(RecordKind::kEncounter) {}

  // M_ENCOUNTER: header, monster UID, levelMatched, a text read over, then
  // the condition (M_EXPRESSION).
  void Read(RecordFile* file);

  uint32_t monster = 0;      // UID of the MonsterRecord template
  uint8_t levelMatched = 0;  // non-zero: only for a monster of a suitable level
  Expression condition;
};
