/*
 * Turns the hero's numbers into what the level-up and statistics screens show and do, keeping no
 * state between calls. FormatStats fills a zeroed StatTexts through the Put helpers, and a control
 * whose set flag stays false is one it has no text for. StatsEntryOf gives the points to hand out,
 * SpentStat turns the points spent on a statistic back into its value, and the choice functions
 * map input to the index both screens count by.
 */
#include "screens/stat_rules.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kInt32Max = 0x7FFFFFFF;
constexpr int32_t kFeePerLevel = 10;
constexpr int32_t kLongSide = 480, kPanelSide = 320, kPanelInset = 80;
constexpr int32_t kIconShiftX = 5;

enum : int { kHth, kLev, kExp, kDex, kStr, kKnw, kRes, kDef, kGold, kArmour, kShield };

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// A text longer than its slot is cut by snprintf, which still ends it with a zero.
template <typename... Args>
void Put(StatTexts* t, int i, const char* format, Args... args) {
  snprintf(t->text[i], sizeof t->text[i], format, args...);
  t->set[i] = true;
}

// "%d" of the uses, "" with nothing worn.
void PutUses(StatTexts* t, int i, int32_t uses) {
  // Both branches set the flag, so an empty text counts as a text to show and not as a control to
  // leave alone.
  if (uses >= 0) Put(t, i, "%d", uses);
  else Put(t, i, "%s", "");
}

// The defence and then "+power" for each worn piece.
void PutDefence(StatTexts* t, const StatValues& v) {
  char* out = t->text[kDef];
  const size_t size = sizeof t->text[kDef];
  size_t n = size_t(snprintf(out, size, "%d", v.def));
  const int32_t powers[] = {v.armourPower, v.shieldPower};
  for (int32_t power : powers) {
    // snprintf returns the length it wanted, which can exceed the buffer, so n < size must hold
    // before size - n is taken or the unsigned difference would wrap. Defence 12 with armour 3 and
    // no shield gives "12+3".
    if (power >= 0 && n < size) n += size_t(snprintf(out + n, size - n, "+%d", power));
  }
  t->set[kDef] = true;
}

}  // namespace

const char* const kStatControls[kStatControlCount] = {"HTH", "LEV", "EXP",  "DEX",      "STR",       "KNW",
                                                      "RES", "DEF", "GOLD", "ARMORIDX", "SHIELDIDX", "MESSAGE"};

StatTexts FormatStats(const StatValues& v, StatStyle style) {
  StatTexts t;
  memset(&t, 0, sizeof t);
  const char* pair = style == kStyleStats ? "%d : %d" : "%d:%d";
  Put(&t, kHth, pair, v.hth, v.hthMax);
  Put(&t, kLev, "%d", v.lev);
  Put(&t, kExp, pair, v.exp, v.levExp);
  Put(&t, kDex, "%d", v.dex);
  Put(&t, kStr, "%d", v.str);
  Put(&t, kKnw, "%d", v.knw);
  Put(&t, kRes, "%d", v.res);
  PutDefence(&t, v);
  Put(&t, kGold, "%d", v.money);
  PutUses(&t, kArmour, v.armourUses);
  PutUses(&t, kShield, v.shieldUses);
  // Zero points still write the message; a negative count leaves its flag false.
  if (style == kStyleStats && v.points >= 0) Put(&t, kStatMessage, "Select stat, you have %d points.", v.points);
  return t;
}

StatsEntry StatsEntryOf(int32_t dex, int32_t str, int32_t knw, int32_t lev, int32_t money) {
  // The 3 is the 1 that each statistic keeps: 5, 4 and 3 free 9 points.
  const int64_t points = Clamp(int64_t(dex) + str + knw - 3, 0, kInt32Max);
  if (points == 0) return {0, 0};
  // Level 7 asks 70, so money 50 pays 50. Negative money makes the upper bound 0, which keeps the
  // range in order.
  const int64_t fee = Clamp(int64_t(kFeePerLevel) * lev, 0, money < 0 ? 0 : money);
  return {int32_t(fee), int32_t(points)};
}

int32_t SpentStat(int64_t spent) { return int32_t(Clamp(1 + spent, 1, kInt32Max)); }

StatChoice ChoiceOfKey(int32_t key) {
  switch (key) {
    case 8: return kChooseDex;
    case 9: return kChooseStr;
    case 10: return kChooseKnw;
    default: return kChooseNone;
  }
}

StatChoice ChoiceOfCommand(const char* command) {
  if (command == nullptr) return kChooseNone;
  if (strcmp(command, "*INCDEX") == 0) return kChooseDex;
  if (strcmp(command, "*INCSTR") == 0) return kChooseStr;
  if (strcmp(command, "*INCKNW") == 0) return kChooseKnw;
  return kChooseNone;
}

// The range test comes first because shifting by kChooseNone, a negative count, is undefined.
int32_t LevelUpFlag(StatChoice choice) { return choice >= kChooseDex && choice <= kChooseKnw ? 1 << choice : 0; }

StatBox StatActionBox(int32_t viewW, int32_t viewH) {
  // Width is tested first, so a view 480 both ways is inset from the left and not from the top.
  if (viewW == kLongSide) return {kPanelInset, 0, kPanelSide, kPanelSide};
  if (viewH == kLongSide) return {0, kPanelInset, kPanelSide, kPanelSide};
  return {0, 0, viewW, viewH};
}

StatPoint WornIconPos(int32_t itemX, int32_t itemY, int32_t pieceX, int32_t pieceY, int32_t viewH) {
  const int32_t d = viewH == kLongSide ? kPanelInset : 0;
  return {itemX + pieceX - kIconShiftX, itemY + pieceY + d};
}
