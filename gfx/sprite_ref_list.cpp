/*
 * Keeps sprite references in one growing array and runs hit tests and bulk changes over it. Both
 * hit tests turn the reference sprite's layer into an offset once, then walk from the last record
 * to the first, so the sprite added last wins where several overlap. A record may hold a null
 * sprite; the scans and bulk changes skip it.
 */
#include "gfx/sprite_ref_list.h"

#include <cstring>

#include "engine/array_growth.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"

namespace {
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

bool IsCandidate(const Sprite* s, const Sprite* reference) {
  // The pixel bit alone does not make a sprite a candidate; it needs the box or diamond bit beside
  // it.
  return s != nullptr && s != reference &&
         (s->flags & (SpriteRefList::kHitBox | SpriteRefList::kHitDiamond)) != 0;
}

// Boxes are placed by the reference's layer position; its origin plays no
// part.
void LayerOffset(const Sprite* reference, int32_t* offX, int32_t* offY) {
  const Layer* layer = reference != nullptr ? reference->layer : nullptr;
  *offX = layer != nullptr ? -layer->x : 0;
  *offY = layer != nullptr ? -layer->y : 0;
}

bool Near(const Sprite* s, int32_t x, int32_t y) {
  // The distance is taken from the sprite's x and y, without the layer offset, and reaches equally
  // far both ways: with w = 40, x may differ by up to 59.
  return Abs(s->x - x) < s->w + SpriteRefList::kNearby &&
         Abs(s->y - y) < s->h + SpriteRefList::kNearby;
}

// The diamond's size comes from the width alone, at the sprite's own place.
bool InDiamond(const Sprite* s, int32_t x, int32_t y) {
  // With w = 40 the limit is 20: a point 19 pixels beside the centre hits, one 20 away misses. The
  // height only helps to place the centre.
  return Abs(s->x + s->w / 2 - x) + Abs(s->y + s->h / 2 - y) < s->w / 2;
}

bool PreciseHit(const Sprite* s, int32_t x, int32_t y, int32_t offX, int32_t offY) {
  if (!Near(s, x, y)) return false;
  // The order sets the priority: a sprite with the diamond bit is judged by its diamond even when
  // its pixel or box bit is set too.
  if (s->flags & SpriteRefList::kHitDiamond) return InDiamond(s, x, y);
  if (s->flags & SpriteRefList::kHitPixel) return s->HitTestPixel(x, y, offX, offY);
  return s->HitTestBox(x, y, offX, offY);
}
}  // namespace

SpriteRefList::~SpriteRefList() {
  count_ = 0;
  MemFree(data_);
}

int SpriteRefList::Add(Sprite* sprite, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return AppendRecord(SpriteRef{sprite, a, b, c, d});
}

int SpriteRefList::AppendRecord(const SpriteRef& record) {
  // The array may move here, so pointers obtained from At are good only until the next append.
  data_ = static_cast<SpriteRef*>(GrowForOne(data_, count_, &capacity_, sizeof(SpriteRef)));
  data_[count_] = record;
  return count_++;
}

SpriteRef* SpriteRefList::At(int i) const {
  return i >= 0 && i < count_ ? data_ + i : nullptr;
}

void SpriteRefList::RemoveAt(int i) {
  if (i < 0 || i >= count_) return;
  // The ranges overlap, hence memmove. Removing record 1 of 5 moves 3 records, and their indexes
  // drop by one; removing the last moves none.
  memmove(data_ + i, data_ + i + 1, sizeof(SpriteRef) * size_t(count_ - i - 1));
  --count_;
}

Sprite* SpriteRefList::HitTest(int32_t x, int32_t y, const Sprite* reference) const {
  int32_t offX, offY;
  LayerOffset(reference, &offX, &offY);
  for (int i = count_ - 1; i >= 0; --i) {
    Sprite* s = data_[i].sprite;
    if (IsCandidate(s, reference) && s->HitTestBox(x, y, offX, offY)) return s;
  }
  return nullptr;
}

Sprite* SpriteRefList::HitTestPrecise(int32_t x, int32_t y, const Sprite* reference) const {
  int32_t offX, offY;
  LayerOffset(reference, &offX, &offY);
  for (int i = count_ - 1; i >= 0; --i) {
    Sprite* s = data_[i].sprite;
    if (IsCandidate(s, reference) && PreciseHit(s, x, y, offX, offY)) return s;
  }
  return nullptr;
}

void SpriteRefList::SetFlagsAll(uint32_t mask) {
  for (int i = 0; i < count_; ++i) {
    if (data_[i].sprite != nullptr) data_[i].sprite->SetFlags(mask);
  }
}

void SpriteRefList::ClearFlagsAll(uint32_t mask) {
  for (int i = 0; i < count_; ++i) {
    if (data_[i].sprite != nullptr) data_[i].sprite->ClearFlags(mask);
  }
}

void SpriteRefList::SetAlphaAll(int32_t a) {
  for (int i = 0; i < count_; ++i) {
    if (data_[i].sprite != nullptr) data_[i].sprite->SetAlpha(a);
  }
}

int SpriteRefList::AddAlphaAll(int32_t delta) {
  int changed = 0;
  for (int i = 0; i < count_; ++i) {
    // The results are gathered with |=, which does not stop early, so every sprite gets its change
    // even after one has reported 1.
    if (data_[i].sprite != nullptr) changed |= data_[i].sprite->AddAlpha(delta);
  }
  return changed;
}

void SpriteRefList::SetFrameAll(int32_t frame) {
  for (int i = 0; i < count_; ++i) {
    if (data_[i].sprite != nullptr) data_[i].sprite->SetFrame(frame);
  }
}
