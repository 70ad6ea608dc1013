#include "gfx/screen_tint.h"

#include "gfx/pixel_ops.h"
#include "gfx/view.h"

namespace {
uint32_t ClampLevel(int64_t level) { return uint32_t(ClampAlpha(level)); }
}  // namespace

ScreenTint::ScreenTint() {
  flags = kDrawableOriginInvalidates | kDrawableFollowsViewSize | kDrawableFollowsViewOrigin;
}

// Both mark the View even when the value stays: fades set the same level
// every tick and expect the picture under the tint to be drawn again.
void ScreenTint::SetColor(uint16_t colour) {
  colour_ = colour;
  if (view != nullptr) view->InvalidateAll();
}

void ScreenTint::SetLevel(int32_t level) {
  level_ = ClampLevel(level);
  if (view != nullptr) view->InvalidateAll();
}

int ScreenTint::AdjustLevel(int32_t delta) {
  const uint32_t next = ClampLevel(int64_t(level_) + delta);
  if (next == level_) return 0;
  SetLevel(int32_t(next));
  return 1;
}

// Per channel floor((p * (32 - level) + colour * level) / 32): the colour's
// weighted part is spread and weighted once, each pixel takes one multiply.
void ScreenTint::Draw(DrawTarget* target) {
  if (w == 0 || h == 0 || level_ == 0) return;
  const uint32_t tinted = SpreadPixel(colour_) * level_;
  const uint32_t keep = kMaxLevel - level_;
  for (int32_t y = target->top; y < target->bottom; ++y) {
    uint8_t* p = target->pixels + y * target->yStep + target->left * target->xStep;
    for (int32_t x = target->left; x < target->right; ++x, p += target->xStep) {
      uint16_t* px = reinterpret_cast<uint16_t*>(p);
      *px = PackSpread((SpreadPixel(*px) * keep + tinted) >> 5);
    }
  }
}
