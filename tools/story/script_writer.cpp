#include "tools/story/script_writer.h"

#include "game/action_shape.h"

namespace story {

namespace {
bool Fits(const Expression& expression) { return expression.conditions.size() <= kMaxCount; }

bool Fits(const Action& action) {
  return !ActionHasExpression(ActionShapeOf(action.code)) || Fits(action.expression);
}
}  // namespace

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
  if (!Fits(action)) return false;
  const ActionShape shape = ActionShapeOf(action.code);
  w.Header(RecordKind::kAction);
  w.U16(action.code);
  if (ActionHasA(shape)) w.U32(action.a);
  if (ActionHasB(shape)) w.U32(action.b);
  if (ActionHasC(shape)) w.U32(action.c);
  if (ActionHasText(shape)) w.Text(action.text ? action.text->c_str() : nullptr);
  if (ActionHasExpression(shape)) {
    w.Text(action.note.c_str());
    WriteExpression(w, action.expression);
  }
  return true;
}

bool WriteActionList(Writer& w, const std::vector<KeyedAction>& actions) {
  if (actions.size() > kMaxCount) return false;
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

}  // namespace story
