// The operands an M_ACTION record carries after its u16 code, by code: one
// table for the module's Action::Read and the host's WriteAction, so a code
// can never be read with other operands than it was written with. Header
// only, with no engine includes (the host tools include it).
//
//   kNone        nothing
//   kA           a
//   kAB          a, b
//   kABC         a, b, c                      (u32 each)
//   kABText      a, b, text                   (pooled or owned, into c)
//   kABExpression a, b, skipped text, M_EXPRESSION (owned, into c)
#pragma once

#include <cstddef>
#include <cstdint>

enum class ActionShape : uint8_t { kNone, kA, kAB, kABC, kABText, kABExpression };

struct ActionShapeRange {
  uint16_t first, last;  // inclusive
  ActionShape shape;
};

// Codes not listed carry nothing.
constexpr ActionShapeRange kActionShapes[] = {
    {257, 261, ActionShape::kABC},         {513, 513, ActionShape::kABText},
    {514, 515, ActionShape::kABC},         {516, 516, ActionShape::kAB},
    {517, 517, ActionShape::kABC},         {518, 519, ActionShape::kA},
    {521, 521, ActionShape::kAB},          {526, 527, ActionShape::kA},
    {769, 769, ActionShape::kABExpression}, {770, 770, ActionShape::kABC},
    {1025, 1027, ActionShape::kABC},       {1028, 1028, ActionShape::kAB},
    {1029, 1029, ActionShape::kABC},       {1281, 1281, ActionShape::kABC},
    {1282, 1282, ActionShape::kABExpression}, {1283, 1285, ActionShape::kABC},
    {1286, 1286, ActionShape::kA},         {1537, 1538, ActionShape::kABText},
    {1539, 1539, ActionShape::kA},         {1540, 1540, ActionShape::kABText},
};

constexpr ActionShape ActionShapeOf(uint16_t code) {
  for (const ActionShapeRange& r : kActionShapes) {
    if (code >= r.first && code <= r.last) return r.shape;
  }
  return ActionShape::kNone;
}

// The shapes are ordered so that each carries the operands of the one before.
constexpr bool ActionHasA(ActionShape shape) { return shape >= ActionShape::kA; }
constexpr bool ActionHasB(ActionShape shape) { return shape >= ActionShape::kAB; }
constexpr bool ActionHasC(ActionShape shape) { return shape == ActionShape::kABC; }
constexpr bool ActionHasText(ActionShape shape) { return shape == ActionShape::kABText; }
constexpr bool ActionHasExpression(ActionShape shape) { return shape == ActionShape::kABExpression; }

static_assert(ActionShapeOf(528) == ActionShape::kNone, "528 reads no operands");
static_assert(ActionShapeOf(1282) == ActionShape::kABExpression, "1282 carries an expression");
