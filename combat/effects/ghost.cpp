/*
 * Keeps a grey picture of the target's shown frame in one hidden copy and draws the visible ghost
 * from it. Each Update first steps the two alphas, then moves the ghost, remakes the grey picture
 * if the shown frame changed, and redraws the wave before advancing its phase. Because the wave
 * reads the grey copy, greying is done once per frame change and not on every update.
 */
#include "combat/effects/ghost.h"

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "combat/effects/copy_rules.h"
#include "combat/effects/pixel_maps.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

using namespace SpriteFlags;

Ghost::Ghost(Layer* layer, Sprite* target, int32_t waveMax, int32_t freq, int32_t speed, int32_t hideOriginal,
             int32_t spritePhase, int32_t wave, int32_t instant)
    : hold_(target),
      shifts_(WaveHalf(waveMax)),
      freq_(freq),
      speed_(speed),
      wave_(wave != 0),
      hideOriginal_(hideOriginal != 0),
      instant_(instant != 0),
      spritePhase_(spritePhase) {
  // hold_ has already noted whether the target had this flag, so Restore can still tell whether to
  // clear it.
  target->SetFlags(ALPHA_LAYER);
  shown_ = ShownFrame();
  source_ = NewCopy(layer, target->w, target->h, CopyFlags(target->flags, INVISIBLE), 0, target->x, target->y,
                    target->z);
  // source_ must be filled before ApplyWave reads it into copy_.
  MakeGrey();
  copy_ = NewCopy(layer, target->w + 2 * shifts_.Half(), target->h,
                  CopyFlags(target->flags, ALPHA_LAYER | RZ_ZOOMED | BLT_LIGHTEN), 0, target->x, target->y,
                  target->z);
  ApplyWave();
}

Ghost::~Ghost() { Release(); }

void Ghost::Release() {
  DropSprite(copy_);
  DropSprite(source_);
  // Restore also drops the target, so the destructor's second Release leaves it alone.
  hold_.Restore(kOpaqueAlpha);
}

int32_t Ghost::ShownFrame() const {
  const Sprite* t = hold_.Get();
  // Once the target is forgotten, the last frame shown stands in for it.
  if (t == nullptr) return shown_;
  return spritePhase_ >= 0 && spritePhase_ < t->FrameCount() ? spritePhase_ : t->frame;
}

void Ghost::MakeGrey() { MapPixels(TargetFrame(hold_.Get(), ShownFrame()), source_, GhostGreyRow); }

void Ghost::ApplyWave() { WaveFrame(TargetFrame(source_), copy_, shifts_, freq_, phase_, wave_); }

void Ghost::Appear() {
  const Sprite* t = hold_.Get();
  if (instant_) {
    copy_->SetAlpha(kGhostAlpha);
    if (hideOriginal_) hold_.SetAlpha(0);
    return;
  }
  if (hideOriginal_ && t->alpha > 0) hold_.AddAlpha(-1);
  // A target starting at 32 falls to 14 on the 18th update, and the ghost takes its first step in
  // that same update, reaching 27 on the 44th. If the target isn't hidden, the ghost starts at
  // once.
  if ((t->alpha < kRevealBelow || !hideOriginal_) && copy_->alpha < kGhostAlpha) copy_->AddAlpha(1);
}

bool Ghost::FadeBack() {
  const Sprite* t = hold_.Get();
  if (instant_) {
    hold_.SetAlpha(kOpaqueAlpha);
    copy_->SetAlpha(0);
  } else {
    if (t->alpha < kOpaqueAlpha) hold_.AddAlpha(1);
    if (copy_->alpha > 0) copy_->AddAlpha(-1);
  }
  // Both fades must be over: from a target at 0 and a ghost at 27, that is the 32nd finishing
  // update.
  return t->alpha >= kOpaqueAlpha && copy_->alpha <= 0;
}

void Ghost::Follow(int32_t dx, int32_t dy) {
  const Sprite* t = hold_.Get();
  copy_->SetPos(Saturate32(int64_t(t->x) + dx), Saturate32(int64_t(t->y) + dy), kKeepCoord);
}

int32_t Ghost::Update(int32_t dx, int32_t dy, int32_t finishing) {
  // Appear, FadeBack and Follow use the target without a test of their own and rely on this one.
  if (hold_.Get() == nullptr || copy_ == nullptr) return 1;
  if (finishing == 0) {
    Appear();
  } else if (FadeBack()) {
    return 1;
  }
  if (dx != 0 || dy != 0) Follow(dx, dy);
  const int32_t shown = ShownFrame();
  const bool newFrame = shown != shown_;
  if (newFrame) {
    shown_ = shown;
    MakeGrey();
  }
  // Without the wave a new frame reaches the ghost too: the grey copy alone
  // is never drawn.
  if (wave_ || newFrame) ApplyWave();
  if (wave_) {
    bool turned = false;
    // The phase moves on after drawing, so the first update still shows phase 0.
    phase_ = StepPhase(phase_, speed_, &turned);
  }
  copy_->Invalidate();
  return 0;
}

EffectObject* MakeGhost(const EffectSetup& s) {
  const EffectParams& p = *s.params;
  // The constructor reads the target and the layer straight away, so the setup must supply both.
  return new Ghost(s.layer, s.target, p.waveMax, p.waveFreq, p.waveSpeed, p.hideOriginal, p.spritePhase, p.wave,
                   p.instant);
}
