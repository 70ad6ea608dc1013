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
// it would name no blitter), and a copy is always keyed (TRANS_COLOR, never
// ALPHA_PIXEL): it has no alpha plane, and what the target doesn't cover
// stays the key colour.
#pragma once

#include <cstdint>
#include <cstring>

#include "combat/drop_sprite.h"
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
  FrameRow Row(int32_t r) const { return FrameRow{source_.Row(r), alphaKeys_ ? source_.AlphaRow(r) : nullptr}; }
  // The first n pixels of row r (n <= Width()) into dst, as read.
  void CopyRow(int32_t r, int32_t n, uint16_t* dst) const {
    const FrameRow row = Row(r);
    CopyKeyed(row.pixels, row.alpha, n, dst);
  }
  // Whether the frame spans its bitmap's width: its rows then lie end to
  // end, block by block (the whole bitmap, or one band).
  bool Whole() const { return valid_ && source_.w == source_.bitmap->width; }
  // A whole frame's first `rows` rows into dst as read, a block at a time:
  // block(pixels, dst, count) for each, with dst moving on. pixels are the
  // frame's own, or dst once copied when the alpha plane keys.
  template <class Block>
  void ForBlocks(int32_t rows, uint16_t* dst, Block block) const {
    ForEachStretch(source_, 0, rows, 0, [&](const uint16_t* px, const uint8_t* alpha, int32_t count) {
      const int32_t n = count * source_.w;
      if (alphaKeys_) {
        CopyKeyed(px, alpha, n, dst);
        px = dst;
      }
      block(px, dst, n);
      dst += n;
    });
  }

  // n pixels into dst, those whose alpha (when given) is 0 as the key.
  static void CopyKeyed(const uint16_t* pixels, const uint8_t* alpha, int32_t n, uint16_t* dst);

 private:
  BlitSource source_{};
  bool valid_ = false;
  bool alphaKeys_ = false;
};

// A new w x h copy filled with the key, added to the layer at (x, y, z)
// with these flags and alpha.
Sprite* NewCopy(Layer* layer, int32_t w, int32_t h, uint32_t flags, int32_t alpha, int32_t x, int32_t y,
                int32_t z);

// A copy's own pixels: unbanded rows of w.
struct CopyPixels {
  uint16_t* pixels;
  int32_t w, h;
  uint16_t* Row(int32_t r) const { return pixels + intptr_t(r) * w; }
};
CopyPixels PixelsOf(Sprite* copy);

void FillKey(uint16_t* p, int32_t n);
// n pixels from `from` to `to` (the two apart).
void MoveRun(const uint16_t* from, uint16_t* to, int32_t n);

// The pixels as they are.
inline void CopyPixelsAsRead(const uint16_t* src, uint16_t* dst, int32_t n) {
  if (src != dst) memcpy(dst, src, size_t(n) * sizeof(uint16_t));
}

// Every row both reach: the target's pixels into the copy's row (from
// column 0), then rowFn(row, n) on each row written; the copy is
// invalidated. A whole frame into a copy as wide is copied block by block.
template <class RowFn>
void MapFrame(const TargetFrame& frame, Sprite* copy, RowFn rowFn) {
  const CopyPixels to = PixelsOf(copy);
  const int32_t rows = frame.Height() < to.h ? frame.Height() : to.h;
  const int32_t n = frame.Width() < to.w ? frame.Width() : to.w;
  if (frame.Whole() && frame.Width() == to.w) {
    frame.ForBlocks(rows, to.pixels, [&](const uint16_t* src, uint16_t* dst, int32_t count) {
      CopyPixelsAsRead(src, dst, count);
      for (int32_t at = 0; at < count; at += n) rowFn(dst + at, n);
    });
  } else {
    for (int32_t r = 0; r < rows; ++r) {
      frame.CopyRow(r, n, to.Row(r));
      rowFn(to.Row(r), n);
    }
  }
  copy->Invalidate();
}

// A rule of single pixels over every pixel both reach: pixelsFn(src, dst,
// count) from the target's pixels into the copy's (src may be dst). A whole
// frame into a copy as wide goes block by block, else row by row.
template <class PixelsFn>
void MapPixels(const TargetFrame& frame, Sprite* copy, PixelsFn pixelsFn) {
  const CopyPixels to = PixelsOf(copy);
  const int32_t rows = frame.Height() < to.h ? frame.Height() : to.h;
  if (frame.Whole() && frame.Width() == to.w) {
    frame.ForBlocks(rows, to.pixels, pixelsFn);
  } else {
    const int32_t n = frame.Width() < to.w ? frame.Width() : to.w;
    for (int32_t r = 0; r < rows; ++r) {
      frame.CopyRow(r, n, to.Row(r));
      pixelsFn(to.Row(r), to.Row(r), n);
    }
  }
  copy->Invalidate();
}

// The columns row r of a wave is moved by, for a half swing: WaveRowShift
// (half, freq, phase, r), within 0..2 half, looked up by the row's angle
// (freq x r + phase) modulo 360 instead of a sine per row.
class WaveShifts {
 public:
  explicit WaveShifts(int32_t half);
  int32_t Half() const { return half_; }
  // The shift at an angle of -359..359 degrees.
  int32_t At(int32_t degrees) const { return shifts_[degrees + 359]; }

 private:
  int32_t half_;
  uint8_t shifts_[719];
};

// The frame with each row r moved right by 2 half - shift(r): row r starts
// at that column of the copy, the columns before and after it are the key.
// Without `wave` every shift is 0.
void WaveFrame(const TargetFrame& frame, Sprite* copy, const WaveShifts& shifts, int32_t freq, int32_t phase,
               bool wave);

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
