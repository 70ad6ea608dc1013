/*
 * Fills the clip rectangle of a draw target with a single 16-bit colour. Draw turns away empty
 * rectangles first, which FillRows relies on because it writes its first row without a test.
 * Colour 0 is cleared bytewise by ClearRows, and other colours go through FillRows.
 */
#include "gfx/background.h"

#include <cstring>

namespace {
uint16_t* PixelAt(const DrawTarget* t, int32_t x, int32_t y) {
  return reinterpret_cast<uint16_t*>(t->pixels + y * t->yStep + x * t->xStep);
}

void ClearRows(const DrawTarget* t) {
  const size_t span = size_t(t->right - t->left) * sizeof(uint16_t);
  // yStep counts bytes, hence the half: with a yStep of 640, a clip from 0 to 320 covers whole
  // rows without gaps, and one memset does them all.
  if (t->left == 0 && t->right == t->yStep / 2) {
    memset(PixelAt(t, 0, t->top), 0, size_t(t->bottom - t->top) * size_t(t->yStep));
    return;
  }
  for (int32_t y = t->top; y < t->bottom; ++y) memset(PixelAt(t, t->left, y), 0, span);
}

// The first row is filled once and copied into the others.
void FillRows(const DrawTarget* t, uint16_t colour) {
  uint16_t* first = PixelAt(t, t->left, t->top);
  for (int32_t x = 0; x < t->right - t->left; ++x) first[x] = colour;
  const size_t span = size_t(t->right - t->left) * sizeof(uint16_t);
  for (int32_t y = t->top + 1; y < t->bottom; ++y) memcpy(PixelAt(t, t->left, y), first, span);
}
}  // namespace

Background::Background() {
  flags = kDrawableOriginInvalidates | kDrawableFollowsViewSize | kDrawableFollowsViewOrigin;
}

void Background::SetColor(uint16_t colour) {
  colour_ = colour;
  Invalidate();
}

void Background::Draw(DrawTarget* target) {
  if (target->bottom <= target->top || target->right <= target->left) return;
  if (colour_ == 0) {
    ClearRows(target);
  } else {
    FillRows(target, colour_);
  }
}
