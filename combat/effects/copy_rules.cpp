/*
 * Integer rules without state of their own: phase and timer belong to the caller, and sums are
 * widened to 64 bits before they are limited.
 */
#include "combat/effects/copy_rules.h"

#include "combat/divide.h"

namespace {
constexpr int32_t kMaxWaveHalf = 64;
constexpr int32_t kFullTurn = 360;

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

int32_t WaveHalf(int32_t waveMax) { return int32_t(Clamp(waveMax / 2, 0, kMaxWaveHalf)); }

int32_t StepPhase(int32_t phase, int32_t speed, bool* turned) {
  const int64_t next = int64_t(phase) + speed;
  *turned = next > kFullTurn;
  // 350 + 20 gives 10 and a turn; landing exactly on 360 stays 360 and counts none.
  if (next > kFullTurn || next < -kFullTurn) return int32_t(next % kFullTurn);
  return int32_t(next);
}

bool TimerDue(int32_t* timer, int32_t period) {
  if (*timer > 0) --*timer;
  // With period 3, the updates after an action leave 2, 1 and 0, and the third acts.
  if (*timer > 0) return false;
  *timer = period;
  return true;
}

int32_t ZoomLimit(int32_t zoomMax) { return int32_t(Clamp(zoomMax, kMinCopyZoom, kMaxCopyZoom)); }

int32_t ZoomStepped(int32_t zoom, int32_t step) {
  return int32_t(Clamp(int64_t(zoom) + step, 0, kMaxCopyZoom));
}

int32_t ZoomedShift(int32_t zoom, int32_t w) {
  // Zoom 2048 and width 40: the copy is 80 wide, 40 more than the target, and a quarter of that
  // shifts it by 10.
  return Saturate32(((int64_t(zoom) * w >> 10) - w) >> 2);
}
