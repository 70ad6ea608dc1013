/*
 * Keeps the one payload an action may carry beside its numbers, and fills actions from a record
 * file. ReadActionList makes each action on the heap and has Read fill it; Read takes the code
 * first, because the code's shape decides which operands follow. The payload is a union, so
 * payloadKind_ must change with it: every setter goes through ReleasePayload first.
 */
#include "game/action.h"

#include "engine/heap.h"
#include "game/expression.h"
#include "game/record_file.h"
#include "game/script_references.h"
#include "game/string_pool.h"

Action::~Action() { ReleasePayload(); }

// Leaves a null value payload behind, so a second call, or the destructor after it, frees nothing
// twice.
void Action::ReleasePayload() {
  if (payloadKind_ == kPayloadOwnedText) MemFree(const_cast<char*>(payload_.text));
  if (payloadKind_ == kPayloadExpression) delete payload_.expression;
  payload_.text = nullptr;
  payloadKind_ = kPayloadValue;
}

void Action::SetPooledText(const char* text) {
  ReleasePayload();
  payload_.text = text;
}

// Takes ownership. The old payload is freed first, so heapText must not be the text already held.
// Null leaves kind 0, with nothing to free.
void Action::AdoptText(char* heapText) {
  ReleasePayload();
  payload_.text = heapText;
  payloadKind_ = heapText != nullptr ? kPayloadOwnedText : kPayloadValue;
}

void Action::AdoptExpression(Expression* expression) {
  ReleasePayload();
  payload_.expression = expression;
  payloadKind_ = expression != nullptr ? kPayloadExpression : kPayloadValue;
}

const char* Action::Text() const {
  // The kind is checked as well as the shape because code is public and can change after the
  // payload was set; an expression pointer must not be read as text.
  return ActionHasText(Shape()) && payloadKind_ != kPayloadExpression ? payload_.text : nullptr;
}

Expression* Action::GetExpression() const {
  return ActionHasExpression(Shape()) && payloadKind_ == kPayloadExpression ? payload_.expression
                                                                           : nullptr;
}

// ---- reading --------------------------------------------------------------

void Action::Read(RecordFile* file, uint32_t textPayload) {
  ReleasePayload();
  a = b = c = 0;
  file->ReadHeader(RecordKind::kAction);
  file->ReadU16("Code", &code);
  const ActionShape shape = Shape();
  if (ActionHasA(shape)) file->ReadU32("a", &a);
  if (ActionHasB(shape)) file->ReadU32("b", &b);
  if (ActionHasC(shape)) file->ReadU32("c", &c);
  if (ActionHasText(shape) && textPayload == kPayloadValue && gStringPool != nullptr) {
    SetPooledText(file->ReadPooledString("Text"));
  } else if (ActionHasText(shape)) {
    char* text = nullptr;
    file->ReadString("Text", &text);
    AdoptText(text);
  }
  if (ActionHasExpression(shape)) {
    file->SkipString();
    Expression* expression = new Expression;
    expression->Read(file);
    AdoptExpression(expression);
  }
}

void ReadActionList(RecordFile* file, ActionList* list, uint32_t textPayload) {
  uint16_t count = 0;
  file->ReadCount("ActionCnt", &count);
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t key = 0;
    file->ReadU16("Order", &key);
    Action* action = new Action;
    action->Read(file, textPayload);
    // Checked only after the whole action is read. Actions inserted before the failure stay in the
    // list.
    if (file->Failed()) {
      delete action;
      return;
    }
    list->InsertSorted(action, key);
  }
}

// ---- references -----------------------------------------------------------

int Action::RefersTo(uint32_t uid) const {
  // A code without a reference entry names nothing. Operands are compared first, then the
  // expression if the entry says it counts.
  const ActionReference* r = ActionReferenceOf(code);
  if (r == nullptr) return 0;
  if (r->operand == ActionOperand::kA && a == uid) return 1;
  if (r->operand == ActionOperand::kB && b == uid) return 1;
  const Expression* expression = r->expression ? GetExpression() : nullptr;
  return expression != nullptr && expression->RefersTo(uid);
}
