/*
 * Stateless integer arithmetic for the walking state; divisions truncate toward zero.
 */
#include "playfield/walking_rules.h"

#include <cstdlib>

namespace {

constexpr FrontStep kFronts[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
constexpr int32_t kTargetStep = 10;

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace

FrontStep FrontOf(int32_t facing) {
  const int32_t d = facing / 10;
  return d >= 0 && d < 4 ? kFronts[d] : kFronts[3];
}

LevelBand EncounterBand(int32_t heroLevel) {
  // Level 4 gives min(3, 2) = 2, level 20 gives min(15, 18) = 15; level 1 would fall below 1 and
  // is raised to it.
  const int32_t lo = Max(1, Min(int32_t(int64_t(heroLevel) * 75 / 100), heroLevel - 2));
  return {lo, Max(2, heroLevel)};
}

Steer SteerFor(int32_t x, int32_t y, int32_t screenW, int32_t screenH) {
  const int32_t px = screenW > 0 ? x * 100 / screenW - 50 : 0;
  const int32_t py = screenH > 0 ? y * 100 / screenH - 50 : 0;
  // One axis wins when the other is under half of it: offsets 30 and 10 steer horizontally, 30 and
  // 15 diagonally.
  if (abs(py) < abs(px) / 2) return {kSteerHorizontal, px > 0 ? 1 : -1};
  if (abs(px) < abs(py) / 2) return {kSteerVertical, py > 0 ? 1 : -1};
  return {kSteerDiagonal, 1};
}

ButtonPlace ActionButtonPlace(int32_t viewW, int32_t viewH) {
  if (viewW == 480) return {40, 292};
  if (viewH == 480) return {9, 452};
  return {9, 292};
}

int32_t StepToward(int32_t from, int32_t target) {
  // A gap under 10 is closed exactly: 100 toward 104 gives 104.
  return from + Max(-kTargetStep, Min(kTargetStep, target - from));
}
