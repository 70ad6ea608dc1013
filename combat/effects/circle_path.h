// CirclePath: the points a CIRCLEPATH cue moves its particle origin along,
// one per step: a circle whose two radii breathe between their bounds and
// whose centre drifts around its home (ox, oy), flattened vertically by
// divy. Owned by its cue; it draws nothing and holds no sprite. Points are
// layer pixels relative to the cue's anchor; angles whole degrees, kept
// within -360..360 and handed to FixSin/FixCos as 16.16; products with the
// sines are 64-bit and divy goes through Divide (0 gives 0).
#pragma once

#include <cstdint>

#include "combat/effect_object.h"

class Layer;

// The CIRCLEPATH keys, by name.
struct CircleValues {
  int32_t count, ox, oy, dx, dy;
  int32_t minRad1, maxRad1, minRad2, maxRad2;
  int32_t degStep, radStep, maxStep, radChgSpeed, divY;
};

CircleValues CircleValuesOf(const EffectParams& p);

class CirclePath : public CircleEffect {
 public:
  CirclePath(Layer* layer, const CircleValues& v);

  // The point of this step, (0, 0) once step reaches Maxstep. Each call
  // below Maxstep moves the drift, the angle and the radii on.
  EffectPoint Next(int32_t step) override;
  int32_t MaxStep() const override { return maxStep_; }
  // Not stepped: the cue asks Next.
  int32_t Update(const EffectStep&) override { return 1; }
  void Release() override {}
  void ForgetTarget() override {}

  int32_t CentreX() const { return driftX_.swing.value; }
  int32_t CentreY() const { return driftY_.swing.value; }
  int32_t Radius1() const { return r1_.value; }
  int32_t Radius2() const { return r2_.value; }
  int32_t Angle() const { return angle_; }
  int32_t Count() const { return count_; }
  Layer* ReferenceLayer() const { return layer_; }

  // A value that moves by |step| toward its direction (+1 or -1) and turns
  // once it has passed lo or hi: a breathing radius, an axis of the drift.
  struct Swing {
    int32_t value;
    int32_t lo, hi;
    int32_t direction;
    void Move(int32_t step);
  };

 private:
  // A drift axis: one pixel every second call while its amplitude is not 0.
  struct Drifter {
    Swing swing;
    int32_t amplitude;
    int32_t timer;
    void Step();
  };
  void Breathe();

  Layer* layer_;  // the reference layer; the points do not depend on it
  int32_t count_;
  int32_t divY_;
  Drifter driftX_, driftY_;
  Swing r1_, r2_;
  int32_t degStep_, radStep_;
  int32_t angle_ = 0;
  int32_t maxStep_;
  int32_t radiusTimer_;
  int32_t radChgSpeed_;
};

// The factory of the circling kind.
CircleEffect* MakeCirclePath(const EffectSetup& setup);
