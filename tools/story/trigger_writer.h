// Host-side writer of map triggers: MS_TRIGGER. What this writes, the
// module's Trigger::Read reads back. A trigger belongs to one level: the
// level whose trigger file holds it when triggers are split, and which it
// must name (in a condition or an action, as Trigger::RefersTo reads them),
// since a level runs only the triggers that name it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/story/script_writer.h"

namespace story {

struct Trigger {
  uint32_t uid = 0;
  uint32_t level = 0;      // the level it fires on; not written in the record
  uint16_t value = 0;      // kept by the game, read by nothing
  uint8_t repeatable = 0;  // 0: fires once
  std::string note;        // the text the reader skips
  Expression condition;
  std::vector<KeyedAction> actions;
};

// What Trigger::RefersTo answers for uid.
bool Names(const Trigger& trigger, uint32_t uid);

// Why the writer refuses the trigger ("" when it does not): a text or count
// too large, an action's problem, or a level it never names (it could
// never fire there).
std::string CheckTrigger(const Trigger& trigger);
// False, writing nothing, when the check refuses the trigger.
bool WriteTrigger(Writer& w, const Trigger& trigger);

}  // namespace story
