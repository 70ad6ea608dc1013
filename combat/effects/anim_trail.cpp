/*
 * Keeps a growing row of copies behind an animated target and fades them together. AddCopy
 * compares the target's frame with lastFrame_ and appends at most one copy per call; Fade then
 * works on the copies alone, so it still runs once the target is forgotten. Release empties the
 * row, and the destructor's second call finds count_ at 0.
 */
#include "combat/effects/anim_trail.h"

#include "combat/effect_params.h"
#include "combat/effects/frame_copy.h"
#include "combat/effects/pixel_maps.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

using namespace SpriteFlags;

AnimTrail::AnimTrail(Layer* layer, Sprite* target, int32_t startAlpha, int32_t chgAlpha, int32_t paint,
                     uint16_t colour)
    : layer_(layer),
      target_(target),
      startAlpha_(startAlpha),
      chgAlpha_(chgAlpha),
      paint_(paint),
      colour_(colour),
      lastFrame_(target->frame) {}

AnimTrail::~AnimTrail() { Release(); }

void AnimTrail::Release() {
  for (int32_t i = 0; i < count_; ++i) DropSprite(copies_[i]);
  count_ = 0;
}

Sprite* AnimTrail::Clone() const {
  Sprite* c = layer_->AddSpriteClone(target_, target_->x, target_->y, target_->z, 0, 0, 0);
  // lastFrame_ still holds the frame the target has left, so AddCopy may update it only after the
  // copy is made.
  c->SetFrame(lastFrame_);
  c->flags = target_->flags | ALPHA_LAYER;
  return c;
}

Sprite* AnimTrail::Silhouette() const {
  Sprite* c = NewCopy(layer_, target_->w, target_->h, CopyFlags(target_->flags, ALPHA_LAYER | RZ_ZOOMED),
                      kOpaqueAlpha, target_->x, target_->y, DepthBy(target_->z, -1));
  const uint16_t colour = colour_;
  MapPixels(TargetFrame(target_), c,
            [colour](const uint16_t* src, uint16_t* dst, int32_t n) { PaintRow(src, dst, n, colour); });
  return c;
}

// Faded copies keep their slots, so after the tenth nothing more is added until Release.
void AnimTrail::AddCopy() {
  if (target_ == nullptr || target_->frame == lastFrame_ || count_ >= kMostCopies) return;
  Sprite* c = paint_ == 0 ? Clone() : Silhouette();
  c->SetAlpha(startAlpha_);
  copies_[count_++] = c;
  lastFrame_ = target_->frame;
}

int32_t AnimTrail::Fade() {
  for (int32_t i = 0; i < count_; ++i) copies_[i]->SetAlpha(ClampAlpha(int64_t(copies_[i]->alpha) - chgAlpha_));
  // Copies start alike and drop alike, so with a positive ChgAlpha the newest is the last to reach
  // 0 and speaks for all. In Update a new copy fades at once: StartAlpha 20 and ChgAlpha 4 first
  // show 16.
  return count_ > 0 && copies_[count_ - 1]->alpha > 0 ? 1 : 0;
}

int32_t AnimTrail::Update(const EffectStep&) {
  AddCopy();
  return Fade();
}

EffectObject* MakeAnimTrail(const EffectSetup& s) {
  const EffectParams& p = *s.params;
  return new AnimTrail(s.layer, s.target, p.startAlpha, p.chgAlpha, p.paint, s.colour);
}
