/*
 * Works out what a sprite blit reads and where it may write. OpenBlitSource finds the current
 * frame's first row and lets FrameSource cut the frame to its bitmap; ClipToArea limits the placed
 * picture to the clip.
 */
#include "gfx/blit_source.h"

#include "gfx/sprite_def.h"

namespace {
constexpr int32_t kPixelBytes = 2;

int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }
int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }
}  // namespace

int64_t FrameRowOf(const Sprite* sprite) {
  const Bitmap* b = sprite->GetBitmap();
  if (b == nullptr || b->width <= 0 || sprite->frameOffset == 0) return 0;
  // Offset 640 in a bitmap 64 wide is row 10; a remainder is dropped.
  return sprite->frameOffset / uint32_t(b->width);
}

bool FrameSource(const Sprite* sprite, int64_t firstRow, BlitSource* source) {
  const Bitmap* b = sprite->GetBitmap();
  if (b == nullptr || b->width <= 0 || b->height <= 0) return false;
  source->bitmap = b;
  source->firstRow = int32_t(Min(Max(firstRow, 0), b->height));
  source->w = int32_t(Min(Max(sprite->w, 0), b->width));
  // In 100 rows, a frame 20 high from row 90 keeps 10; from row 100 on it keeps none.
  source->h = int32_t(Min(Max(sprite->h, 0), b->height - source->firstRow));
  return source->w > 0 && source->h > 0;
}

bool OpenBlitSource(Sprite* sprite, const DrawTarget* target, BlitSource* source) {
  const Bitmap* b = sprite->GetBitmap();
  if (b == nullptr) return false;
  if ((sprite->flags & SpriteFlags::ALPHA_PIXEL) && !b->HasAlpha()) {
    // Done before the target check, so the flag goes even when nothing is drawn.
    sprite->flags &= ~SpriteFlags::ALPHA_PIXEL;
  }
  if (target == nullptr || target->pixels == nullptr || target->xStep != kPixelBytes) return false;
  return FrameSource(sprite, FrameRowOf(sprite), source);
}

bool ClipToArea(int64_t x0, int64_t y0, int64_t w, int64_t h, const BlitClip* clip,
                BlitArea* area) {
  const int64_t left = Max(x0, clip->left), top = Max(y0, clip->top);
  const int64_t right = Min(x0 + w, clip->right), bottom = Min(y0 + h, clip->bottom);
  if (bottom <= top || right <= left) return false;
  *area = BlitArea{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
  return true;
}

