// The walking state's arithmetic as pure functions: the cell in front of
// a facing, the hero's level band of random encounters, the way a held pen
// steers, the action button's place and the step of the hero toward a
// pen target. Pixels are level pixels unless said otherwise.
#pragma once

#include <cstdint>

// The unit step of facing / 10: 0 left, 1 up, 2 right, 3 down (a facing
// outside 0..39 counts as down).
struct FrontStep {
  int32_t dx, dy;
};
FrontStep FrontOf(int32_t facing);

// Encounter monster levels that suit a hero of level L: lo = max(1,
// min(L x 75 / 100, L - 2)), hi = max(2, L).
struct LevelBand {
  int32_t lo, hi;
};
LevelBand EncounterBand(int32_t heroLevel);

// How a held pen at (x, y) of a w x h screen steers: by the percent offset
// from the centre, horizontally, vertically or toward the point.
enum SteerKind : int32_t {
  kSteerHorizontal = 0,
  kSteerVertical = 1,
  kSteerDiagonal = 2,
};
struct Steer {
  SteerKind kind;
  int32_t sign;  // of the axis steered (horizontal, vertical); 1 or -1
};
Steer SteerFor(int32_t x, int32_t y, int32_t screenW, int32_t screenH);

// The action button's top-left in a view of that size.
struct ButtonPlace {
  int32_t x, y;
};
ButtonPlace ActionButtonPlace(int32_t viewW, int32_t viewH);

// One axis of a pen target: the hero's coordinate moved up to 10 px
// toward target.
int32_t StepToward(int32_t from, int32_t target);
