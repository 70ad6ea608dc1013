/*
 * Keeps drawables in depth order beside a grid of dirty cells, and redraws only where the two
 * meet. Moves and size changes mark the old and the new area, through the application also in the
 * other views and the screen grid. Draw lets the visible drawables add their marks, turns the grid
 * into rectangles inside the band and the target, and draws each drawable clipped to them. Drawing
 * leaves the marks standing; ResetDirty lays the grid anew.
 */
#include "gfx/view.h"

#include "engine/application.h"
#include "engine/frame_step.h"
#include "gfx/drawable.h"

namespace {
constexpr int32_t kBands = 5;

Rect Moved(const Rect& r, int32_t dx, int32_t dy) {
  return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The coarse test of a drawable's box against a marked rect: touching edges
// pass, the empty intersection then draws nothing.
bool Touches(const Rect& box, const Rect& rect) {
  return box.left <= rect.right && box.top <= rect.bottom && box.right >= rect.left &&
         box.bottom >= rect.top;
}
}  // namespace

View::View() { InitGrid(); }

View::~View() {
  for (int i = 0; i < drawables_.Count(); ++i) drawables_.At(i)->view = nullptr;
  drawables_.Clear();
}

// The grid is laid over the view's own rectangle on the screen. A view
// placed partly left of or above the screen still gets a grid that spans
// its whole size, so that no part of it is out of reach of the marks.
void View::InitGrid() {
  // A negative position adds nothing here: x_ = -20 with w_ = 100 gives a grid from -20 to 100,
  // while x_ = 30 gives one from 30 to 130.
  const int32_t right = (x_ > 0 ? x_ : 0) + w_;
  const int32_t bottom = (y_ > 0 ? y_ : 0) + h_;
  grid_.Init(Rect{x_, y_, right, bottom});
}

void View::AddDrawable(Drawable* drawable, uint32_t z) {
  AddDrawableAt(drawable, 0, 0, w_, h_, z);
}

void View::AddDrawableAt(Drawable* drawable, int32_t x, int32_t y, int32_t w, int32_t h,
                         uint32_t z) {
  drawable->view = this;
  drawables_.Insert(drawable, z);
  drawable->SetPos(x, y);
  // w and h count only for a drawable that follows the view's size; another keeps the size it has.
  if (drawable->flags & kDrawableFollowsViewSize) drawable->SetSize(w, h);
  if (drawable->flags & kDrawableFollowsViewOrigin) drawable->SetOrigin(originX_, originY_);
}

int View::RemoveDrawable(Drawable* drawable) {
  if (drawables_.Remove(drawable) == 0) return 0;
  drawable->view = nullptr;
  return 1;
}

int View::DeleteDrawable(Drawable* drawable) {
  // A drawable that is not in this view is not deleted and stays the caller's.
  if (RemoveDrawable(drawable) == 0) return 0;
  delete drawable;
  InvalidateAll();
  return 1;
}

void View::SetPos(int32_t x, int32_t y) {
  if (x == x_ && y == y_) return;
  // Must come before x_ and y_ change, because Bounds() reads them. InitGrid then drops this
  // view's own marks, so the whole view is marked again after it.
  InvalidateScreenArea(Bounds());
  x_ = x;
  y_ = y;
  InitGrid();
  InvalidateAll();
}

void View::SetSize(int32_t w, int32_t h) {
  if (w != w_ || h != h_) {
    InvalidateScreenArea(Bounds());
    w_ = w;
    h_ = h;
    InitGrid();
    InvalidateAll();
  }
  // Runs even when the size is unchanged, so followers are given the view's size again.
  for (int i = 0; i < drawables_.Count(); ++i) {
    Drawable* d = drawables_.At(i);
    if (d->flags & kDrawableFollowsViewSize) d->SetSize(w, h);
  }
}

void View::SetOrigin(int32_t x, int32_t y) {
  originX_ = x;
  originY_ = y;
  for (int i = 0; i < drawables_.Count(); ++i) {
    Drawable* d = drawables_.At(i);
    if (d->flags & kDrawableFollowsViewOrigin) d->SetOrigin(x, y);
  }
}

void View::ResetDirty() { InitGrid(); }

void View::InvalidateRect(const Rect& rect) {
  grid_.Mark(rect);
  if (application_ == nullptr) return;
  application_->InvalidateRect(Moved(rect, x_, y_));
}

void View::InvalidateAll() { InvalidateRect(Rect{0, 0, w_, h_}); }

void View::InvalidateScreenArea(const Rect& screen) {
  if (application_ == nullptr) {
    grid_.Mark(Moved(screen, -x_, -y_));
    return;
  }
  const ZList<View>& views = application_->Views();
  for (int i = 0; i < views.Count(); ++i) {
    View* v = views.At(i);
    // Each view marks the area in its own coordinates: screen column 60 is column 10 in a view at
    // x 50.
    v->grid_.Mark(Moved(screen, -v->x_, -v->y_));
  }
  application_->InvalidateRect(screen);
}

// Five bands cover the view from the top; row bounds truncate.
Rect View::BandClip() const {
  Rect clip{0, 0, w_, h_};
  // Band 0 draws the full height. With h_ = 272, band 3 covers rows 108 to 163; the next band
  // starts at 163, so truncation leaves no gap, and the fifth ends exactly at h_.
  if (RenderBand >= 1) {
    const int32_t b = (RenderBand - 1) % kBands;
    clip.top = b * h_ / kBands;
    clip.bottom = (b + 1) * h_ / kBands;
  }
  return clip;
}

void View::Draw(DrawTarget* target) {
  Rect clip = BandClip();
  IntersectRect(&clip, clip, Rect{target->left - x_, target->top - y_, target->right - x_,
                                  target->bottom - y_});
  // All visible drawables report before the grid is read; a mark made after ToRects would not be
  // in this draw's rectangles.
  for (int i = 0; i < drawables_.Count(); ++i) {
    Drawable* d = drawables_.At(i);
    if (d->visible & 1) d->CollectDirty();
  }
  rects_.Clear();
  grid_.ToRects(&rects_, clip);
  if (rects_.Count() == 0) return;
  DrawTarget viewTarget = *target;
  viewTarget.pixels = target->pixels + y_ * target->yStep + x_ * target->xStep;
  DrawRects(viewTarget);
}

void View::DrawRects(const DrawTarget& viewTarget) {
  // Drawables are the outer loop, so a lower one is finished in every rectangle before a higher
  // one paints over it.
  for (int i = 0; i < drawables_.Count(); ++i) {
    Drawable* d = drawables_.At(i);
    if ((d->visible & 1) == 0) continue;
    const Rect box{d->x, d->y, d->x + d->w, d->y + d->h};
    for (int r = 0; r < rects_.Count(); ++r) {
      const Rect& rect = rects_.At(r);
      if (!Touches(box, rect)) continue;
      Rect part;
      if (!IntersectRect(&part, box, rect)) continue;
      // A fresh copy for each call, so nothing Draw changes in its target reaches the next call.
      DrawTarget t = viewTarget;
      t.left = part.left;
      t.top = part.top;
      t.right = part.right;
      t.bottom = part.bottom;
      d->Draw(&t);
    }
  }
}
