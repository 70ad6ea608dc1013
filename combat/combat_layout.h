// The combat screen's layout by screen class: every layout choice of the
// fight tests the game view's size in one order (240 wide, then 480 high,
// then 480 wide, else the square screen), and each class has a row of
// places and its variant of the combat form. Pure data; view pixels.
#pragma once

#include <cstdint>

enum CombatScreenClass : int32_t {
  kCombatNarrow = 0,  // 240 x 320
  kCombatTall = 1,    // 320 x 480
  kCombatWide = 2,    // 480 x 320
  kCombatSquare = 3,  // 320 x 320
};

struct CombatLayout {
  const char* form;           // the combat screen's form file
  int32_t toolX, toolY;       // the carousel's anchor: slot s rests at toolX + 20 s
  int32_t helperX, helperY;   // the advantage helper
};

CombatScreenClass CombatScreenClassOf(int32_t viewWidth, int32_t viewHeight);
const CombatLayout& CombatLayoutOf(CombatScreenClass screen);
