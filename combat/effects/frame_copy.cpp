#include "combat/effects/frame_copy.h"

#include <cstring>

#include "combat/divide.h"
#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "ui/text_effect_steps.h"

using namespace SpriteFlags;

uint32_t WithResize(uint32_t flags, uint32_t resize) { return (flags & ~RZ_MASK) | (resize & RZ_MASK); }

uint32_t CopyFlags(uint32_t targetFlags, uint32_t add) {
  uint32_t flags = targetFlags;
  if (flags & ALPHA_PIXEL) flags = (flags & ~ALPHA_PIXEL) | TRANS_COLOR;
  if (add & RZ_MASK) flags = WithResize(flags, add);
  return flags | (add & ~RZ_MASK);
}

// ---- reading ------------------------------------------------------------------------

TargetFrame::TargetFrame(const Sprite* sprite, int32_t frame) {
  if (sprite == nullptr) return;
  const bool named = frame >= 0 && frame < sprite->FrameCount();
  const int64_t firstRow = named ? int64_t(frame) * sprite->h : FrameRowOf(sprite);
  valid_ = FrameSource(sprite, firstRow, &source_);
  alphaKeys_ = valid_ && (sprite->flags & ALPHA_PIXEL) != 0 && source_.bitmap->HasAlpha();
}

FrameRow TargetFrame::Row(int32_t r) const {
  return FrameRow{source_.Row(r), alphaKeys_ ? source_.AlphaRow(r) : nullptr};
}

void TargetFrame::CopyRow(int32_t r, int32_t n, uint16_t* dst) const {
  if (n <= 0) return;
  const FrameRow row = Row(r);
  memcpy(dst, row.pixels, size_t(n) * sizeof(uint16_t));
  if (row.alpha == nullptr) return;
  for (int32_t x = 0; x < n; ++x) {
    if (row.alpha[x] == 0) dst[x] = kKeyColor;
  }
}

// ---- copies -------------------------------------------------------------------------

void FillKey(uint16_t* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) p[i] = kKeyColor;
}

Sprite* NewCopy(Layer* layer, int32_t w, int32_t h, uint32_t flags, int32_t alpha, int32_t x, int32_t y,
                int32_t z) {
  Sprite* copy = new Sprite();
  copy->CreateBitmap(w, h, false);
  Bitmap* b = copy->GetBitmap();
  FillKey(b->pixels, b->width * b->height);
  copy->flags = flags;
  copy->alpha = ClampAlpha(alpha);
  layer->AddSprite(copy, x, y, z, 0, 0, 0);
  return copy;
}

void DeleteCopy(Sprite*& sprite) {
  Sprite* s = sprite;
  sprite = nullptr;
  if (s == nullptr) return;
  if (s->layer != nullptr) s->layer->DeleteSprite(s);
  else delete s;
}

int32_t CopyWidth(const Sprite* copy) { return copy->GetBitmap()->width; }
int32_t CopyHeight(const Sprite* copy) { return copy->GetBitmap()->height; }
uint16_t* CopyRowOf(Sprite* copy, int32_t r) { return copy->GetBitmap()->Row(r); }

void WaveFrame(const TargetFrame& frame, Sprite* copy, int32_t half, int32_t freq, int32_t phase, bool wave) {
  const int32_t w = CopyWidth(copy);
  const int32_t rows = frame.Height() < CopyHeight(copy) ? frame.Height() : CopyHeight(copy);
  for (int32_t r = 0; r < rows; ++r) {
    uint16_t* row = CopyRowOf(copy, r);
    const int32_t start = 2 * half - (wave ? WaveRowShift(half, freq, phase, r) : 0);
    const int32_t room = w - start;
    const int32_t n = frame.Width() < room ? frame.Width() : room;
    FillKey(row, start);
    frame.CopyRow(r, n, row + start);
    FillKey(row + start + n, room - n);
  }
  copy->Invalidate();
}

// ---- the target ---------------------------------------------------------------------

TargetHold::TargetHold(Sprite* target)
    : target_(target),
      savedAlpha_(target != nullptr ? target->alpha : kOpaqueAlpha),
      hadAlphaLayer_(target != nullptr && (target->flags & ALPHA_LAYER) != 0) {}

void TargetHold::SetAlpha(int32_t alpha) {
  if (target_ == nullptr) return;
  target_->SetFlags(ALPHA_LAYER);
  target_->SetAlpha(alpha);
}

void TargetHold::AddAlpha(int32_t delta) {
  if (target_ == nullptr) return;
  target_->SetFlags(ALPHA_LAYER);
  target_->AddAlpha(delta);
}

void TargetHold::Restore(int32_t alpha) {
  if (target_ == nullptr) return;
  target_->SetAlpha(alpha);
  if (!hadAlphaLayer_) target_->ClearFlags(ALPHA_LAYER);
  target_ = nullptr;
}

int32_t DepthBy(int32_t z, int32_t delta) { return Saturate32(int64_t(z) + delta); }
