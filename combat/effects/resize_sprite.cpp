/*
 * Shows a widened or narrowed copy of a hidden target. Update picks the direction and step count,
 * StretchRow resamples each row of the target's current frame, and Place shifts the copy by half
 * the change in width.
 */
#include "combat/effects/resize_sprite.h"

#include "combat/divide.h"
#include "gfx/sprite.h"
#include "gfx/sprite_anchor.h"
#include "gfx/sprite_flags.h"

using namespace SpriteFlags;

namespace {

constexpr uint32_t kHorizontalAnchor = GRAB_RIGHT | GRAB_HCENTER;

int32_t LeftEdge(const Sprite* s) { return Saturate32(DrawnStart(HorizontalAnchor(s->flags), s->x, s->w)); }

int32_t Scaled(int32_t size, int32_t factor) { return Saturate32(int64_t(size) * (factor < 0 ? 0 : factor)); }

}  // namespace

ResizeSprite::ResizeSprite(Layer* layer, Sprite* target, int32_t factorX, int32_t factorY) : hold_(target) {
  // The horizontal anchor bits are removed because x is already the left edge.
  copy_ = NewCopy(layer, Scaled(target->w, factorX), Scaled(target->h, factorY),
                  CopyFlags(target->flags, 0) & ~kHorizontalAnchor, target->alpha, LeftEdge(target), target->y,
                  target->z);
  hold_.SetAlpha(0);
}

ResizeSprite::~ResizeSprite() { Release(); }

void ResizeSprite::Release() {
  DropSprite(copy_);
  hold_.Restore(kOpaqueAlpha);
}

int32_t ResizeSprite::StretchRow(const FrameRow& src, int32_t w, uint16_t* dst, int32_t n) const {
  int32_t j = 0, k = 0;
  // A row of 20 at steps 10 grows to 23 columns, as k = 0, 10 and 20 hold j still, and shrinks to
  // 18, as k = 0 and 10 skip a pixel. At steps 2 it grows to 40, just the doubled width.
  for (; k < n && j < w; ++k) {
    dst[k] = src.At(j);
    if (k % steps_ != 0) ++j;
    else if (direction_ != 0) j += 2;  // growing, the pixel repeats
  }
  FillKey(dst + k, n - k);
  return k;
}

void ResizeSprite::Place(int32_t w, int32_t written) {
  const Sprite* t = hold_.Get();
  copy_->SetPos(Saturate32(int64_t(LeftEdge(t)) + (int64_t(w) - written) / 2), t->y, t->z);
}

int32_t ResizeSprite::Update(int32_t direction) {
  if (direction != direction_) {
    direction_ = direction;
    steps_ = kSteps;
  }
  // Keeps the divisor in StretchRow at 2 or more. A change of direction has already refilled
  // steps_, so a used-up effect can still run back.
  if (steps_ < 2 || hold_.Get() == nullptr || copy_ == nullptr) return 0;
  const TargetFrame frame(hold_.Get());
  const CopyPixels to = PixelsOf(copy_);
  const int32_t rows = frame.Height() < to.h ? frame.Height() : to.h;
  int32_t written = frame.Width();
  for (int32_t r = 0; r < rows; ++r) written = StretchRow(frame.Row(r), frame.Width(), to.Row(r), to.w);
  --steps_;
  Place(frame.Width(), written);
  copy_->Invalidate();
  return 1;
}

EffectObject* MakeResizeSprite(const EffectSetup& s) { return new ResizeSprite(s.layer, s.target, 2, 1); }
