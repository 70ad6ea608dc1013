/*
 * Computes where particles start, how fast they fly and how each update changes them, keeping no
 * state of its own. A spray takes its velocity from SprayVelocity, may be trimmed by HoldInCircle,
 * and is then slowed by Damp and turned back by Bounce; a gathering sprite starts at GatherStart
 * and closes in by SeekStep. Results depend on the order in which draws are taken.
 */
#include "combat/effects/particle_rules.h"

#include "combat/divide.h"

namespace {

// Beyond this a radius exceeds every 8.8 velocity: int32 / 256 squared,
// twice, stays below 2^47.
constexpr int64_t kRadiusCap = int64_t(1) << 24;

int64_t Modulo64(int64_t a, int64_t b) { return b == 0 ? 0 : a % b; }

// origin + draw mod dist - dist: either side of the origin.
int32_t Around(int32_t origin, int32_t dist, int draw) {
  // With dist 10 a draw of 37 gives 37 mod 20 - 10 = 7 past the origin; dist 0 gives the origin
  // itself.
  return Saturate32(int64_t(origin) + Modulo64(draw, 2 * int64_t(dist)) - dist);
}

int32_t Toward(int32_t origin, int32_t dist, int draw, int sign) {
  return Saturate32(int64_t(origin) + sign * Modulo64(draw, dist));
}

int32_t Limit(int64_t v, int64_t speed) {
  if (v > speed) v = speed;
  else if (v < -speed) v = -speed;
  return Saturate32(v);
}

bool OutsideCircle(int32_t vx, int32_t vy, int64_t radius) {
  const int64_t a = vx / 256, b = vy / 256;
  if (radius < 0) radius = -radius;
  if (radius > kRadiusCap) radius = kRadiusCap;
  return a * a + b * b > radius * radius;
}

int32_t TakeAThird(int32_t v) { return Saturate32(v - int64_t(v) * 16 / 48); }

}  // namespace

EffectPoint GatherStart(int32_t dir, EffectPoint o, int32_t distX, int32_t distY, RandomDraw draw) {
  // Both draws are taken before the switch, so each direction uses up two and the later random
  // sequence does not depend on dir.
  const int dx = draw();
  const int dy = draw();
  switch (dir) {
    case 0: return EffectPoint{Toward(o.x, distX, dx, -1), Around(o.y, distY, dy)};
    case 1: return EffectPoint{Around(o.x, distX, dx), Toward(o.y, distY, dy, -1)};
    case 2: return EffectPoint{Toward(o.x, distX, dx, 1), Around(o.y, distY, dy)};
    case 3: return EffectPoint{Around(o.x, distX, dx), Toward(o.y, distY, dy, 1)};
    default: return EffectPoint{Around(o.x, distX, dx), Around(o.y, distY, dy)};
  }
}

int32_t SprayVelocity(int32_t s, int32_t p1, int32_t p2, int32_t p3, int32_t draw) {
  // For S 1000, P1 10, P2 20, P3 256 and draw 130 this is (30 - 50) x 256 = -5120; the spread runs
  // from -50 to 49.
  const int64_t spread = Modulo(draw, Divide(s, p1)) - int64_t(Divide(s, p2));
  return Saturate32(spread * p3);
}

int32_t HoldInCircle(int32_t* vx, int32_t* vy, int32_t s, int32_t p1, int32_t p2, int32_t p3, RandomDraw draw) {
  const int64_t radius = (int64_t(Divide(s, p1)) - Divide(s, p2)) * p3 / 256;
  int32_t rounds = 0;
  // With those values the radius is 50. A velocity of (-12800, -12800) counts as (-50, -50),
  // outside; a third off each axis leaves (-33, -33), inside. The round limit is needed because
  // draws may keep picking the same axis.
  while (rounds < kMaxCircleRounds && OutsideCircle(*vx, *vy, radius)) {
    if (draw() & 1) *vx = TakeAThird(*vx);
    else *vy = TakeAThird(*vy);
    ++rounds;
  }
  return rounds;
}

// Dividing first drops the part below 256, so a slow particle comes to a full stop: v 1000 with g
// 0 gives 729, and anything under 256 gives 0.
int32_t Damp(int32_t v, int32_t g) { return Saturate32((int64_t(v) + g) / 256 * 243); }

// For bottom 200 both the stored position and the returned pixel are 199, so a caller testing for
// >= bottom does not see the same hit again.
int32_t Bounce(int32_t bottom, int32_t* pos, int32_t* v) {
  *pos = Saturate32((int64_t(bottom) << 16) - 0x10000);
  *v = Saturate32(-int64_t(*v) * 16 / 32);
  return Saturate32(int64_t(bottom) - 1);
}

EffectPoint SeekStep(EffectPoint at, EffectPoint target, int32_t speed) {
  int64_t dx = (int64_t(target.x) + 4 * int64_t(at.x)) / 5 - at.x;
  int64_t dy = (int64_t(target.y) + 4 * int64_t(at.y)) / 5 - at.y;
  // At 98 with target 100, (100 + 392) / 5 - 98 is 0, so the fifth alone would never arrive. The
  // final jump ignores speed but is under 5 pixels on each axis, and it waits until both axes
  // round to 0.
  if (dx != 0 || dy != 0) return EffectPoint{Limit(dx, speed), Limit(dy, speed)};
  return EffectPoint{Saturate32(int64_t(target.x) - at.x), Saturate32(int64_t(target.y) - at.y)};
}

int32_t FadeOutStep(int32_t chgAlpha) {
  const int64_t step = chgAlpha < 0 ? -int64_t(chgAlpha) : chgAlpha;
  return -int32_t(step > 32 ? 32 : step);
}
