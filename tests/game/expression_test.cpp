/*
 * Checks how script conditions and expressions are evaluated against the world. The fixture builds
 * a small world whose items, flags, levels and switches make each condition's fact true, false or
 * absent; the tests then set the hero, the last cell event or the random seed just before
 * evaluating. Expressions are checked for stopping early and for the levels they refer to. Since
 * the random generator is shared, tests that depend on its draws seed it again first.
 */
#include "game/expression.h"

#include <gtest/gtest.h>

#include "engine/random.h"
#include "playfield/map_level.h"
#include "tests/game/world_fixture.h"

namespace {

// Packs a cell the way conditions carry it in b: x in the low 16 bits, y in the high ones, so
// Cell(2, 1) is 0x00010002. x is not masked, so a value above 0xFFFF would spill into y.
constexpr uint32_t Cell(uint32_t x, uint32_t y) { return x | y << 16; }

// A world with one carried item, two flags, a level with a few switches,
// a level without cells and a cell event.
class ConditionTest : public WorldTest {
 protected:
  // The base set-up has to come first because it provides world_. Item 8 exists but is not
  // carried, which keeps "not carried" apart from "no such item" (9). Flags 30 and 31 do the same
  // for clear and set, with 32 left undefined.
  void SetUp() override {
    WorldTest::SetUp();
    Item* rope = AddItem(7, "Rope");
    AddItem(8, "Lamp");
    world_->GetHero()->items.Add(new CarriedItem(rope, 1));
    AddFlag(30, 0);
    AddFlag(31, 5);
    MapLevel* level = AddLevel(40, 3, 2);
    // The cells must be allocated before CellAt is written through below; the assertion ends the
    // set-up if that fails.
    ASSERT_EQ(level->AllocateCells(), 1);
    level->CellAt(1, 1)->object = 2;          // on
    level->CellAt(2, 1)->object = 3;          // off
    level->CellAt(0, 1)->object = 1;          // off, but...
    level->CellAt(0, 1)->animatedObject = 4;  // ...the animated object's switch is on
    level->CellAt(2, 0)->walls = 1;           // wall switch on
    level->CellAt(1, 0)->walls = 2;           // off
    AddLevel(41, 3, 2);                       // its cells are not loaded
  }

  void SetHero(int32_t money, int32_t level) {
    world_->GetHero()->nMoney = money;
    world_->GetHero()->nLev = level;
  }
  void SetEvent(uint32_t kind, uint32_t x, uint32_t y, uint32_t levelUid) {
    world_->LastCellEvent() = CellEvent{kind, x, y, levelUid};
  }
};

// Money and level default to 0 and are set again for each case, so nothing carries over from the
// case before.
TEST_F(ConditionTest, EachKindTestsItsFact) {
  struct Case {
    const char* what;
    Condition condition;
    int expected;
    int32_t money = 0;
    int32_t level = 0;
  };
  // The unsigned cases use negative hero values: 0x80000000 is negative as int32_t but 2147483648
  // unsigned, so it passes 1000, and level -1 becomes 4294967295, which passes 3. For kind 10 the
  // price is 10 x 5 = 50, met by 50 and missed by 49. Missing levels, unloaded cells and cells
  // outside the grid must give false rather than be read.
  const Case cases[] = {
      {"carries 7", MakeCondition(1, 7), 1},
      {"does not carry 8", MakeCondition(1, 8), 0},
      {"no item 9", MakeCondition(1, 9), 0},
      {"money 100 >= 100", MakeCondition(2, 0, 100), 1, 100},
      {"money 99 < 100", MakeCondition(2, 0, 100), 0, 99},
      {"money compares unsigned", MakeCondition(2, 0, 1000), 1, int32_t(0x80000000u)},
      {"flag 31 set", MakeCondition(3, 31), 1},
      {"flag 30 clear", MakeCondition(3, 30), 0},
      {"no flag 32", MakeCondition(3, 32), 0},
      {"object on", MakeCondition(4, 40, Cell(1, 1)), 1},
      {"object off", MakeCondition(4, 40, Cell(2, 1)), 0},
      {"animated object first", MakeCondition(4, 40, Cell(0, 1)), 1},
      {"empty cell has no switch", MakeCondition(4, 40, Cell(0, 0)), 0},
      {"object: unknown level", MakeCondition(4, 99, Cell(1, 1)), 0},
      {"object: cells not loaded", MakeCondition(4, 41, Cell(1, 1)), 0},
      {"object: outside the grid", MakeCondition(4, 40, Cell(3, 1)), 0},
      {"object: x is unsigned", MakeCondition(4, 40, Cell(0xFFFF, 1)), 0},
      {"object: y is unsigned", MakeCondition(4, 40, Cell(1, 0xFFFF)), 0},
      {"wall on", MakeCondition(5, 40, Cell(2, 0)), 1},
      {"wall off", MakeCondition(5, 40, Cell(1, 0)), 0},
      {"wall: cells not loaded", MakeCondition(5, 41, Cell(2, 0)), 0},
      {"wall: unknown level", MakeCondition(5, 99, Cell(2, 0)), 0},
      {"constant 1", MakeCondition(7, 0, 1), 1},
      {"constant 0", MakeCondition(7, 0, 0), 0},
      {"level 3 >= 3", MakeCondition(8, 0, 3), 1, 0, 3},
      {"level 2 < 3", MakeCondition(8, 0, 3), 0, 0, 2},
      {"level compares unsigned", MakeCondition(8, 0, 3), 1, 0, -1},
      {"money 50 >= 10 x level 5", MakeCondition(10), 1, 50, 5},
      {"money 49 < 10 x level 5", MakeCondition(10), 0, 49, 5},
      {"money for level is unsigned", MakeCondition(10), 1, -1, 5},
      {"kind 0 is false", MakeCondition(0, 1, 1), 0},
      {"kind 11 is false", MakeCondition(11, 1, 1), 0},
      {"kind 127 is false", MakeCondition(127, 1, 1), 0},
  };
  for (const Case& c : cases) {
    SetHero(c.money, c.level);
    EXPECT_EQ(c.condition.Evaluate(world_), c.expected) << c.what;
    // Negation is a bit on top of the kind, so the same condition is run again with it set. It
    // flips failures as well: an unknown level or an unknown kind is false, and its negation is
    // true. Kind 127 is the largest value without that bit.
    Condition negated = c.condition;
    negated.kind |= kConditionNegate;
    EXPECT_EQ(negated.Evaluate(world_), 1 - c.expected) << "negated: " << c.what;
  }
}

TEST_F(ConditionTest, TheCellEventMatchesByKindLevelAndCell) {
  struct Case {
    uint32_t eventKind;
    Condition condition;
    int expected;
  };
  // The event stays at cell (3, 4) of level 40, and the cases miss it by one property at a time.
  // Bit 0 of the flags selects the event kind, 1 for an action and 0 for entering; 0xFE has that
  // bit clear and so still matches entering.
  const Case cases[] = {
      {CellEvent::kAction, MakeCondition(6, 40, Cell(3, 4), 1), 1},
      {CellEvent::kAction, MakeCondition(6, 40, Cell(3, 4), 0), 0},
      {CellEvent::kEntered, MakeCondition(6, 40, Cell(3, 4), 0), 1},
      {CellEvent::kEntered, MakeCondition(6, 40, Cell(3, 4), 1), 0},
      {CellEvent::kEntered, MakeCondition(6, 40, Cell(3, 4), 0xFE), 1},  // only bit 0 counts
      {CellEvent::kEntered, MakeCondition(6, 41, Cell(3, 4), 0), 0},
      {CellEvent::kEntered, MakeCondition(6, 40, Cell(4, 4), 0), 0},
      {CellEvent::kEntered, MakeCondition(6, 40, Cell(3, 5), 0), 0},
  };
  for (const Case& c : cases) {
    SetEvent(c.eventKind, 3, 4, 40);
    EXPECT_EQ(c.condition.Evaluate(world_), c.expected)
        << "event " << c.eventKind << ", flags " << int(c.condition.flags) << ", level "
        << c.condition.a << ", cell " << std::hex << c.condition.b;
  }
}

TEST_F(ConditionTest, NegatingAClearFlagIsTrue) {
  // 0x83 is kind 3, the flag test, with the negate bit 0x80.
  EXPECT_EQ(MakeCondition(0x83, 30).Evaluate(world_), 1);
  EXPECT_EQ(MakeCondition(0x83, 31).Evaluate(world_), 0);
}

TEST_F(ConditionTest, AChanceDrawsOncePerEvaluationFromTheSharedGenerator) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    // The value is drawn once to learn r, then the seed is set back so that Evaluate draws the
    // same one. With r = 137 the remainder is 37: b = 37 is false because the comparison is
    // strict, while b = 50 is true.
    SRand(seed);
    const int r = Rand();
    for (const uint32_t b : {0u, 1u, 37u, 50u, 99u, 100u}) {
      SRand(seed);
      EXPECT_EQ(MakeCondition(9, 0, b).Evaluate(world_), r % 100 < int(b) ? 1 : 0)
          << "seed " << seed << ", b " << b;
    }
    // The second evaluation below runs without a new seed and so uses the next draw; 0 and 100
    // must hold whatever is drawn.
    SRand(seed);
    EXPECT_EQ(MakeCondition(9, 0, 0).Evaluate(world_), 0) << "b 0 never";
    EXPECT_EQ(MakeCondition(9, 0, 100).Evaluate(world_), 1) << "b 100 always";
  }
}

TEST_F(ConditionTest, AnExpressionStopsAtItsFirstFalseCondition) {
  // Draws counted by where the generator stands afterwards.
  auto drawsOf = [&](const Expression& e, int* value) {
    // The value drawn after Evaluate marks where the generator stopped; replaying from the same
    // seed counts the draws before it. If Evaluate drew twice, the replay meets the mark at its
    // third draw and returns 2. This needs the first few values from seed 99 to differ, and gives
    // -1 when the mark is not among the first four.
    SRand(99);
    *value = e.Evaluate(world_);
    const int next = Rand();
    SRand(99);
    for (int draws = 0; draws < 4; ++draws) {
      if (Rand() == next) return draws;
    }
    return -1;
  };
  // A chance of 100 is true but still costs a draw, so zero draws show that the second condition
  // was not evaluated at all.
  Expression falseFirst;
  falseFirst.Add(MakeCondition(7, 0, 0));
  falseFirst.Add(MakeCondition(9, 0, 100));
  Expression trueFirst;
  trueFirst.Add(MakeCondition(7, 0, 1));
  trueFirst.Add(MakeCondition(9, 0, 100));
  trueFirst.Add(MakeCondition(9, 0, 100));
  const Expression empty;
  int value = -1;
  EXPECT_EQ(drawsOf(falseFirst, &value), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(drawsOf(trueFirst, &value), 2);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(drawsOf(empty, &value), 0);
  EXPECT_EQ(value, 1) << "an empty expression is true";
}

TEST_F(ConditionTest, ExpressionsReferToLevelsThroughSwitchAndEventConditions) {
  struct Case {
    uint8_t kind;
    int expected;
  };
  // Each kind carries 40 in its first operand, but only kinds 4, 5 and 6 read it as a level; the
  // negate bit makes no difference.
  const Case cases[] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 0},
                        {9, 0}, {10, 0}, {0x84, 1}, {0x86, 1}, {0x83, 0}};
  for (const Case& c : cases) {
    Expression e;
    // A condition without a level comes first, so RefersTo has to look beyond it.
    e.Add(MakeCondition(7, 0, 1));
    e.Add(MakeCondition(c.kind, 40, 0));
    EXPECT_EQ(e.RefersTo(40), c.expected) << "kind " << int(c.kind);
    EXPECT_EQ(e.RefersTo(41), 0) << "kind " << int(c.kind);
  }
}

}  // namespace
