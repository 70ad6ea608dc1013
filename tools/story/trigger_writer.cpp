/*
 * Checks map triggers and writes the accepted ones as records: WriteTrigger asks CheckTrigger
 * first, and that asks Names whether the trigger mentions its own level.
 */
#include "tools/story/trigger_writer.h"

#include "tools/story/record_check.h"

namespace story {

bool Names(const Trigger& trigger, uint32_t uid) {
  return Names(trigger.condition, uid) || Names(trigger.actions, uid);
}

std::string CheckTrigger(const Trigger& trigger) {
  Check check;
  check.Text("note", trigger.note);
  check.Part("condition", CheckExpression(trigger.condition));
  check.Part("actions", CheckActionList(trigger.actions));
  if (!Names(trigger, trigger.level)) {
    check.Fail("filed under level " + Hex(trigger.level) + ", which it never names (it could never fire)");
  }
  return check.Problem();
}

bool WriteTrigger(Writer& w, const Trigger& trigger) {
  // Checked before the header goes out, so a refused trigger leaves no partial record in w.
  if (!CheckTrigger(trigger).empty()) return false;
  w.Header(RecordKind::kTrigger);
  w.U32(trigger.uid);
  w.U16(trigger.value);
  w.U8(trigger.repeatable);
  w.Text(trigger.note.c_str());
  WriteExpression(w, trigger.condition);
  WriteActionList(w, trigger.actions);
  return true;
}

}  // namespace story
