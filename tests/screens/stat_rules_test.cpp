// The level-up and statistics screens' rules: texts, fee and points, the
// choices, the layers' box and the worn pieces' icons.
#include "screens/stat_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The minimum is built by subtraction because 0x80000000 is an unsigned literal, not a negative
// number.
constexpr int32_t kMax = 0x7FFFFFFF, kMin = -0x7FFFFFFF - 1;

// Looks the control up by name, so the rows don't depend on the order of kStatControls. "(unset)"
// keeps a text that was never set apart from one set to "": the row without a shield expects "",
// the Level screen's message expects "(unset)". An unknown name gives "(no control)", which no row
// expects.
std::string TextOf(const StatTexts& t, const char* control) {
  for (int i = 0; i < kStatControlCount; ++i) {
    if (std::string(kStatControls[i]) == control) return t.set[i] ? t.text[i] : "(unset)";
  }
  return "(no control)";
}

// The values all differ, so a text built from the wrong field can't match by chance. Armour,
// shield and points are left to the caller.
StatValues Sample() {
  StatValues v;
  v.hth = 40, v.hthMax = 55, v.lev = 4, v.exp = 120, v.levExp = 400;
  v.dex = 11, v.str = 12, v.knw = 13, v.res = 9, v.def = 10, v.money = 77;
  return v;
}

TEST(StatRules, TextsOfBothScreens) {
  struct Row {
    const char* what;
    StatStyle style;
    // -1 means that the piece isn't worn. 0 is a real power and still gets its term, "10+0", so
    // absence must not be tested as zero.
    int32_t armourPower, shieldPower, armourUses, shieldUses, points;
    const char* control;
    const char* expected;
  };
  const Row rows[] = {
      {"health on Level", kStyleLevel, -1, -1, -1, -1, -1, "HTH", "40:55"},
      {"health on Stats", kStyleStats, -1, -1, -1, -1, 3, "HTH", "40 : 55"},
      {"experience on Level", kStyleLevel, -1, -1, -1, -1, -1, "EXP", "120:400"},
      {"experience on Stats", kStyleStats, -1, -1, -1, -1, 3, "EXP", "120 : 400"},
      {"level", kStyleLevel, -1, -1, -1, -1, -1, "LEV", "4"},
      {"knowledge", kStyleStats, -1, -1, -1, -1, 3, "KNW", "13"},
      {"gold", kStyleLevel, -1, -1, -1, -1, -1, "GOLD", "77"},
      {"defence alone", kStyleLevel, -1, -1, -1, -1, -1, "DEF", "10"},
      {"defence with both", kStyleLevel, 5, 2, 7, 3, -1, "DEF", "10+5+2"},
      {"defence with a shield", kStyleStats, -1, 2, -1, 3, 0, "DEF", "10+2"},
      {"armour of power 0", kStyleLevel, 0, -1, 1, -1, -1, "DEF", "10+0"},
      {"armour's uses", kStyleLevel, 5, 2, 7, 3, -1, "ARMORIDX", "7"},
      {"no shield", kStyleLevel, 5, -1, 7, -1, -1, "SHIELDIDX", ""},
      {"message on Stats", kStyleStats, -1, -1, -1, -1, 45, "MESSAGE", "Select stat, you have 45 points."},
      {"message without points", kStyleStats, -1, -1, -1, -1, 0, "MESSAGE", "Select stat, you have 0 points."},
      {"no message on Level", kStyleLevel, -1, -1, -1, -1, 45, "MESSAGE", "(unset)"},
  };
  for (const Row& r : rows) {
    StatValues v = Sample();
    v.armourPower = r.armourPower, v.shieldPower = r.shieldPower;
    v.armourUses = r.armourUses, v.shieldUses = r.shieldUses, v.points = r.points;
    EXPECT_EQ(TextOf(FormatStats(v, r.style), r.control), r.expected) << r.what;
  }
}

// The terms are printed side by side and not summed, so extreme values can't overflow. This is the
// longest case: 11 characters for the minimum and 11 for each "+2147483647", 33 in all plus the
// terminator. A text buffer any shorter would cut it.
TEST(StatRules, TheLongestDefenceStaysWithinItsText) {
  StatValues v = Sample();
  v.def = kMin, v.armourPower = kMax, v.shieldPower = kMax;
  EXPECT_EQ(TextOf(FormatStats(v, kStyleLevel), "DEF"), "-2147483648+2147483647+2147483647");
}

TEST(StatRules, FeeAndPoints) {
  struct Row {
    const char* what;
    int32_t dex, str, knw, lev, money;
    int32_t fee, points;
  };
  // The fee is ten gold per level, at most the money and never below 0: level 5 asks 50, and 30
  // gold pays 30. Points are what the three statistics hold above 1 each: 20 + 18 + 10 - 3 = 45.
  // Without points there is no fee, even at level 9 with 100 gold. The kMax and kMin rows need
  // sums and products wider than 32 bits before the clamp.
  const Row rows[] = {
      {"level 5 with 30 gold pays it all", 20, 18, 10, 5, 30, 30, 45},
      {"level 5 with 100 gold pays 50", 20, 18, 10, 5, 100, 50, 45},
      {"all at 1: nothing to spend, no fee", 1, 1, 1, 9, 100, 0, 0},
      {"below 1 from data: no points", 0, 1, 0, 9, 100, 0, 0},
      {"negative money pays nothing", 2, 1, 1, 3, -50, 0, 1},
      {"a negative level pays nothing", 2, 1, 1, -3, 50, 0, 1},
      {"a huge level pays the money", 2, 1, 1, kMax, 12345, 12345, 1},
      {"points beyond 32 bits are clamped", kMax, kMax, kMax, 1, 10, 10, kMax},
      {"statistics far below 1", kMin, kMin, kMin, 1, 10, 0, 0},
  };
  for (const Row& r : rows) {
    const StatsEntry e = StatsEntryOf(r.dex, r.str, r.knw, r.lev, r.money);
    EXPECT_EQ(e.fee, r.fee) << r.what;
    EXPECT_EQ(e.points, r.points) << r.what;
  }
  // A statistic restarts at 1 and grows by the points put into it, so 44 points make 45.
  EXPECT_EQ(SpentStat(0), 1);
  EXPECT_EQ(SpentStat(44), 45);
  EXPECT_EQ(SpentStat(kMax), kMax) << "1 + every point is clamped";
}

TEST(StatRules, ChoicesByKeyAndCommand) {
  EXPECT_EQ(ChoiceOfKey(8), kChooseDex);
  EXPECT_EQ(ChoiceOfKey(9), kChooseStr);
  EXPECT_EQ(ChoiceOfKey(10), kChooseKnw);
  // Includes 11, the neighbour just above the three choice keys, and a negative key.
  for (int32_t key : {0, 1, 2, 3, 6, 11, -1}) EXPECT_EQ(ChoiceOfKey(key), kChooseNone) << key;
  EXPECT_EQ(ChoiceOfCommand("*INCDEX"), kChooseDex);
  EXPECT_EQ(ChoiceOfCommand("*INCSTR"), kChooseStr);
  EXPECT_EQ(ChoiceOfCommand("*INCKNW"), kChooseKnw);
  // Commands match exactly: case counts, and so does the leading asterisk. A null command is
  // accepted too and chooses nothing.
  for (const char* other : {"*incdex", "*BACK", "", "INCDEX"}) EXPECT_EQ(ChoiceOfCommand(other), kChooseNone) << other;
  EXPECT_EQ(ChoiceOfCommand(nullptr), kChooseNone);
  // Each choice has a bit of its own, and no choice has none.
  EXPECT_EQ(LevelUpFlag(kChooseDex), 1);
  EXPECT_EQ(LevelUpFlag(kChooseStr), 2);
  EXPECT_EQ(LevelUpFlag(kChooseKnw), 4);
  EXPECT_EQ(LevelUpFlag(kChooseNone), 0);
}

TEST(StatRules, TheActionLayerAndTheIcons) {
  struct Row {
    int32_t viewW, viewH;
    StatBox box;
    StatPoint icon;  // itemx 22, itemy 36, piece at (57, 216)
  };
  // The box is at most 320 a side and centred in what is left: a view 480 wide puts it at (480 -
  // 320) / 2 = 80. A smaller view shrinks the box and never gives a negative offset. The icon's y
  // is 36 + 216 = 252 plus the box's y, so 332 on the view 480 high. Its x takes no view width and
  // stays at 74.
  const Row rows[] = {
      {320, 320, {0, 0, 320, 320}, {74, 252}},
      {480, 320, {80, 0, 320, 320}, {74, 252}},
      {320, 480, {0, 80, 320, 320}, {74, 332}},
      {240, 240, {0, 0, 240, 240}, {74, 252}},
  };
  for (const Row& r : rows) {
    const StatBox b = StatActionBox(r.viewW, r.viewH);
    EXPECT_EQ(b.x, r.box.x) << r.viewW << "x" << r.viewH;
    EXPECT_EQ(b.y, r.box.y) << r.viewW << "x" << r.viewH;
    EXPECT_EQ(b.w, r.box.w) << r.viewW << "x" << r.viewH;
    EXPECT_EQ(b.h, r.box.h) << r.viewW << "x" << r.viewH;
    const StatPoint p = WornIconPos(22, 36, 57, 216, r.viewH);
    EXPECT_EQ(p.x, r.icon.x) << r.viewW << "x" << r.viewH;
    EXPECT_EQ(p.y, r.icon.y) << r.viewW << "x" << r.viewH;
  }
}

}  // namespace
