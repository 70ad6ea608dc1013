// Action: one step of the story script (give an item, set a flag, travel,
// play music...), read from M_ACTION and kept in the ordered action lists of
// triggers, topics and monsters; the game's queue points at actions, never
// owns them. The code's shape (game/action_shape.h) says which operands it
// carries: a, b and c are u32 values; a text or an expression stands in c's
// place as a separate payload pointer, read only where the shape has one.
//
// Payload kinds: 0 a value or a pooled text (never freed), 1 an owned heap
// text (freed with the action), 2 an owned Expression (deleted with it).
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ordered_array.h"
#include "game/action_shape.h"

class Expression;
class RecordFile;

class Action : public HeapObject {
 public:
  static constexpr uint32_t kPayloadValue = 0;      // or a pooled text
  static constexpr uint32_t kPayloadOwnedText = 1;
  static constexpr uint32_t kPayloadExpression = 2;

  Action() = default;
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;
  ~Action();

  // M_ACTION: header, code, then the operands of the code's shape. A text is
  // pooled (textPayload 0) or kept as the action's own (1): records that
  // come and go with the levels own theirs. Without a string pool a text is
  // always owned.
  void Read(RecordFile* file, uint32_t textPayload);
  // 1 when the action names level, flag or person uid (by code).
  int RefersTo(uint32_t uid) const;

  ActionShape Shape() const { return ActionShapeOf(code); }
  // The text of a text-carrying code, else null.
  const char* Text() const;
  // The expression of an expression-carrying code, else null.
  Expression* GetExpression() const;
  uint32_t PayloadKind() const { return payloadKind_; }

  // Replace the payload (the old one is released as its kind says).
  void SetPooledText(const char* text);
  void AdoptText(char* heapText);
  void AdoptExpression(Expression* expression);

  uint16_t code = 0;
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;

 private:
  void ReleasePayload();

  union {
    const char* text;
    Expression* expression;
  } payload_ = {nullptr};
  uint32_t payloadKind_ = kPayloadValue;
};

// An action list: ascending u16 order key, equal keys in file order.
using ActionList = KeyedArray<Action>;

// Count, then per action its u16 order key and M_ACTION, into list. Stops
// at the first action the file cannot back (that action is dropped).
void ReadActionList(RecordFile* file, ActionList* list, uint32_t textPayload);
