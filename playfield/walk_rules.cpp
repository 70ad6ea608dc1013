#include "playfield/walk_rules.h"

namespace {

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// The strip direction (0 down, 1 down-left, 2 left, ... 7 down-right) of
// every second facing.
constexpr uint8_t kStripDirection[kFacings / 2] = {2, 2, 3, 3, 4, 4, 4, 5, 5, 6,
                                                   6, 6, 7, 7, 0, 0, 0, 1, 1, 2};
// The frame within a direction's three: the middle one, the first, the
// middle again, the last.
constexpr uint8_t kPhaseFrame[kWalkPhases] = {1, 0, 1, 2};

struct WalkFrameTable {
  constexpr WalkFrameTable() : frame() {
    for (int p = 0; p < kWalkPhases; ++p) {
      for (int i = 0; i < kFacings / 2; ++i) frame[p][i] = 3u * kStripDirection[i] + kPhaseFrame[p];
    }
  }
  uint32_t frame[kWalkPhases][kFacings / 2];
};
constexpr WalkFrameTable kWalkFrames;

int32_t DiagonalFacing(int64_t dx, int64_t dy) {
  if (dy > 0) return dx < 0 ? 35 : 25;
  return dx < 0 ? 5 : 15;
}

}  // namespace

// Later rules override earlier ones, so the diagonal band wins over the
// horizontal rule where both hold, and the vertical rule over both.
int32_t DirectionOf(int32_t dx, int32_t dy) {
  const int64_t ax = Abs64(dx), ay = Abs64(dy);
  int32_t facing = -1;
  if (dx != 0 && 2 * ay < ax) facing = dx < 0 ? kFacingLeft : kFacingRight;
  if (dx != 0 && dy != 0 && ax / 2 <= ay && ay <= 2 * ax) facing = DiagonalFacing(dx, dy);
  if (dy < 0 && 2 * ax < ay) facing = kFacingUp;
  if (dy > 0 && ay > 2 * ax) facing = kFacingDown;
  return facing;
}

int32_t NormalFacing(int32_t facing) {
  const int32_t f = facing % kFacings;
  return f < 0 ? f + kFacings : f;
}

int32_t TurnStep(int32_t facing, int32_t wanted) {
  const int32_t up = (wanted - facing + kFacings) % kFacings;
  const int32_t down = (facing - wanted + kFacings) % kFacings;
  return down < up || (down == up && wanted != 0) ? -1 : 1;
}

int32_t WalkPhase(int32_t walked) { return int32_t((uint32_t(walked) / kWalkPhaseLength) % kWalkPhases); }

int32_t WalkFrame(int32_t phase, int32_t facing, int32_t fullStrip) {
  const uint32_t entry = kWalkFrames.frame[uint32_t(phase) % kWalkPhases][NormalFacing(facing) / 2];
  return int32_t(fullStrip != 0 ? entry : entry / 3);
}

int32_t MoveLength(int32_t ddx, int32_t ddy) {
  // Bit by bit: the largest root with root * root <= n.
  const uint64_t n = 100 * (uint64_t(Abs64(ddx)) * uint64_t(Abs64(ddx)) + uint64_t(Abs64(ddy)) * uint64_t(Abs64(ddy)));
  uint64_t root = 0;
  for (uint64_t bit = uint64_t(1) << 31; bit != 0; bit >>= 1) {
    if ((root | bit) * (root | bit) <= n) root |= bit;
  }
  return int32_t(root);
}
