/*
 * Writes conditions, expressions, actions and action lists as nested records, checks them, and
 * searches them for a UID. The action's code decides, through ActionShapeOf, which parts are
 * written and which the check accepts. Writers test their counts before the first byte, since a
 * nested refusal would come after the outer header. The checks are stricter than the writers: they
 * also refuse overlong texts and misplaced parts that a writer would leave out.
 */
#include "tools/story/script_writer.h"

#include "game/action_shape.h"
#include "game/script_references.h"
#include "tools/story/record_check.h"

namespace story {

namespace {
bool Fits(const Expression& expression) { return expression.conditions.size() <= kMaxCount; }

// Looks at the expression only if the code carries one; otherwise it is not written and its size
// does not matter.
bool Fits(const Action& action) {
  return !ActionHasExpression(ActionShapeOf(action.code)) || Fits(action.expression);
}
}  // namespace

Action ActionOf(uint16_t code, uint32_t a, uint32_t b, uint32_t c, std::optional<std::string> text) {
  Action action;
  action.code = code;
  action.a = a;
  action.b = b;
  action.c = c;
  action.text = std::move(text);
  return action;
}

bool WriteCondition(Writer& w, const Condition& condition) {
  w.Header(RecordKind::kCondition);
  w.U8(condition.kind);
  w.U8(condition.flags);
  w.U32(condition.a);
  w.U32(condition.b);
  return true;
}

bool WriteExpression(Writer& w, const Expression& expression) {
  if (!Fits(expression)) return false;
  w.Header(RecordKind::kExpression);
  w.U16(uint16_t(expression.conditions.size()));
  for (const Condition& condition : expression.conditions) WriteCondition(w, condition);
  return true;
}

bool WriteAction(Writer& w, const Action& action) {
  // Tested ahead of the header so that WriteExpression below cannot refuse halfway through the
  // record.
  if (!Fits(action)) return false;
  const ActionShape shape = ActionShapeOf(action.code);
  w.Header(RecordKind::kAction);
  w.U16(action.code);
  if (ActionHasA(shape)) w.U32(action.a);
  if (ActionHasB(shape)) w.U32(action.b);
  if (ActionHasC(shape)) w.U32(action.c);
  // A text code writes the field even when the text is absent, as null, so what follows keeps its
  // place.
  if (ActionHasText(shape)) w.Text(action.text ? action.text->c_str() : nullptr);
  if (ActionHasExpression(shape)) {
    w.Text(action.note.c_str());
    WriteExpression(w, action.expression);
  }
  return true;
}

bool WriteActionList(Writer& w, const std::vector<KeyedAction>& actions) {
  if (actions.size() > kMaxCount) return false;
  // A separate pass over the whole list: found during writing, an oversized third action would
  // leave the count and two actions behind.
  for (const KeyedAction& keyed : actions) {
    if (!Fits(keyed.action)) return false;
  }
  w.U16(uint16_t(actions.size()));
  for (const KeyedAction& keyed : actions) {
    w.U16(keyed.key);
    WriteAction(w, keyed.action);
  }
  return true;
}

// ---- refusals -------------------------------------------------------------

std::string CheckExpression(const Expression& expression) {
  Check check;
  check.Count("conditions", expression.conditions.size());
  return check.Problem();
}

// Misplaced parts are reported ahead of oversized ones, as the first problem wins. Operands a, b
// and c are not checked: a value the code does not carry is dropped on writing.
std::string CheckAction(const Action& action) {
  const ActionShape shape = ActionShapeOf(action.code);
  Check check;
  if (action.text && !ActionHasText(shape)) check.Fail("a text where the code takes none");
  if (!action.note.empty() && !ActionHasExpression(shape)) check.Fail("a note where the code takes none");
  if (!action.expression.conditions.empty() && !ActionHasExpression(shape)) {
    check.Fail("conditions where the code takes none");
  }
  check.Text("text", action.text);
  check.Text("note", action.note);
  check.Part("condition", CheckExpression(action.expression));
  return check.Problem();
}

std::string CheckActionList(const std::vector<KeyedAction>& actions) {
  Check check;
  check.Count("actions", actions.size());
  for (size_t i = 0; i < actions.size() && check.Ok(); ++i) {
    const Action& action = actions[i].action;
    // The number is the action's place in the list, counted from 1, not its order key.
    check.Part("action " + std::to_string(i + 1) + " (code " + std::to_string(action.code) + ")", CheckAction(action));
  }
  return check.Problem();
}

// ---- references -------------------------------------------------------------

bool Names(const Expression& expression, uint32_t uid) {
  for (const Condition& condition : expression.conditions) {
    // The kind must name a level for a to count; an equal number under another kind, or in b, is
    // no match.
    if (ConditionNamesLevel(condition.kind) && condition.a == uid) return true;
  }
  return false;
}

bool Names(const Action& action, uint32_t uid) {
  const ActionReference* r = ActionReferenceOf(action.code);
  // A code without a table entry names nothing, even if one of its operands equals uid.
  if (r == nullptr) return false;
  if (r->operand == ActionOperand::kA && action.a == uid) return true;
  if (r->operand == ActionOperand::kB && action.b == uid) return true;
  // Reached when the operand did not match; the conditions are searched only if the table entry
  // allows it.
  return r->expression && Names(action.expression, uid);
}

bool Names(const std::vector<KeyedAction>& actions, uint32_t uid) {
  for (const KeyedAction& keyed : actions) {
    if (Names(keyed.action, uid)) return true;
  }
  return false;
}

}  // namespace story
