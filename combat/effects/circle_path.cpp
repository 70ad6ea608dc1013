/*
 * Computes points on an ellipse whose centre, angle and radii are state carried from call to call.
 * Next drifts the centre first, takes the point with the current angle and radii, and only then
 * advances those two for the following call. The step argument is just compared with the limit, so
 * the path depends on how often Next was called, not on the number passed.
 */
#include "combat/effects/circle_path.h"

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "engine/fixed_math.h"

namespace {

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// A swing around home by amplitude either way, starting at home.
CirclePath::Swing Around(int32_t home, int32_t amplitude) {
  // The sign of the amplitude does not matter here: home 100 with amplitude -20 swings between 80
  // and 120.
  const int64_t reach = Abs64(amplitude);
  return CirclePath::Swing{home, Saturate32(home - reach), Saturate32(home + reach), 1};
}

// (r x sin) >> 16 of a whole-degree angle.
int64_t Scaled(int32_t r, Fixed16 sine) { return (int64_t(r) * sine) >> 16; }

}  // namespace

CircleValues CircleValuesOf(const EffectParams& p) {
  return CircleValues{p.count,   p.ox,      p.oy,      p.dx,          p.dy,      p.minRad1, p.maxRad1,
                      p.minRad2, p.maxRad2, p.degStep, p.radStep, p.maxStep, p.radChgSpeed, p.divY};
}

// The turn comes after the bound is passed, so the value overshoots by up to one step: with bounds
// 10..20 and step 3 it runs 10, 13, 16, 19, 22, then back down to 7.
void CirclePath::Swing::Move(int32_t step) {
  value = Saturate32(value + direction * Abs64(step));
  if (value > hi) direction = -1;
  else if (value < lo) direction = 1;
}

void CirclePath::Drifter::Step() {
  if (amplitude == 0 || ++timer < 2) return;
  timer = 0;
  swing.Move(1);
}

// The radii start at opposite ends: the first at its minimum and growing, the second at its
// maximum and shrinking.
CirclePath::CirclePath(Layer* layer, const CircleValues& v)
    : layer_(layer),
      count_(v.count),
      divY_(v.divY),
      driftX_{Around(v.ox, v.dx), v.dx, 0},
      driftY_{Around(v.oy, v.dy), v.dy, 0},
      r1_{v.minRad1, v.minRad1, v.maxRad1, 1},
      r2_{v.maxRad2, v.minRad2, v.maxRad2, -1},
      degStep_(v.degStep),
      radStep_(v.radStep),
      maxStep_(v.maxStep),
      radiusTimer_(v.radChgSpeed),
      radChgSpeed_(v.radChgSpeed) {}

EffectPoint CirclePath::Next(int32_t step) {
  if (step >= maxStep_) return EffectPoint{0, 0};
  driftY_.Step();
  driftX_.Step();
  const Fixed16 angle = angle_ * kFixOne;
  const int32_t y = Saturate32(CentreY() - Divide(Saturate32(Scaled(r1_.value, FixSin(angle))), divY_));
  const int32_t x = Saturate32(CentreX() - Scaled(r2_.value, FixCos(angle)));
  const int64_t next = int64_t(angle_) + degStep_;
  // Only values beyond a full turn wrap: 350 + 20 becomes 10, while exactly 360 stays.
  angle_ = int32_t(next > 360 || next < -360 ? next % 360 : next);
  Breathe();
  return EffectPoint{x, y};
}

// The radius timer: the radii move every radchgspeed-th call (every call
// for 1 or less).
void CirclePath::Breathe() {
  // With radchgspeed 3 the timer goes 3, 2, 1 and the radii move on the third call.
  if (radiusTimer_ > 1) {
    --radiusTimer_;
    return;
  }
  radiusTimer_ = radChgSpeed_;
  r1_.Move(radStep_);
  r2_.Move(radStep_);
}

CircleEffect* MakeCirclePath(const EffectSetup& setup) {
  return new CirclePath(setup.layer, CircleValuesOf(*setup.params));
}
