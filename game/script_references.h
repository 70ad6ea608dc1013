// What a script record names, by action code and condition kind: one table
// for the module's RefersTo and the host's writers, which refuse a trigger
// filed under a level it never names (it could never fire there). Header
// only, with no engine includes (the host tools include it).
#pragma once

#include <cstdint>

// The operand of an action that holds a level, person or flag UID.
enum class ActionOperand : uint8_t { kNone, kA, kB };

struct ActionReference {
  uint16_t code;
  ActionOperand operand;
  bool expression;  // whatever its expression names, too
};

// Codes not listed name nothing.
constexpr ActionReference kActionReferences[] = {
    {769, ActionOperand::kNone, true}, {770, ActionOperand::kB, false},  {1026, ActionOperand::kA, false},
    {1281, ActionOperand::kA, false},  {1282, ActionOperand::kA, true},  {1283, ActionOperand::kB, false},
    {1284, ActionOperand::kA, false},  {1285, ActionOperand::kB, false},
};

constexpr const ActionReference* ActionReferenceOf(uint16_t code) {
  for (const ActionReference& r : kActionReferences) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

// Conditions whose operand a is a level: the object switch (4), the wall
// switch (5) and the cell event (6), negated or not.
constexpr bool ConditionNamesLevel(uint8_t kind) {
  const uint8_t k = kind & 0x7F;
  return k == 4 || k == 5 || k == 6;
}
