// The rules of the level-up and statistics screens as pure functions: the
// texts of the statistics, the statistics screen's fee and points, the
// choice a key or a form command makes, where the action and form layers
// stand and where the worn pieces' icons go. Values come from saves, so
// sums and products are taken in 64 bits and clamped.
//
// Units: view pixels.
#pragma once

#include <cstdint>

// The statistic a choice raises.
enum StatChoice : int32_t {
  kChooseNone = -1,
  kChooseDex = 0,
  kChooseStr = 1,
  kChooseKnw = 2,
};

// What the statistics show. A worn piece's power and uses are -1 when
// none is worn; points -1 leaves MESSAGE alone.
struct StatValues {
  int32_t hth = 0, hthMax = 0, lev = 0, exp = 0, levExp = 0;
  int32_t dex = 0, str = 0, knw = 0, res = 0, def = 0;
  int32_t armourPower = -1, shieldPower = -1;
  int32_t armourUses = -1, shieldUses = -1;
  int32_t money = 0;
  int32_t points = -1;
};

// The two screens write some texts apart: "%d:%d" on "Level", "%d : %d"
// on "Stats".
enum StatStyle : int32_t {
  kStyleLevel = 0,
  kStyleStats = 1,
};

// The controls the statistics fill, in the order StatTexts holds them.
constexpr int kStatControlCount = 12;
extern const char* const kStatControls[kStatControlCount];
constexpr int kStatMessage = 11;  // MESSAGE, set on "Stats" only

struct StatTexts {
  char text[kStatControlCount][64];
  bool set[kStatControlCount];
};
StatTexts FormatStats(const StatValues& v, StatStyle style);

// The statistics screen at entry: the fee (10 x level, at most the money,
// nothing from negative money) and the points Dex + Str + Knw - 3, within
// 0..2^31 - 1. Without points there is no fee.
struct StatsEntry {
  int32_t fee;
  int32_t points;
};
StatsEntry StatsEntryOf(int32_t dex, int32_t str, int32_t knw, int32_t lev, int32_t money);
// 1 + the points spent on a statistic, kept within 2^31 - 1.
int32_t SpentStat(int64_t spent);

// Keys 8, 9, 10 and the form's "*INCDEX", "*INCSTR", "*INCKNW".
StatChoice ChoiceOfKey(int32_t key);
StatChoice ChoiceOfCommand(const char* command);
// Hero::LevelUp's flag of a choice: 1, 2 or 4.
int32_t LevelUpFlag(StatChoice choice);

// The action layer's box (the form layer stands on it): 320 x 320 in the
// middle of a view 480 wide or 480 high, else the whole view.
struct StatBox {
  int32_t x, y, w, h;
};
StatBox StatActionBox(int32_t viewW, int32_t viewH);
// A worn piece's icon in the icon layer (the whole view): the grid's
// origin (itemx, itemy of the layout's "inv") plus the piece's point,
// 5 pixels left, and 80 lower in a view 480 high.
struct StatPoint {
  int32_t x, y;
};
StatPoint WornIconPos(int32_t itemX, int32_t itemY, int32_t pieceX, int32_t pieceY, int32_t viewH);
