// Conditions and expressions of the story script. A Condition tests one
// fact of the world (its kind's low seven bits; bit 7 negates the result);
// an Expression is the conjunction of its conditions in file order, true
// when empty, evaluated only as far as the first false condition (so a
// chance condition behind a false one draws nothing). Expressions are held
// by value in triggers, topics and encounters, and owned by the actions
// that carry one.
//
// Operands come from story files: every lookup may miss, and a miss makes
// the condition false (before the negation). Cells are packed x | y << 16,
// each half an unsigned 16-bit value.
#pragma once

#include <cstdint>

#include "engine/value_array.h"
#include "game/record.h"

class RecordFile;
class World;

enum ConditionKind : uint8_t {
  kConditionHasItem = 1,        // the hero carries item a
  kConditionMoney = 2,          // the hero's money >= b (unsigned)
  kConditionFlagSet = 3,        // flag a's nValue != 0
  kConditionObjectSwitch = 4,   // the object switch of cell b on level a is on
  kConditionWallSwitch = 5,     // the wall switch of cell b on level a is on
  kConditionCellEvent = 6,      // the last cell event: kind flags & 1, level a, cell b
  kConditionConstant = 7,       // b != 0
  kConditionHeroLevel = 8,      // the hero's level >= b (unsigned)
  kConditionChance = 9,         // Rand() % 100 < b, drawn at each evaluation
  kConditionMoneyForLevel = 10, // money >= 10 x the hero's level (unsigned)
  kConditionKindCount = 11,     // kinds 0 and 11..127 are always false
  kConditionNegate = 0x80,
};

struct Condition {
  uint8_t kind = 0;
  uint8_t flags = 0;  // bit 0: the cell event kind of kind 6
  uint32_t a = 0;
  uint32_t b = 0;

  // M_CONDITION: header, kind, flags, a, b.
  void Read(RecordFile* file);
  // 1 or 0: the test of the kind, negated when bit 7 is set.
  int Evaluate(World* world) const;
  // 1 when the condition names level (or cell event level) uid: kinds 4 to 6.
  int RefersTo(uint32_t uid) const;
};

class Expression final : public Record {
 public:
  Expression() : Record(RecordKind::kExpression) {}

  // M_EXPRESSION: header, count, then that many M_CONDITION appended in
  // order. Stops at the first read the file cannot back.
  void Read(RecordFile* file);
  // 1 when empty; else the conditions in order up to the first false one.
  int Evaluate(World* world) const;
  int RefersTo(uint32_t uid) const;

  void Add(const Condition& condition) { conditions_.Add(condition); }
  int Count() const { return conditions_.Count(); }
  const Condition& At(int i) const { return conditions_.At(i); }
  void Clear() { conditions_.Clear(); }

 private:
  ValueArray<Condition> conditions_;
};
