#include "gfx/view.h"

#include "engine/application.h"
#include "gfx/drawable.h"

View::View() { grid_.Init(Bounds()); }

View::~View() {
  for (int i = 0; i < drawables_.Count(); ++i) drawables_.At(i)->view = nullptr;
  drawables_.Clear();
}

void View::AddDrawable(Drawable* drawable, uint32_t z) {
  AddDrawableAt(drawable, 0, 0, w_, h_, z);
}

void View::AddDrawableAt(Drawable* drawable, int32_t x, int32_t y, int32_t w, int32_t h,
                         uint32_t z) {
  drawable->view = this;
  drawables_.Insert(drawable, z);
  drawable->SetPos(x, y);
  if (drawable->flags & kDrawableFollowsViewSize) drawable->SetSize(w, h);
  if (drawable->flags & kDrawableFollowsViewOrigin) drawable->SetOrigin(originX_, originY_);
}

int View::RemoveDrawable(Drawable* drawable) {
  if (drawables_.Remove(drawable) == 0) return 0;
  drawable->view = nullptr;
  return 1;
}

int View::DeleteDrawable(Drawable* drawable) {
  if (RemoveDrawable(drawable) == 0) return 0;
  delete drawable;
  InvalidateAll();
  return 1;
}

void View::SetPos(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  grid_.Init(Bounds());
}

void View::SetSize(int32_t w, int32_t h) {
  w_ = w;
  h_ = h;
  grid_.Init(Bounds());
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

void View::ResetDirty() { grid_.Init(Bounds()); }

void View::InvalidateRect(const Rect& rect) {
  grid_.Mark(rect);
  if (application_ == nullptr) return;
  application_->InvalidateRect(
      Rect{rect.left + x_, rect.top + y_, rect.right + x_, rect.bottom + y_});
}

void View::InvalidateAll() { InvalidateRect(Rect{0, 0, w_, h_}); }

// The band clipping and the drawing of the marked rects come with the
// drawables that use them.
void View::Draw(DrawTarget*) {}
