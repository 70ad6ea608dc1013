// Condition kinds are a table of small tests indexed by the kind's low seven
// bits; kinds without a test are false. Every test takes the world whole
// and looks its operands up itself, so a miss is simply false.
#include "game/expression.h"

#include "engine/random.h"
#include "game/flag.h"
#include "game/record_file.h"
#include "game/script_references.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"

namespace {

constexpr uint8_t kKindMask = 0x7F;

// A cell of 0x00050003 is x 3, y 5.
uint32_t CellX(uint32_t cell) { return cell & 0xFFFF; }
uint32_t CellY(uint32_t cell) { return cell >> 16; }

bool HeroCarries(const Condition& c, World* w) { return w->GetHero()->HasItem(c.a) != 0; }
bool MoneyAtLeast(const Condition& c, World* w) { return uint32_t(w->GetHero()->nMoney) >= c.b; }

bool FlagSet(const Condition& c, World* w) {
  const Flag* flag = w->GetFlag(c.a);
  return flag != nullptr && flag->nValue != 0;
}

// Shared by the object and wall tests, which differ only in the wall argument. Only a state of
// exactly 1 counts as on.
bool SwitchOn(const Condition& c, World* w, int wall) {
  const MapLevel* level = w->GetLevel(c.a);
  return level != nullptr && level->GetSwitchState(int32_t(CellX(c.b)), int32_t(CellY(c.b)), wall) == 1;
}
bool ObjectSwitchOn(const Condition& c, World* w) { return SwitchOn(c, w, 0); }
bool WallSwitchOn(const Condition& c, World* w) { return SwitchOn(c, w, 1); }

// All four parts must match the one event the world remembers: its kind, level, x and y. The test
// only reads the event, so several conditions can match the same one.
bool CellEventMatches(const Condition& c, World* w) {
  const CellEvent& e = w->LastCellEvent();
  return e.kind == (c.flags & 1u) && e.levelUid == c.a && e.x == CellX(c.b) && e.y == CellY(c.b);
}

bool Constant(const Condition& c, World*) { return c.b != 0; }
bool HeroLevelAtLeast(const Condition& c, World* w) { return uint32_t(w->GetHero()->nLev) >= c.b; }
// With a draw of 0 to 99, b = 30 passes on 0 to 29, b = 0 never passes and b = 100 always does.
bool Chance(const Condition& c, World*) { return uint32_t(Rand() % 100) < c.b; }

// Uses neither operand: a hero of level 7 needs 70.
bool MoneyForLevel(const Condition&, World* w) {
  const Hero* hero = w->GetHero();
  return uint32_t(hero->nMoney) >= 10u * uint32_t(hero->nLev);
}

using Test = bool (*)(const Condition&, World*);

// The position in the table is the kind, so the rows must keep the order of ConditionKind. A kind
// counted there but given no row is null here and tests false.
constexpr Test kTests[kConditionKindCount] = {
    nullptr,      HeroCarries,      MoneyAtLeast, FlagSet, ObjectSwitchOn, WallSwitchOn,
    CellEventMatches, Constant,     HeroLevelAtLeast, Chance, MoneyForLevel,
};

}  // namespace

// ---- Condition ------------------------------------------------------------

void Condition::Read(RecordFile* file) {
  file->ReadHeader(RecordKind::kCondition);
  file->ReadByte("Kind", &kind);
  file->ReadByte("Flags", &flags);
  file->ReadU32("a", &a);
  file->ReadU32("b", &b);
}

// The bound is checked before the table is indexed and the entry before it is called. Negation
// comes last and so also turns a miss around: kind 0x83 is the flag test negated, true when the
// flag is 0 and also when no such flag exists.
int Condition::Evaluate(World* world) const {
  const uint8_t k = kind & kKindMask;
  const bool value = k < kConditionKindCount && kTests[k] != nullptr && kTests[k](*this, world);
  return (kind & kConditionNegate) != 0 ? !value : value;
}

static_assert(ConditionNamesLevel(kConditionObjectSwitch) && ConditionNamesLevel(kConditionWallSwitch) &&
                  ConditionNamesLevel(kConditionCellEvent | kConditionNegate) &&
                  !ConditionNamesLevel(kConditionConstant),
              "the shared table names the switch and cell event kinds");

// The kind has to be checked first, because a holds an item or flag UID in other kinds and an
// equal number there is no reference to the level.
int Condition::RefersTo(uint32_t uid) const { return ConditionNamesLevel(kind) && a == uid; }

// ---- Expression -----------------------------------------------------------

void Expression::Read(RecordFile* file) {
  uint16_t count = 0;
  file->ReadHeader(RecordKind::kExpression);
  file->ReadCount("CondCnt", &count);
  for (uint16_t i = 0; i < count; ++i) {
    Condition condition;
    condition.Read(file);
    // Checked before the add, so a condition cut short is not kept. Those read earlier stay, which
    // can leave fewer conditions than the count announced.
    if (file->Failed()) return;
    conditions_.Add(condition);
  }
}

int Expression::Evaluate(World* world) const {
  for (const Condition& condition : conditions_) {
    if (!condition.Evaluate(world)) return 0;
  }
  return 1;
}

int Expression::RefersTo(uint32_t uid) const {
  for (const Condition& condition : conditions_) {
    if (condition.RefersTo(uid)) return 1;
  }
  return 0;
}
