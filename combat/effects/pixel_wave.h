// PixelWave (PIXELWAVE): the target's rows swinging sideways on a sine
// wave. A copy PIX_WAVE_MAX / 2 (kept within 0..64) columns wider on each
// side stands in for the hidden target; every update rebuilds it from the
// target's frame at the phase and moves the phase on by PIX_WAVE_SPEED
// degrees per update (PIX_WAVE_FREQ degrees per row). Each time the phase
// passes 360 one repeat is used up: REPEAT n ends the cue at the n-th turn,
// a negative REPEAT only with its cue. Release deletes the copy and gives
// the target back its alpha from before.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"
#include "combat/effects/frame_copy.h"

class PixelWave : public EffectObject {
 public:
  PixelWave(Layer* layer, Sprite* target, int32_t waveMax, int32_t freq, int32_t speed, int32_t repeat);
  ~PixelWave() override;

  // One step; the repeats left (0 ends the cue).
  int32_t Update();
  int32_t Update(const EffectStep&) override { return Update(); }
  void Release() override;
  void ForgetTarget() override { hold_.Forget(); }

  const Sprite* Copy() const { return copy_; }
  int32_t Phase() const { return phase_; }

 private:
  TargetHold hold_;
  Sprite* copy_ = nullptr;
  WaveShifts shifts_;
  int32_t freq_, speed_;
  int32_t phase_ = 0;
  int32_t repeat_;
};

EffectObject* MakePixelWave(const EffectSetup& setup);
