// ResizeSprite (RESIZESPRITE): the target widened column by column, then
// narrowed back. A copy twice the target's width stands in for the hidden
// target; each step rebuilds it from the target's frame, repeating (growing)
// or dropping (back) every steps-th column, steps counting down from 10 to
// 2. The copy keeps the target's left edge, moved by half the columns
// gained or lost, so a centred target stays centred. Made by its cue,
// released and deleted when the cue ends; Release restores the target's
// alpha to 32.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"
#include "combat/effects/frame_copy.h"

class ResizeSprite : public EffectObject {
 public:
  static constexpr int32_t kSteps = 10;

  // The copy is factorX times the target's width and factorY times its
  // height (the cue gives 2 and 1).
  ResizeSprite(Layer* layer, Sprite* target, int32_t factorX, int32_t factorY);
  ~ResizeSprite() override;

  // direction 0 grows, 1 goes back; a new direction starts again at 10
  // steps. 0 once the steps are used up, else 1.
  int32_t Update(int32_t direction);
  int32_t Update(const EffectStep& step) override { return Update(step.finishing != 0 ? 1 : 0); }
  void Release() override;
  void ForgetTarget() override { hold_.Forget(); }

  int32_t Steps() const { return steps_; }
  const Sprite* Copy() const { return copy_; }

 private:
  // Row src of width w into dst of n columns; the columns written.
  int32_t StretchRow(const FrameRow& src, int32_t w, uint16_t* dst, int32_t n) const;
  void Place(int32_t w, int32_t written);

  TargetHold hold_;
  Sprite* copy_ = nullptr;
  int32_t steps_ = kSteps;
  int32_t direction_ = 0;
};

EffectObject* MakeResizeSprite(const EffectSetup& setup);
