// Trigger: a map script. When the hero's cell event on a level makes its
// expression true, the trigger fires: its actions go, in order-key order,
// onto the game's action queue. A trigger that is not repeatable fires
// once; its fired flag is carried over level loads and save games by the
// World's fired-trigger list. Triggers are read with their level (or with
// the story package) and owned by the World's trigger list, registered
// under their UID by the loaders once read whole; each owns its actions.
#pragma once

#include <cstdint>

#include "game/action.h"
#include "game/expression.h"
#include "game/record.h"

class ActionQueue;
class RecordFile;
class World;

class Trigger final : public Record {
 public:
  Trigger() : Record(RecordKind::kTrigger) {}

  // MS_TRIGGER: header, UID, the kept u16, repeatable, a skipped text, the
  // expression, the actions (texts as textPayload says, see Action::Read).
  // Sets the UID, registers nothing; fired is 0. 0 when the file could not
  // back every field.
  int Read(RecordFile* file, uint32_t textPayload);

  // 0 when fired and not repeatable; else the expression's value.
  int CanFire(World* world) const;
  // The expression or any action names level uid.
  int RefersTo(uint32_t uid) const;

  uint16_t value = 0;  // read and kept; nothing reads it
  uint8_t repeatable = 0;
  Expression expression;
  ActionList actions;
  uint8_t fired = 0;  // run-time only; 0 when read
};

// After a cell event: every trigger of the current level (its trigger
// index list, in order) that can fire is marked fired and queues its
// actions. 1 when any fired; 0 without a current level. An index outside
// the world's trigger list is skipped.
int RunMapTriggers(World* world, ActionQueue* queue);
// The walking state's entry; forwards to RunMapTriggers.
int RunMapTriggersStub(World* world, ActionQueue* queue);
