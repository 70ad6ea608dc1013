// SpecialEffect (SPECIALEFFECT): a glowing outline of the target, drawn
// just behind it in one colour, that zooms by ZoomStep every Speed updates
// until it leaves 1024..ZoomMax and fades by AlphaStep every AlphaSpeed of
// those steps until it reaches 0 or 32. It never ends by itself: its cue
// lets it go when finishing. Zooms 1024 = 100 % (ZoomMax kept within
// 1024..32768), alphas 0..32. Release deletes the outline and gives the
// target back its flags.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"
#include "combat/effects/frame_copy.h"

class SpecialEffect : public EffectObject {
 public:
  SpecialEffect(Layer* layer, Sprite* target, int32_t zoomStep, int32_t zoomMax, int32_t alphaStep,
                uint16_t colour, int32_t speed, int32_t alphaSpeed);
  ~SpecialEffect() override;

  void Update();
  int32_t Update(const EffectStep&) override {
    Update();
    return 1;
  }
  void Release() override;
  void ForgetTarget() override { hold_.Forget(); }

  // The outline of the target's current frame into the copy.
  void BuildOutline();

  const Sprite* Copy() const { return copy_; }

 private:
  void Step();
  void Place();

  TargetHold hold_;
  Sprite* copy_ = nullptr;
  int32_t zoomStep_, zoomMax_, alphaStep_, speed_, alphaSpeed_;
  uint16_t colour_;
  int32_t frame_;
  int32_t timer_ = 0, alphaTimer_ = 0;
};

EffectObject* MakeSpecialEffect(const EffectSetup& setup);
