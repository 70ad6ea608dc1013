// AnimTrail (ANIMTRAIL): while its target plays an animation, every frame
// the target leaves is left behind as a fading copy, up to ten of them:
// with Paint 0 a clone of the target showing the frame it left, otherwise a
// silhouette of the frame it comes to in one colour, just behind it. Alphas
// start at StartAlpha and drop by ChgAlpha every step (0..32). The copies
// stay on the layer, owned there, until the object is released.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"

class AnimTrail : public EffectObject {
 public:
  static constexpr int32_t kMostCopies = 10;

  AnimTrail(Layer* layer, Sprite* target, int32_t startAlpha, int32_t chgAlpha, int32_t paint, uint16_t colour);
  ~AnimTrail() override;

  // A copy when the target's frame has changed since the last one seen.
  void AddCopy();
  // Every copy fades by ChgAlpha; whether the newest one is still visible.
  int32_t Fade();
  int32_t Update(const EffectStep& step) override;
  void Release() override;
  void ForgetTarget() override { target_ = nullptr; }

  int32_t Count() const { return count_; }
  const Sprite* CopyAt(int32_t i) const { return copies_[i]; }

 private:
  Sprite* Clone() const;
  Sprite* Silhouette() const;

  Layer* layer_;
  Sprite* target_;
  Sprite* copies_[kMostCopies] = {};
  int32_t count_ = 0;
  int32_t startAlpha_, chgAlpha_, paint_;
  uint16_t colour_;
  int32_t lastFrame_;
};

EffectObject* MakeAnimTrail(const EffectSetup& setup);
