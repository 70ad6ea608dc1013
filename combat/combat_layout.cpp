#include "combat/combat_layout.h"

namespace {

constexpr CombatLayout kLayouts[] = {
    {"combat\\combat.def", 113, 281, 110, 2},
    {"combat\\combat_q.def", 153, 361, 150, 82},
    {"combat\\combat_480.def", 233, 281, 230, 2},
    {"combat\\combat.def", 153, 281, 150, 2},
};

}  // namespace

CombatScreenClass CombatScreenClassOf(int32_t viewWidth, int32_t viewHeight) {
  if (viewWidth == 240) return kCombatNarrow;
  if (viewHeight == 480) return kCombatTall;
  if (viewWidth == 480) return kCombatWide;
  return kCombatSquare;
}

const CombatLayout& CombatLayoutOf(CombatScreenClass screen) {
  const int32_t i = screen >= kCombatNarrow && screen <= kCombatSquare ? screen : kCombatSquare;
  return kLayouts[i];
}
