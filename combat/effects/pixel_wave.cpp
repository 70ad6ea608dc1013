/*
 * Replaces the target on screen with a copy whose rows are shifted by a phase-driven wave. The
 * constructor makes the copy and hides the target, Update redraws and advances the phase, and
 * Release undoes both.
 */
#include "combat/effects/pixel_wave.h"

#include "combat/effect_params.h"
#include "combat/effects/copy_rules.h"
#include "gfx/sprite.h"

PixelWave::PixelWave(Layer* layer, Sprite* target, int32_t waveMax, int32_t freq, int32_t speed, int32_t repeat)
    : hold_(target), shifts_(WaveHalf(waveMax)), freq_(freq), speed_(speed), repeat_(repeat) {
  // The copy takes the target's alpha, so it has to be made before the target is hidden.
  copy_ = NewCopy(layer, target->w + 2 * shifts_.Half(), target->h, CopyFlags(target->flags, 0), target->alpha, target->x,
                  target->y, target->z);
  hold_.SetAlpha(0);
}

PixelWave::~PixelWave() { Release(); }

void PixelWave::Release() {
  DropSprite(copy_);
  hold_.Restore(hold_.SavedAlpha());
}

int32_t PixelWave::Update() {
  if (hold_.Get() == nullptr || copy_ == nullptr) return 0;
  WaveFrame(TargetFrame(hold_.Get()), copy_, shifts_, freq_, phase_, true);
  bool turned = false;
  phase_ = StepPhase(phase_, speed_, &turned);
  if (turned) --repeat_;
  return repeat_;
}

EffectObject* MakePixelWave(const EffectSetup& s) {
  const EffectParams& p = *s.params;
  return new PixelWave(s.layer, s.target, p.waveMax, p.waveFreq, p.waveSpeed, p.repeat);
}
