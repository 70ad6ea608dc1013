// What the nine effects that work on copies of one target sprite share:
// reading a frame of the target, making the copies they draw, writing rows
// into them, and giving the target back what they changed.
//
// Reading: a frame is read through BlitSource, banded or not. A target drawn
// by its alpha plane (ALPHA_PIXEL over a bitmap that has one) reads an alpha
// of 0 as the key colour. A fighter reloaded into its Sprite may change size
// under a running effect, so every read and write stays where both the
// target's frame and the copy reach.
//
// Copies: new sprites with a bitmap of their own (unbanded, no alpha plane)
// that start filled with the key colour, owned by the layer they are added
// to until their effect deletes them. A copy takes its target's flags; a
// resize field given with them replaces the target's (ORed into another one
// it would name no blitter), and ALPHA_PIXEL becomes TRANS_COLOR, since the
// copy has no alpha plane and keys what the plane hid.
#pragma once

#include <cstdint>

#include "gfx/blit_source.h"
#include "gfx/pixel_ops.h"

class Layer;
class Sprite;

uint32_t CopyFlags(uint32_t targetFlags, uint32_t add);
// The flags with their resize field replaced by `resize`.
uint32_t WithResize(uint32_t flags, uint32_t resize);

// One row of a target's frame; alpha is null unless the plane keys.
struct FrameRow {
  const uint16_t* pixels;
  const uint8_t* alpha;
  uint16_t At(int32_t x) const { return alpha != nullptr && alpha[x] == 0 ? kKeyColor : pixels[x]; }
};

class TargetFrame {
 public:
  // The sprite's frame `frame`, or its current one when frame is -1 or not
  // one of its frames. A sprite without a picture has an empty frame.
  explicit TargetFrame(const Sprite* sprite, int32_t frame = -1);

  int32_t Width() const { return valid_ ? source_.w : 0; }
  int32_t Height() const { return valid_ ? source_.h : 0; }
  FrameRow Row(int32_t r) const;
  // The first n pixels of row r (n <= Width()) into dst, as read.
  void CopyRow(int32_t r, int32_t n, uint16_t* dst) const;

 private:
  BlitSource source_{};
  bool valid_ = false;
  bool alphaKeys_ = false;
};

// A new w x h copy filled with the key, added to the layer at (x, y, z)
// with these flags and alpha.
Sprite* NewCopy(Layer* layer, int32_t w, int32_t h, uint32_t flags, int32_t alpha, int32_t x, int32_t y,
                int32_t z);
// Deletes the sprite from its layer (or on its own when in none) and sets
// the pointer to null; null does nothing.
void DeleteCopy(Sprite*& sprite);
// The copy's size; its row r (0 <= r < CopyHeight).
int32_t CopyWidth(const Sprite* copy);
int32_t CopyHeight(const Sprite* copy);
uint16_t* CopyRowOf(Sprite* copy, int32_t r);

void FillKey(uint16_t* p, int32_t n);

// Every row both reach: the target's pixels into the copy's row (from
// column 0), then rowFn(row, n) on what was written; the copy is invalidated.
template <class RowFn>
void MapFrame(const TargetFrame& frame, Sprite* copy, RowFn rowFn) {
  const int32_t rows = frame.Height() < CopyHeight(copy) ? frame.Height() : CopyHeight(copy);
  const int32_t n = frame.Width() < CopyWidth(copy) ? frame.Width() : CopyWidth(copy);
  for (int32_t r = 0; r < rows; ++r) {
    uint16_t* row = CopyRowOf(copy, r);
    frame.CopyRow(r, n, row);
    rowFn(row, n);
  }
  copy->Invalidate();
}

// The frame with each row r moved right by 2 half - shift(r): row r starts
// at that column of the copy, the columns before and after it are the key.
// Without `wave` every shift is 0. Shifts follow WaveRowShift (half, freq,
// phase, r), within 0..2 half.
void WaveFrame(const TargetFrame& frame, Sprite* copy, int32_t half, int32_t freq, int32_t phase, bool wave);

// What an effect changes on its target: the alpha, and the ALPHA_LAYER flag
// that makes the alpha count. Restore gives the alpha given back and clears
// the flag when the target did not have it; after Forget (the target is
// being deleted) nothing touches the target again.
class TargetHold {
 public:
  explicit TargetHold(Sprite* target);

  Sprite* Get() const { return target_; }
  int32_t SavedAlpha() const { return savedAlpha_; }
  // ALPHA_LAYER on, then the alpha (0..32).
  void SetAlpha(int32_t alpha);
  void AddAlpha(int32_t delta);
  void Restore(int32_t alpha);
  void Forget() { target_ = nullptr; }

 private:
  Sprite* target_;
  int32_t savedAlpha_;
  bool hadAlphaLayer_;
};

// Depths next to the target's, kept in the int32 range.
int32_t DepthBy(int32_t z, int32_t delta);
