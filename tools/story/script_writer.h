// Host-side writers of the story script's nested records: M_CONDITION,
// M_EXPRESSION, M_ACTION and action lists (count, then per action its u16
// order key and M_ACTION). An action writes exactly the operands its code's
// shape carries (game/action_shape.h, the table the module reads with), so
// whatever these write the module's Action::Read reads back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/story/record_bytes.h"

namespace story {

struct Condition {
  uint8_t kind = 0;   // bit 7 negates
  uint8_t flags = 0;  // bit 0: the cell event kind
  uint32_t a = 0;
  uint32_t b = 0;
};

struct Expression {
  std::vector<Condition> conditions;
};

struct Action {
  uint16_t code = 0;
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;                   // written only by codes that carry c
  std::optional<std::string> text;  // of text codes; none writes a null text
  std::string note;                 // the skipped text before an expression
  Expression expression;            // of expression codes
};

// An action of code with its operands and text (the parts the code does
// not carry are left out when it is written).
Action ActionOf(uint16_t code, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0,
                std::optional<std::string> text = std::nullopt);

struct KeyedAction {
  uint16_t key;
  Action action;
};

// Each returns false, writing nothing, when a count would not fit its u16.
// Parts the code does not carry are left out, as the reader skips them.
bool WriteCondition(Writer& w, const Condition& condition);
bool WriteExpression(Writer& w, const Expression& expression);
bool WriteAction(Writer& w, const Action& action);
bool WriteActionList(Writer& w, const std::vector<KeyedAction>& actions);

// Why the story writers refuse an action or a list ("" when they do not):
// a count too large, a text of 65535 characters or more, or a text, note
// or condition where the code takes none (the reader would never see it).
std::string CheckAction(const Action& action);
std::string CheckActionList(const std::vector<KeyedAction>& actions);
std::string CheckExpression(const Expression& expression);

// Whether the script names uid as a level, person or flag, by the module's
// own table (game/script_references.h): what Trigger::RefersTo answers.
bool Names(const Expression& expression, uint32_t uid);
bool Names(const Action& action, uint32_t uid);
bool Names(const std::vector<KeyedAction>& actions, uint32_t uid);

}  // namespace story
