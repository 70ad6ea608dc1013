/*
 * Keeps a zooming, fading copy of a target sprite behind it. The constructor makes the copy and
 * fills it through Colourise; each Update refills it if the target's frame changed, steps zoom and
 * alpha, and then places it from the target's current position. The shrink flag reverses both
 * directions of change. The target is only borrowed, while the copy belongs to this object until
 * Release.
 */
#include "combat/effects/pixel_aura.h"

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "combat/effects/copy_rules.h"
#include "combat/effects/frame_copy.h"
#include "combat/effects/pixel_maps.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

using namespace SpriteFlags;

PixelAura::PixelAura(Layer* layer, Sprite* target, int32_t alphaChg, int32_t zoomMax, int32_t zoomChg,
                     uint16_t colour, int32_t shrink, int32_t colorize, int32_t alphaSpeed)
    : target_(target),
      alphaChg_(alphaChg),
      zoomMax_(ZoomLimit(zoomMax)),
      zoomChg_(zoomChg < 0 ? 0 : zoomChg),
      colour_(colour),
      shrink_(shrink != 0),
      colorize_(colorize != 0),
      alphaSpeed_(alphaSpeed),
      frame_(target->frame) {
  // The target is read here without a test, so it must exist at construction; it may be forgotten
  // later.
  copy_ = NewCopy(layer, target->w, target->h, CopyFlags(target->flags, ALPHA_LAYER | RZ_ZOOMED), kOpaqueAlpha,
                  target->x, target->y, target->z);
  Colourise();
  if (shrink_) {
    copy_->SetZoom(zoomMax_);
    copy_->SetAlpha(0);
  }
}

PixelAura::~PixelAura() { Release(); }

void PixelAura::Release() { DropSprite(copy_); }

void PixelAura::Colourise() {
  // A local copy lets the row function capture the value alone. PaintRow leaves key pixels as they
  // are, so the target's outline survives the flat colour.
  const uint16_t colour = colour_;
  if (colorize_) {
    MapPixels(TargetFrame(target_), copy_,
              [colour](const uint16_t* src, uint16_t* dst, int32_t n) { PaintRow(src, dst, n, colour); });
  } else {
    MapPixels(TargetFrame(target_), copy_, CopyPixelsAsRead);
  }
}

int32_t PixelAura::Update() {
  // After ForgetTarget this 0 ends the cue; the copy itself stays until Release.
  if (target_ == nullptr || copy_ == nullptr) return 0;
  if (target_->frame != frame_) {
    frame_ = target_->frame;
    Colourise();
  }
  if (shrink_) {
    const int32_t zoom = copy_->zoom - zoomChg_;
    // zoomChg_ is never negative, so the zoom only falls here and stops at kMinCopyZoom. A zoom of
    // 0 is left alone.
    if (copy_->zoom != 0) copy_->SetZoom(zoom < kMinCopyZoom ? kMinCopyZoom : zoom);
  } else if (copy_->zoom < zoomMax_) {
    copy_->SetZoom(ZoomStepped(copy_->zoom, zoomChg_));
  }
  if (TimerDue(&alphaTimer_, alphaSpeed_)) {
    // Widening before the minus keeps the negation of the lowest int32 defined. A change of 4
    // takes alpha from 32 to 28 when growing and from 0 to 4 when shrinking.
    const int64_t change = shrink_ ? int64_t(alphaChg_) : -int64_t(alphaChg_);
    copy_->SetAlpha(ClampAlpha(copy_->alpha + change));
  }
  // The shift depends on the zoom just set, so placing comes after zooming. Only x is shifted; y
  // is the target's own.
  copy_->SetPos(Saturate32(int64_t(target_->x) + ZoomedShift(copy_->zoom, target_->w)), target_->y,
                DepthBy(target_->z, -1));
  return copy_->alpha;
}

EffectObject* MakePixelAura(const EffectSetup& s) {
  const EffectParams& p = *s.params;
  return new PixelAura(s.layer, s.target, p.alphaChange, p.zoomMax, p.zoomChange, s.colour, p.shrink,
                       p.colorize, p.alphaSpeed);
}
