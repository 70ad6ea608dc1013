// Ghost (GHOST): a grey, waving double of the target that rises over it,
// may hide it meanwhile, follows the cue's path offsets and, finishing,
// fades back into it. It keeps two copies on the layer: the grey frame
// (hidden, the target's frame size) and the ghost drawn from it (PIX_WAVE_MAX
// / 2 kept in 0..64 columns wider on each side, added over the target with
// BLT_LIGHTEN). Alphas are 0..32, the ghost's at most 27; angles whole
// degrees. Made by its cue, released and deleted when the cue ends; Release
// restores the target's alpha to 32.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"
#include "combat/effects/frame_copy.h"

class Ghost : public EffectObject {
 public:
  static constexpr int32_t kGhostAlpha = 27;
  static constexpr int32_t kRevealBelow = 15;  // the ghost shows once the target is this faint

  // spritePhase -1 (or a frame the target does not have) follows the
  // target's frame.
  Ghost(Layer* layer, Sprite* target, int32_t waveMax, int32_t freq, int32_t speed, int32_t hideOriginal,
        int32_t spritePhase, int32_t wave, int32_t instant);
  ~Ghost() override;

  // One step; (dx, dy) is the path offset from the target (0, 0: stay).
  // 1 once finishing has faded the target back to 32 and the ghost to 0.
  int32_t Update(int32_t dx, int32_t dy, int32_t finishing);
  int32_t Update(const EffectStep& step) override { return Update(step.dx, step.dy, step.finishing); }
  void Release() override;
  void ForgetTarget() override { hold_.Forget(); }

  // The shown frame of the target, grey, into the source copy.
  void MakeGrey();
  // The source copy into the ghost, rows shifted by the wave at the phase.
  void ApplyWave();

  const Sprite* Source() const { return source_; }
  const Sprite* Copy() const { return copy_; }
  int32_t Phase() const { return phase_; }

 private:
  int32_t ShownFrame() const;
  void Appear();
  bool FadeBack();
  void Follow(int32_t dx, int32_t dy);

  TargetHold hold_;
  Sprite* source_ = nullptr;
  Sprite* copy_ = nullptr;
  WaveShifts shifts_;
  int32_t freq_, speed_;
  int32_t phase_ = 0;
  bool wave_, hideOriginal_, instant_;
  int32_t spritePhase_;
  int32_t shown_;
};

EffectObject* MakeGhost(const EffectSetup& setup);
