/*
 * Draws a one-colour outline copy behind a target. The constructor readies the copy's zoom and
 * alpha, then each Update redraws the outline if the target's frame changed, runs Step when its
 * timer is due and calls Place. Step comes before Place because the shift depends on the new zoom.
 * A step that reaches its limit is set to 0, which ends that change while placing goes on.
 */
#include "combat/effects/special_effect.h"

#include "combat/effect_params.h"
#include "combat/effects/copy_rules.h"
#include "combat/effects/pixel_maps.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

using namespace SpriteFlags;

SpecialEffect::SpecialEffect(Layer* layer, Sprite* target, int32_t zoomStep, int32_t zoomMax, int32_t alphaStep,
                             uint16_t colour, int32_t speed, int32_t alphaSpeed)
    : hold_(target),
      zoomStep_(zoomStep),
      zoomMax_(ZoomLimit(zoomMax)),
      alphaStep_(alphaStep),
      speed_(speed),
      alphaSpeed_(alphaSpeed),
      colour_(colour),
      frame_(target->frame) {
  copy_ = NewCopy(layer, target->w, target->h, CopyFlags(target->flags, ALPHA_LAYER | RZ_ZOOMED), target->alpha,
                  target->x, target->y, target->z);
  target->SetFlags(ALPHA_LAYER);
  BuildOutline();
  // A negative step starts from the largest zoom and shrinks. Alpha likewise starts at the end it
  // moves away from, and without a step keeps the target's value.
  if (zoomStep_ < 0) copy_->SetZoom(zoomMax_);
  if (alphaStep_ != 0) copy_->SetAlpha(alphaStep_ < 0 ? kOpaqueAlpha : 0);
}

SpecialEffect::~SpecialEffect() { Release(); }

void SpecialEffect::Release() {
  const Sprite* t = hold_.Get();
  DropSprite(copy_);
  // Passing the current alpha keeps a change made to it during the effect; the fallback serves
  // when there is no target left.
  hold_.Restore(t != nullptr ? t->alpha : kOpaqueAlpha);
}

void SpecialEffect::BuildOutline() {
  const uint16_t colour = colour_;
  MapFrame(TargetFrame(hold_.Get()), copy_, [colour](uint16_t* row, int32_t n) { OutlineRow(row, n, colour); });
}

void SpecialEffect::Step() {
  if (zoomStep_ != 0) {
    const int32_t zoom = ZoomStepped(copy_->zoom, zoomStep_);
    if (zoom <= kMinCopyZoom || zoom >= zoomMax_) zoomStep_ = 0;
    copy_->SetZoom(zoom);
  }
  if (alphaStep_ != 0 && TimerDue(&alphaTimer_, alphaSpeed_)) {
    copy_->SetAlpha(ClampAlpha(int64_t(copy_->alpha) + alphaStep_));
    // Tested after the change, so a fade in may start at 0: a step of 8 goes 8, 16, 24, 32 and
    // stops.
    if (copy_->alpha == 0 || copy_->alpha == kOpaqueAlpha) alphaStep_ = 0;
  }
}

// Placed at every update, not only at steps, so the outline keeps up with
// a target that moves.
void SpecialEffect::Place() {
  const Sprite* t = hold_.Get();
  copy_->SetPos(t->x + ZoomedShift(copy_->zoom, t->w), t->y, DepthBy(t->z, -1));
}

void SpecialEffect::Update() {
  const Sprite* t = hold_.Get();
  if (t == nullptr || copy_ == nullptr) return;
  if (t->frame != frame_) {
    frame_ = t->frame;
    BuildOutline();
  }
  if (TimerDue(&timer_, speed_)) Step();
  Place();
}

EffectObject* MakeSpecialEffect(const EffectSetup& s) {
  const EffectParams& p = *s.params;
  return new SpecialEffect(s.layer, s.target, p.zoomStep, p.glowZoomMax, p.alphaStep, s.colour, p.speed,
                           p.alphaSpeed);
}
