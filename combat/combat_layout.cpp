/*
 * Turns the size of the game view into the places of the combat screen. The size is first reduced
 * to a screen class, and the class then picks a row of one constant table, with the square row as
 * the fallback. The bar, reward and monster helpers work from the view's width alone and keep no
 * state, so the calls may come in any order.
 */
#include "combat/combat_layout.h"

#include <cstring>

namespace {

constexpr char kCover[] = "menus\\inv\\cover.spr";
constexpr char kCover480[] = "menus\\inv\\cover_480.spr";

// The class value is the row index, so the rows must stay in the order of the enum: a 480 x 320
// view gives kCombatWide, 2, the third row.
constexpr CombatLayout kLayouts[] = {
    {"combat\\combat.def", 113, 281, 110, 2, nullptr, {{0, 0}, {0, 0}}, {0, 0},
     {0, 0}, {155, 4}, {226, 4}, {13, 4}, {13, 4}, {40, 120}, {180, 120},
     200, 0, 240, {0, 255}, 240, 65, {0, 30}, 270},
    {"combat\\combat_q.def", 153, 361, 150, 82, kCover, {{0, 0}, {0, 400}}, {0, 80},
     {0, 80}, {187, 84}, {296, 84}, {22, 84}, {22, 84}, {120, 200}, {220, 200},
     280, 40, 280, {0, 335}, 320, 65, {0, 110}, 350},
    {"combat\\combat_480.def", 233, 281, 230, 2, kCover480, {{0, 0}, {400, 0}}, {80, 0},
     {80, 0}, {267, 4}, {376, 4}, {102, 4}, {102, 4}, {200, 120}, {320, 120},
     200, 120, 360, {80, 255}, 320, 65, {80, 30}, 270},
    {"combat\\combat.def", 153, 281, 150, 2, nullptr, {{0, 0}, {0, 0}}, {0, 0},
     {0, 0}, {187, 4}, {296, 4}, {22, 4}, {22, 4}, {120, 120}, {220, 120},
     200, 40, 280, {0, 255}, 320, 65, {0, 30}, 270},
};

constexpr int32_t kShiftedWidth = 320;
constexpr int32_t kWideMonsterShift = -40;

}  // namespace

CombatScreenClass CombatScreenClassOf(int32_t viewWidth, int32_t viewHeight) {
  // The first match wins: a view of 480 x 480 is tall, not wide.
  if (viewWidth == 240) return kCombatNarrow;
  if (viewHeight == 480) return kCombatTall;
  if (viewWidth == 480) return kCombatWide;
  return kCombatSquare;
}

const CombatLayout& CombatLayoutOf(CombatScreenClass screen) {
  const int32_t i = screen >= kCombatNarrow && screen <= kCombatSquare ? screen : kCombatSquare;
  return kLayouts[i];
}

const CombatLayout& CombatLayoutFor(int32_t viewWidth, int32_t viewHeight) {
  return CombatLayoutOf(CombatScreenClassOf(viewWidth, viewHeight));
}

CombatBarBases CombatBarBasesFor(int32_t viewWidth) {
  if (viewWidth == 240) return {13, 227};
  if (viewWidth == 480) return {102, 376};
  return {22, 296};
}

int32_t CombatBarX(int32_t base, int32_t w, int32_t health, int32_t scale) {
  const int64_t empty = int64_t(base) - w;
  if (scale <= 0) return int32_t(empty);
  // With base 22, w 100 and health 30 of 40 the empty place is -78 and the bar stands at -78 + 75
  // = -3. Negative health is held at -78 by the next line; health above scale has no such limit.
  const int64_t x = empty + int64_t(w) * health / scale;
  return int32_t(x > empty ? x : empty);
}

int32_t CombatRewardX(int32_t viewWidth, bool gold) {
  // A 320-wide view gives 168, so gold stands at 153 and an item at 152; a 240-wide view gives
  // 120, so 105 and 104.
  const int32_t centre = viewWidth / 2 + (viewWidth == kShiftedWidth ? 8 : 0);
  return centre - (gold ? 15 : 16);
}

int32_t CombatMonsterOffset(int32_t viewWidth, const char* monsterName) {
  if (viewWidth != kShiftedWidth || monsterName == nullptr) return 0;
  // The match is exact and case-sensitive, hence the two spellings.
  const bool wide = strcmp(monsterName, "leviathan") == 0 || strcmp(monsterName, "Leviathan") == 0;
  return wide ? kWideMonsterShift : 0;
}
