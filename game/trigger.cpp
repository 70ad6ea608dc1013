/*
 * Reads a trigger's fields in file order and, after a cell event, queues the actions of the
 * current level's triggers that can fire. The queue is handed pointers to actions the trigger
 * still owns. World therefore has the queue forget them before it deletes a trigger.
 */
#include "game/trigger.h"

#include "game/action_queue.h"
#include "game/record_file.h"
#include "game/world.h"
#include "playfield/map_level.h"

int Trigger::Read(RecordFile* file, uint32_t textPayload) {
  uint32_t uid = 0;
  file->ReadHeader(RecordKind::kTrigger);
  file->ReadU32("UID", &uid);
  SetUid(uid);
  file->ReadU16("Value", &value);
  file->ReadByte("Repeatable", &repeatable);
  file->SkipString();
  expression.Read(file);
  ReadActionList(file, &actions, textPayload);
  fired = 0;
  // Failure is tested once, after the last field, so a 0 can leave a partly filled trigger.
  return file->Failed() ? 0 : 1;
}

int Trigger::CanFire(World* world) const {
  // A repeatable trigger gets fired = 1 too; the flag just does not block it.
  if (fired && !repeatable) return 0;
  return expression.Evaluate(world);
}

int Trigger::RefersTo(uint32_t uid) const {
  if (expression.RefersTo(uid)) return 1;
  for (int i = 0; i < actions.Count(); ++i) {
    if (actions.At(i)->RefersTo(uid)) return 1;
  }
  return 0;
}

int RunMapTriggers(World* world, ActionQueue* queue) {
  const MapLevel* level = world->CurrentLevel();
  if (level == nullptr) return 0;
  const PtrArray<Trigger>& triggers = world->Triggers();
  int fired = 0;
  for (const int32_t index : level->triggerIndexes) {
    if (index < 0 || index >= triggers.Count()) continue;
    Trigger* trigger = triggers.At(index);
    if (!trigger->CanFire(world)) continue;
    trigger->fired = 1;
    fired = 1;
    for (int i = 0; i < trigger->actions.Count(); ++i) queue->QueueAction(trigger->actions.At(i));
  }
  return fired;
}

int RunMapTriggersStub(World* world, ActionQueue* queue) { return RunMapTriggers(world, queue); }
