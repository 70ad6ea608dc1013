// The combat log: each event's text, lines and colours, the results
// appended to the first line, the cuts, and texts that are never a format.
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_log.h"
#include "tests/combat/combat_state_fixture.h"

namespace {

// Raises log events during a fight and compares what reaches the screen's text controls with the
// lines the fight state keeps. Most tests start from AtHeroTurn, change a name, verb or stat in
// the shared records, then either show an event directly or play the turn by key until one arises.
// A new message moves the old first line to the second, while a result is added to the first. The
// last test needs no fight and checks the joining and lookup helpers alone.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 255, kPlain = 0x1000000u;

class CombatLogTest : public CombatStateTest {
 protected:
  // A fight at the hero's turn, holding the sword, against a placed slime.
  CombatState* AtHeroTurn(MonsterRecord* record = nullptr) {
    Carry(kSword, 1000);
    HeroOf()->nDex = 30;
    HeroOf()->nKnw = 2;
    CombatState* s = Fight(Placed(record != nullptr ? record : Slime(40, 1, {kClub})), 1);
    // A fatal assertion cannot be used in a function that returns a value, so a fight that never
    // reaches the hero's turn is reported here and the test goes on.
    EXPECT_TRUE(RunTo(kPhaseHeroTurn));
    return s;
  }
};

TEST_F(CombatLogTest, EachEventWritesItsLineIntoItsControlsInItsColours) {
  CombatState* s = AtHeroTurn();
  world_->GetItem(kWand)->knowledge = 9;
  // Row order matters little to the texts but the rows do chain: each one expects the previous
  // row's text on the second line.
  const struct {
    int32_t event;
    const char* control;
    const char* text;
    uint32_t colour1, colour2;  // of the line's two controls
  } rows[] = {
      {kEventAppeared, "status1", "Slime appeared!", kWhite, kWhite},
      {kEventHeroActs, "status1", "Hero attacks with Sword!", kWhite, kWhite},
      {kEventCannotUse, "status1", "Can't use this item now!", kWhite, kWhite},
      {kEventWornOut, "status1", "Your item is worn out.", kWhite, kRed},
      {kEventMonsterActs, "status1", "Slime attacks with !", kWhite, kRed},
      {kEventDefeated, "status1", "Slime was defeated!", kWhite, kWhite},
      {kEventToolFacts, "status1", "price: 100    Effect: 6", kWhite, kWhite},
      {kEventToolName, "status1", "1: Sword", kWhite, kWhite},
      {kEventRunsAway, "status1", "Hero cowardly runs away!", kRed, kRed},
      {kEventNoHiding, "status1", "There's no place to hide!", kRed, kRed},
      {kEventDied, "status1c", "Hero, you died!", kRed, kPlain},
      {kEventExperience, "status1b", "Hero, you got 0 XP!", kWhite, kWhite},
      {kEventFound, "status1b", "Hero, you found a !", kWhite, kWhite},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.event);
    // Copied into a string before the event is shown, since showing it rewrites the line.
    const std::string before = s->LogLine1();
    Show(r.event);
    EXPECT_EQ(Text(r.control), r.text);
    EXPECT_EQ(s->LogLine1(), std::string(r.text));
    EXPECT_EQ(s->LogLine2(), before) << "the old line moves down";
    // Index 6 is the digit in each of these names, so status1b becomes status2b and the suffix is
    // kept.
    const std::string second = std::string(r.control).replace(6, 1, "2");
    EXPECT_EQ(Text(second.c_str()), before);
    // Only the death event is checked for colour on its own pair of controls; the rows written to
    // the b controls still check the plain pair.
    const bool funeral = r.event == kEventDied;
    EXPECT_EQ(Colour(funeral ? "status1c" : "status1"), r.colour1);
    EXPECT_EQ(Colour(funeral ? "status2c" : "status2"), r.colour2);
    EXPECT_EQ(s->Event(), kEventNone);
  }
  Show(kEventClear);
  EXPECT_EQ(Text("status1"), "");
  EXPECT_EQ(Text("status2"), "");
  EXPECT_EQ(s->LogLine1(), std::string());
  // Unlike the events above, which end as kEventNone, an unknown number stays pending and leaves
  // the lines alone.
  Show(77);
  EXPECT_EQ(s->Event(), 77) << "an unknown event changes nothing";
}

TEST_F(CombatLogTest, TheLogNamesWhatTheHeroLacksAndWhatAMonsterSays) {
  Carry(kWand, 10);
  world_->GetItem(kWand)->knowledge = 9;
  world_->GetItem(kWand)->verb = gStringPool->Add("frost");
  MonsterRecord* record = Slime(40, 1, {kWand});
  CombatState* s = AtHeroTurn(record);
  HeroOf()->nAction = 1;
  HeroOf()->nIdx[1] = 0;
  s->Tools().BuildToolStrip(0);
  HeroOf()->workKnw = 2;
  HeroOf()->plusKnw = 1;
  Tick();
  Key(8);
  Tick();
  EXPECT_EQ(s->Phase(), kPhaseHeroTurn);
  // The missing amount counts the bonus too: 9 needed - (2 + 1) = 6. The refused item leaves the
  // phase at the hero's turn.
  EXPECT_EQ(Text("status1"), "Don't know how to use it! +6 KNW needed.");
  Show(kEventToolFacts);
  EXPECT_EQ(Text("status1"), "price: 100    Effect: 7   Knowledge: 9");
  s->Fighting()->LastItem = s->Fighting()->items.At(0);
  Show(kEventMonsterActs);
  EXPECT_EQ(Text("status1"), "Slime casts frost!");
}

TEST_F(CombatLogTest, TextsAreCutAndNeverAFormat) {
  const std::string longName(150, 'n');
  // If this name were used as a format, %s and %n would read and write through arguments that do
  // not exist. It must come out letter for letter.
  MonsterRecord* record = Slime(40, 1, {kClub}, "%s%n%d");
  CombatState* s = AtHeroTurn(record);
  EXPECT_EQ(Text("status1"), "%s%n%d appeared!");
  EXPECT_EQ(Text("enemy"), "%s%n%d - 40");
  // For the hero the verb replaces the whole line, whereas a monster's is set into a sentence
  // after its name.
  world_->GetItem(kSword)->verb = gStringPool->Add("100% of %s and %d");
  Show(kEventHeroActs);
  EXPECT_EQ(Text("status1"), "100% of %s and %d");
  snprintf(HeroOf()->name, sizeof HeroOf()->name, "%s", longName.c_str());
  Show(kEventRunsAway);
  EXPECT_EQ(Text("status1").size(), size_t(CombatMessage::kChars));
  // The name field keeps 99 of the 150 letters, and the full sentence would be 119 characters, so
  // the message limit cuts its end.
  EXPECT_EQ(Text("status1"), (std::string(99, 'n') + " cowardly runs away!").substr(0, CombatMessage::kChars));
  s->ShowHealth(-5, -3);
  EXPECT_EQ(Text("enemy"), "%s%n%d - 0");
  // Here the name gives way, not the number: four characters are kept for the health, which shows
  // 0 when negative.
  EXPECT_EQ(Text("hero"), longName.substr(0, CombatMessage::kChars - 4) + " - 0");
}

TEST_F(CombatLogTest, AResultIsAppendedToTheFirstLineWithinItsSize) {
  world_->GetItem(kSword)->verb = gStringPool->Add(std::string(120, 'v').c_str());
  CombatState* s = AtHeroTurn();
  Tick();
  Key(8);
  ASSERT_TRUE(RunTo(kPhaseHeroResult));
  const std::string line = s->LogLine1();
  EXPECT_EQ(line.substr(0, CombatMessage::kChars), std::string(CombatMessage::kChars, 'v')) << "the verb text cut";
  EXPECT_GT(line.size(), size_t(CombatMessage::kChars)) << "the result after it";
  EXPECT_EQ(Text("status1"), line);
  // Repeated results keep growing the same line until kLogChars stops them, a higher limit than
  // the one that cut the verb.
  for (int i = 0; i < 20; ++i) Show(kEventHeroResult);
  EXPECT_EQ(std::string(s->LogLine1()).size(), size_t(CombatState::kLogChars)) << "appends stop at 199";
}

TEST(CombatLogRules, JoinCutAndTheStatNames) {
  // Eight bytes hold seven characters and the terminator, so the joined text loses its h. A null
  // part counts as empty, and a first part that fills the buffer leaves no room for the second.
  char out[8];
  JoinCut(out, sizeof out, "abc", "defgh");
  EXPECT_STREQ(out, "abcdefg");
  JoinCut(out, sizeof out, nullptr, "xy");
  EXPECT_STREQ(out, "xy");
  JoinCut(out, sizeof out, "0123456789", "z");
  EXPECT_STREQ(out, "0123456");
  const char* names[] = {"HTH", "DEX", "STR", "DEF", "KNW", "RES", "?", "?"};
  // Index -1 is mapped to a question mark entry, the answer expected on both sides of the six
  // names.
  for (int32_t k = -1; k < 7; ++k) EXPECT_STREQ(CombatStatName(k), names[k < 0 ? 6 : k]);
  EXPECT_EQ(CombatLogRowOf(77), nullptr);
  EXPECT_EQ(CombatLogRowOf(kEventHeroResult)->appends, 1);
  EXPECT_EQ(CombatLogRowOf(kEventMonsterResult)->appends, 1);
}

}  // namespace
