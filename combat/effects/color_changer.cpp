/*
 * Fades a recoloured copy over the target, with k_ as the fade position and countdown_ as the
 * steps left in Mode 0. Update redraws the copy when the target's frame changes, restarts both
 * counters when finishing changes, then lets the speed timer decide whether Step runs. Stepping
 * and Over read the same counters, so a change to one has to be matched in the other.
 */
#include "combat/effects/color_changer.h"

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "combat/effects/pixel_maps.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

using namespace SpriteFlags;

namespace {
constexpr int32_t kShow = 0, kFade = 1;
}  // namespace

ColorChanger::ColorChanger(Layer* layer, Sprite* target, int32_t speed, int32_t mode, int32_t steps,
                           int32_t color)
    : hold_(target),
      steps_(steps),
      speed_(speed),
      mode_(mode),
      color_(color),
      frame_(target->frame),
      countdown_(target->h - 1) {
  // The copy starts at alpha 0 and stays unseen until Step raises it.
  copy_ = NewCopy(layer, target->w, target->h, CopyFlags(target->flags, ALPHA_LAYER), 0, target->x, target->y,
                  DepthBy(target->z, kDepthAbove));
  target->SetFlags(ALPHA_LAYER);
  Recolour(0);
}

ColorChanger::~ColorChanger() { Release(); }

void ColorChanger::Release() {
  DropSprite(copy_);
  hold_.Restore(hold_.SavedAlpha());
}

void ColorChanger::Recolour(int32_t keep) {
  const int32_t color = color_;
  const TargetFrame frame(hold_.Get());
  if (keep != 0) {
    MapPixels(frame, copy_, CopyPixelsAsRead);
  } else {
    MapPixels(frame, copy_,
              [color](const uint16_t* src, uint16_t* dst, int32_t n) { RecolourRow(src, dst, n, color); });
  }
  // Remembering the frame drawn lets Update skip the pixel work until the target shows another
  // one.
  if (hold_.Get() != nullptr) frame_ = hold_.Get()->frame;
}

bool ColorChanger::Stepping() const {
  return (mode_ == kShow && countdown_ >= 0) || (mode_ == kFade && k_ < steps_);
}

void ColorChanger::Step() {
  // k stays below Steps in Mode 1 and is 0 or Steps in Mode 0: a is 0..32.
  const int32_t a = Saturate32(Divide64(int64_t(k_) * kOpaqueAlpha, steps_));
  // In Mode 1 with Steps 8, a runs 0, 4, up to 28 while the cue runs; finishing mirrors it from 32
  // down to 4.
  copy_->SetAlpha(finishing_ != 0 ? kOpaqueAlpha - a : a);
  // Together with the increment below this puts k_ at Steps, so in Mode 0 the first step gives a =
  // 0 and the later ones 32.
  if (mode_ == kShow) k_ = Saturate32(int64_t(steps_) - 1);
  --countdown_;
  k_ = Saturate32(int64_t(k_) + 1);
  copy_->Invalidate();
}

// Mode 1 with Steps below 0 never meets k = Steps: it ends at k >= Steps.
bool ColorChanger::Over() const {
  return (mode_ == kFade && k_ >= steps_) || (mode_ == kShow && countdown_ < 0);
}

int32_t ColorChanger::Update(int32_t finishing) {
  const Sprite* t = hold_.Get();
  if (t == nullptr || copy_ == nullptr) return 0;
  // A frame that changes while finishing is copied with its own colours, since finishing is passed
  // as keep.
  if (t->frame != frame_) Recolour(finishing);
  if (finishing != finishing_) {
    finishing_ = finishing;
    countdown_ = t->h - 1;
    k_ = 0;
  }
  if (mode_ != kShow && mode_ != kFade) return finishing != 0 ? 0 : 1;
  // A waiting update returns 1 even when the fade is over; the end is reported on an update that
  // gets past the timer. The timer is not reset when finishing begins.
  if (timer_ > 0) {
    --timer_;
    return 1;
  }
  timer_ = speed_;
  if (Stepping()) Step();
  return Over() ? 0 : 1;
}

EffectObject* MakeColorChanger(const EffectSetup& s) {
  const EffectParams& p = *s.params;
  return new ColorChanger(s.layer, s.target, p.speed, p.mode, p.steps, p.color);
}
