// ColorChanger (COLORCHANGER): a recoloured copy of the target (grey, red
// or green) laid over it 100 deep, faded in while its cue runs and out
// again when it finishes. Mode 1 fades over Steps steps; Mode 0 shows the
// copy for as many steps as the target is high; a step comes every
// Speed + 1 updates. A Mode other than 0 and 1 takes no step (the copy
// stays unseen) and ends at the first finishing update; a Color outside
// 0..3 is grey. Alphas 0..32. Release deletes the copy and gives the target
// back its alpha from before.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"
#include "combat/effects/frame_copy.h"

class ColorChanger : public EffectObject {
 public:
  static constexpr int32_t kDepthAbove = 100;

  ColorChanger(Layer* layer, Sprite* target, int32_t speed, int32_t mode, int32_t steps, int32_t color);
  ~ColorChanger() override;

  // The target's frame into the copy: as it is (keep != 0) or recoloured.
  void Recolour(int32_t keep);
  // 0 when the fade is over (or, for another Mode, once finishing), else 1.
  int32_t Update(int32_t finishing);
  int32_t Update(const EffectStep& step) override { return Update(step.finishing); }
  void Release() override;
  void ForgetTarget() override { hold_.Forget(); }

  const Sprite* Copy() const { return copy_; }

 private:
  bool Stepping() const;
  void Step();
  bool Over() const;

  TargetHold hold_;
  Sprite* copy_ = nullptr;
  int32_t steps_, speed_, mode_, color_;
  int32_t timer_ = 0;
  int32_t finishing_ = 0;
  int32_t frame_;
  int32_t k_ = 0;
  int32_t countdown_;
};

EffectObject* MakeColorChanger(const EffectSetup& setup);
