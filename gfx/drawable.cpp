/*
 * Turns changes of a drawable's box or origin into dirty rects of the View it is attached to.
 */
#include "gfx/drawable.h"

#include "gfx/view.h"

namespace {
// Position and size: the old box and the new one are both marked.
void ChangeBox(Drawable* d, int32_t* a, int32_t* b, int32_t newA, int32_t newB) {
  if (*a == newA && *b == newB) return;
  // Must run before the store: Invalidate reads the fields, so this call reports the area being
  // left and the second one the area entered.
  d->Invalidate();
  *a = newA;
  *b = newB;
  d->Invalidate();
}
}  // namespace

Drawable::~Drawable() {
  if (view != nullptr) view->RemoveDrawable(this);
}

void Drawable::SetPos(int32_t newX, int32_t newY) { ChangeBox(this, &x, &y, newX, newY); }

void Drawable::SetSize(int32_t newW, int32_t newH) { ChangeBox(this, &w, &h, newW, newH); }

void Drawable::SetOrigin(int32_t newX, int32_t newY) {
  if (newX == originX && newY == originY) return;
  originX = newX;
  originY = newY;
  if (flags & kDrawableOriginInvalidates) Invalidate();
}

void Drawable::CollectDirty() {}

void Drawable::Invalidate() {
  if (view == nullptr) return;
  view->InvalidateRect(Rect{x, y, x + w, y + h});
  wholeInvalid = 1;
}
