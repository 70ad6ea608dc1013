// PixelAura (PIXELAURA): a copy of the target in one flat colour (or as it
// is, without COLORIZE) just behind it, like a halo. Without SHRINK it
// starts at the target's size and opaque, grows by ZOOM_CHG up to ZOOM_MAX
// and fades by ALPHA_CHG every ALPHASPEED updates, ending its cue at alpha
// 0; with SHRINK it starts at ZOOM_MAX and unseen, closes in on the
// target's size and becomes opaque. Zooms 1024 = 100 %: ZOOM_MAX is kept
// within 1024..32768 and a negative ZOOM_CHG is 0. Alphas 0..32. Release
// deletes the copy; the target is not changed.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"

class PixelAura : public EffectObject {
 public:
  PixelAura(Layer* layer, Sprite* target, int32_t alphaChg, int32_t zoomMax, int32_t zoomChg, uint16_t colour,
            int32_t shrink, int32_t colorize, int32_t alphaSpeed);
  ~PixelAura() override;

  // The target's frame into the copy, in the colour or as it is.
  void Colourise();
  // One step; the copy's alpha (0 ends the cue).
  int32_t Update();
  int32_t Update(const EffectStep&) override { return Update(); }
  void Release() override;
  void ForgetTarget() override { target_ = nullptr; }

  const Sprite* Copy() const { return copy_; }

 private:
  Sprite* target_;
  Sprite* copy_ = nullptr;
  int32_t alphaChg_, zoomMax_, zoomChg_;
  uint16_t colour_;
  bool shrink_, colorize_;
  int32_t alphaSpeed_;
  int32_t alphaTimer_ = 0;
  int32_t frame_;
};

EffectObject* MakePixelAura(const EffectSetup& setup);
