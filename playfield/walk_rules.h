// The walking rules of figures on the map as pure functions: which of the
// forty facings a move points to, which frame of a walking strip a facing
// and walking phase show, how far a turn goes in one step, and how long a
// one-pass move is. Facings are steps of nine degrees clockwise on screen
// (0 left, 10 up, 20 right, 30 down); distances are level pixels, walked
// lengths tenths of a pixel.
#pragma once

#include <cstdint>

constexpr int32_t kFacings = 40;
constexpr int32_t kFacingLeft = 0;
constexpr int32_t kFacingUp = 10;
constexpr int32_t kFacingRight = 20;
constexpr int32_t kFacingDown = 30;

// Tenths of a pixel walked per phase of the walking animation; four phases
// make one cycle.
constexpr int32_t kWalkPhaseLength = 80;
constexpr int32_t kWalkPhases = 4;

// The facing of a move by (dx, dy), or -1 for no move (0, 0).
int32_t DirectionOf(int32_t dx, int32_t dy);

// Any facing brought into 0..39.
int32_t NormalFacing(int32_t facing);

// The step (-1 or +1) that turns `facing` toward `wanted`, the shorter way;
// a half turn goes down (-1) unless wanted is 0. Both 0..39, not equal.
int32_t TurnStep(int32_t facing, int32_t wanted);

// The walking phase (0..3) after `walked` tenths of a pixel; a standing
// figure (0) shows phase 0.
int32_t WalkPhase(int32_t walked);

// The frame of a walking strip: a full strip has three frames for each of
// its eight directions (down, down-left, left, up-left, up, up-right,
// right, down-right), a reduced one a single frame each.
int32_t WalkFrame(int32_t phase, int32_t facing, int32_t fullStrip);

// Tenths of a pixel of a move by (ddx, ddy), truncated: 10 for a straight
// pixel, 14 for a diagonal one.
int32_t MoveLength(int32_t ddx, int32_t ddy);

// |ax - bx| + |ay - by|, in 64 bits so that no distance wraps. Inline:
// the collision test runs it for every body of the level.
inline int32_t Manhattan(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  const int64_t dx = int64_t(ax) - bx, dy = int64_t(ay) - by;
  const int64_t d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
  return d > INT32_MAX ? INT32_MAX : int32_t(d);
}
