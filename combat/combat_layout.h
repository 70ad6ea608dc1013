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

struct CombatPoint {
  int32_t x, y;
};

struct CombatLayout {
  const char* form;           // the combat screen's form file
  int32_t toolX, toolY;       // the carousel's anchor: slot s rests at toolX + 20 s
  int32_t helperX, helperY;   // the advantage helper
  const char* cover;          // the two covers beside a screen of another shape, or null
  CombatPoint covers[2];
  CombatPoint backdrop;       // the background's top-left
  CombatPoint barFrame, heroBarBack, heroBar, monsterBar, monsterBarBack;
  CombatPoint monsterText, heroText;  // where flying texts start
  int32_t fighterY;           // both fighters stand on this row
  int32_t monsterX, heroX;    // before the record's distance and the monster offset
  CombatPoint dimPanel;       // the panel that darkens while the player cannot choose
  int32_t dimPanelW, dimPanelH;
  CombatPoint levelUp;        // the level-up picture
  int32_t rewardY;            // the reward icon's row
};

CombatScreenClass CombatScreenClassOf(int32_t viewWidth, int32_t viewHeight);
const CombatLayout& CombatLayoutOf(CombatScreenClass screen);
// The row of the view's class.
const CombatLayout& CombatLayoutFor(int32_t viewWidth, int32_t viewHeight);

// The health bars' bases by the view's width alone: a bar at base - w is
// empty (hidden under the frame), at base full.
struct CombatBarBases {
  int32_t monster, hero;
};
CombatBarBases CombatBarBasesFor(int32_t viewWidth);
// The bar's x for health of scale, w pixels wide: base - w + w x health /
// scale (in 64 bits), never left of base - w; a scale of 0 or less shows
// the bar empty.
int32_t CombatBarX(int32_t base, int32_t w, int32_t health, int32_t scale);

// The reward icon's x: the view's centre (8 pixels right on a 320-wide
// view) less 15 for the gold tile or 16 for an item's icon.
int32_t CombatRewardX(int32_t viewWidth, bool gold);
// The wide monster is drawn 40 pixels left on a 320-wide view; 0 for any
// other monster or view.
int32_t CombatMonsterOffset(int32_t viewWidth, const char* monsterName);
