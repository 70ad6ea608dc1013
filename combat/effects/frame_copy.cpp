/*
 * Reads one frame of a target sprite and writes it into sprites that an effect owns. TargetFrame
 * locates the frame once and decides whether its alpha plane keys pixels; MoveRun and FillKey do
 * the short runs underneath. NewCopy puts a key-filled sprite on the layer, and WaveFrame redraws
 * such a copy from a TargetFrame, each row shifted by a WaveShifts table. TargetHold notes the
 * target's alpha and ALPHA_LAYER state when constructed, so it has to exist before an effect
 * changes either.
 */
#include "combat/effects/frame_copy.h"

#include <cstring>

#include "combat/divide.h"
#include "gfx/bitmap.h"
#include "gfx/blit_lanes.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "ui/text_effect_steps.h"

using namespace SpriteFlags;

// The field holds one value, not separate bits, so the old one is cleared before the new one goes
// in. Masking `resize` too lets a caller pass a whole set of flags.
uint32_t WithResize(uint32_t flags, uint32_t resize) { return (flags & ~RZ_MASK) | (resize & RZ_MASK); }

uint32_t CopyFlags(uint32_t targetFlags, uint32_t add) {
  // Always keyed: a copy starts as the key colour, and what the target
  // doesn't cover (a wave's margins, an alpha plane's holes) must not show.
  uint32_t flags = (targetFlags & ~ALPHA_PIXEL) | TRANS_COLOR;
  // An `add` without resize bits keeps the target's own resize field.
  if (add & RZ_MASK) flags = WithResize(flags, add);
  return flags | (add & ~RZ_MASK);
}

// ---- reading ------------------------------------------------------------------------

TargetFrame::TargetFrame(const Sprite* sprite, int32_t frame) {
  if (sprite == nullptr) return;
  const bool named = frame >= 0 && frame < sprite->FrameCount();
  // Frames lie one below the other: frame 2 of a sprite 50 rows high starts at row 100. The
  // product is 64-bit so that it cannot overflow.
  const int64_t firstRow = named ? int64_t(frame) * sprite->h : FrameRowOf(sprite);
  valid_ = FrameSource(sprite, firstRow, &source_);
  // valid_ is tested first because source_.bitmap is only usable once FrameSource has succeeded.
  alphaKeys_ = valid_ && (sprite->flags & ALPHA_PIXEL) != 0 && source_.bitmap->HasAlpha();
}

// Rows of fighters are short, so runs go eight pixels at a time with a last
// eight that overlaps the ones before (shorter ones by four, two and one),
// never a call to memcpy or a loop of single pixels.
void TargetFrame::CopyKeyed(const uint16_t* pixels, const uint8_t* alpha, int32_t n, uint16_t* dst) {
  MoveRun(pixels, dst, n);
  if (alpha == nullptr) return;
  for (int32_t x = 0; x < n; ++x) {
    if (alpha[x] == 0) dst[x] = kKeyColor;
  }
}

// ---- copies -------------------------------------------------------------------------

namespace {

template <int kPixels>
void Move(const uint16_t* from, uint16_t* to) {
  uint16_t run[kPixels];
  memcpy(run, from, sizeof run);
  memcpy(to, run, sizeof run);
}

}  // namespace

void MoveRun(const uint16_t* from, uint16_t* to, int32_t n) {
#if VARNOLT_BLIT_LANES
  if (n >= 8) {
    // The strict < leaves a last full block to the store after the loop: 20 pixels go as 0..7,
    // 8..15 and 12..19, while 16 go as 0..7 and 8..15 with nothing written twice.
    for (int32_t x = 0; x + 8 < n; x += 8) Lanes::Store(to + x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
    Lanes::Store(to + n - 8, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 8)));
    return;
  }
#endif
  int32_t x = 0;
  for (; x + 4 <= n; x += 4) Move<4>(from + x, to + x);
  // n & ~3 is the first pixel the fours left over: for n = 7 it is 4, so two pixels go to 4 and 5
  // and the last one to 6.
  if (n & 2) Move<2>(from + (n & ~3), to + (n & ~3));
  if (n & 1) to[n - 1] = from[n - 1];
}

void FillKey(uint16_t* p, int32_t n) {
#if VARNOLT_BLIT_LANES
  const __m128i key = Lanes::Splat(kKeyColor);
  if (n >= 8) {
    for (int32_t x = 0; x + 8 < n; x += 8) Lanes::Store(p + x, key);
    Lanes::Store(p + n - 8, key);
    return;
  }
#endif
  for (int32_t x = 0; x < n; ++x) p[x] = kKeyColor;
}

Sprite* NewCopy(Layer* layer, int32_t w, int32_t h, uint32_t flags, int32_t alpha, int32_t x, int32_t y,
                int32_t z) {
  Sprite* copy = new Sprite();
  copy->CreateBitmap(w, h, false);
  Bitmap* b = copy->GetBitmap();
  // The fill comes before AddSprite, so the layer never holds a copy with unset pixels.
  FillKey(b->pixels, b->width * b->height);
  copy->flags = flags;
  copy->alpha = ClampAlpha(alpha);
  layer->AddSprite(copy, x, y, z, 0, 0, 0);
  return copy;
}

CopyPixels PixelsOf(Sprite* copy) {
  const Bitmap* b = copy->GetBitmap();
  return CopyPixels{b->pixels, b->width, b->height};
}

WaveShifts::WaveShifts(int32_t half) : half_(half) {
  // With a frequency of 1 and row 0 the angle is d itself, so one pass fills all 719 entries.
  // Shifts reach 2 x half, so half must not exceed 127 if they are to fit in uint8_t.
  for (int32_t d = -359; d <= 359; ++d) shifts_[d + 359] = uint8_t(WaveRowShift(half, 1, d, 0));
}

namespace {

// (freq x r + phase) modulo 360 (C's, with the sign of the angle) row after
// row, without a division per row.
class RowAngle {
 public:
  RowAngle(int32_t freq, int32_t phase) : angle_(phase), step_(freq), rest_(phase % 360), restStep_(freq % 360) {}
  int32_t Degrees() const { return rest_; }
  void Next() {
    angle_ += step_;
    rest_ += restStep_;
    // The sign of the full angle decides the range, as C's % would: 0..359 from zero up, -359..0
    // below. Both parts are under 360 in size, so one correction is enough: 300 + 100 gives 400,
    // then 40; at an angle of -100 a rest of 260 becomes -100.
    if (angle_ >= 0) {
      if (rest_ < 0) rest_ += 360;
      else if (rest_ >= 360) rest_ -= 360;
    } else if (rest_ > 0) {
      rest_ -= 360;
    } else if (rest_ <= -360) {
      rest_ += 360;
    }
  }

 private:
  int64_t angle_, step_;
  int32_t rest_, restStep_;
};

}  // namespace

void WaveFrame(const TargetFrame& frame, Sprite* copy, const WaveShifts& shifts, int32_t freq, int32_t phase,
               bool wave) {
  const CopyPixels to = PixelsOf(copy);
  const int32_t rows = frame.Height() < to.h ? frame.Height() : to.h;
  const int32_t width = frame.Width();
  RowAngle angle(freq, phase);
  for (int32_t r = 0; r < rows; ++r, angle.Next()) {
    uint16_t* row = to.Row(r);
    // Each row is rewritten from edge to edge, so nothing of the previous wave stays. With half 8,
    // shift 5, a frame 60 wide and a copy of 76, 11 key pixels, 60 of the frame and 5 key pixels
    // make up the row.
    const int32_t start = 2 * shifts.Half() - (wave ? shifts.At(angle.Degrees()) : 0);
    const int32_t room = to.w - start;
    const int32_t n = width < room ? width : room;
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
  // Letting go of the target makes a second Restore do nothing, so an effect can release itself
  // and then be destroyed.
  target_ = nullptr;
}

// The sum is taken in 64 bits, so a depth near either end of the range is clamped instead of
// wrapping round.
int32_t DepthBy(int32_t z, int32_t delta) { return Saturate32(int64_t(z) + delta); }
