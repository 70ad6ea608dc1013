/*
 * Repaints letter bitmaps row by row for the wave and the split-row effects. WidenLetter leaves
 * its new pixels unset, so PaintWaveRows has to fill them before the letter is shown. The painters
 * do not invalidate the sprite; their caller does.
 */
#include "ui/text_effect_pixels.h"

#include <cstring>

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "ui/text_effect_steps.h"

namespace {

// One row: cleared, then the source's pixels and alphas from column start.
void PaintShiftedRow(const Bitmap* dst, int32_t y, const Bitmap* src, int32_t start) {
  uint16_t* dp = dst->Row(y);
  uint8_t* da = dst->AlphaRow(y);
  memset(dp, 0, sizeof(uint16_t) * size_t(dst->width));
  memset(da, 0, size_t(dst->width));
  // A start outside the row leaves it cleared; no part of the source is drawn.
  if (start < 0 || start >= dst->width) return;
  const int32_t room = dst->width - start;
  // With a row of 26, a source of 10 and start 20, only 6 columns are copied.
  const int32_t n = src->width < room ? src->width : room;
  memcpy(dp + start, src->Row(y), sizeof(uint16_t) * size_t(n));
  memcpy(da + start, src->AlphaRow(y), size_t(n));
}

}  // namespace

bool HasAlphaPlane(const Sprite* sprite) {
  const Bitmap* b = sprite != nullptr ? sprite->GetBitmap() : nullptr;
  return b != nullptr && b->HasAlpha();
}

void WidenLetter(Sprite* letter, int32_t width) {
  Bitmap* old = letter->GetBitmap();
  BitmapCache* cache = letter->def != nullptr ? letter->def->bitmapCache() : nullptr;
  if (old == nullptr || cache == nullptr || old->width == width) return;
  Bitmap* wide = Bitmap::Create(width, old->height, Bitmap::kWithAlpha);
  cache->AddUnnamed(wide);  // the definition's reference
  letter->Invalidate();
  letter->def->bitmap = wide;
  letter->w = wide->width;
  // Released last, once the definition points at the new bitmap.
  cache->Release(old);
}

void PaintWaveRows(Sprite* letter, const Sprite* copy, int32_t a, int32_t freq, int32_t angle) {
  if (!HasAlphaPlane(letter) || !HasAlphaPlane(copy)) return;
  const Bitmap* dst = letter->GetBitmap();
  const Bitmap* src = copy->GetBitmap();
  const int32_t rows = dst->height < src->height ? dst->height : src->height;
  // The source is the copy, not the letter's last picture, so shifts do not add up from frame to
  // frame.
  for (int32_t r = 0; r < rows; ++r) PaintShiftedRow(dst, r, src, 2 * a - WaveRowShift(a, freq, angle, r));
}

void HideAlternateRows(Sprite* sprite, int32_t first) {
  if (!HasAlphaPlane(sprite)) return;
  const Bitmap* b = sprite->GetBitmap();
  for (int32_t r = first; r < b->height; r += 2) memset(b->AlphaRow(r), 0, size_t(b->width));
}
