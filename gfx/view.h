// View: one rectangle of the screen and the drawables shown in it, drawn in
// ascending depth (equal depths in insertion order). Created by
// Application::CreateView and owned by the application's view list; owns its
// drawables. Marks go to its own grid (view coordinates) and, moved by the
// view's position, to the application's screen grid. Drawing redraws only
// the marked cells, one fifth of the height per render band; the marks stay
// until the application clears them after the present.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ordered_array.h"
#include "gfx/dirty_grid.h"
#include "gfx/draw_target.h"
#include "gfx/rect.h"
#include "gfx/rect_list.h"

class Application;
class Drawable;

class View : public HeapObject {
 public:
  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  // Detaches every drawable, then deletes them all.
  ~View();

  // Attaches at depth z and places it at (0, 0), following the view's size
  // and origin when its flags ask for that.
  void AddDrawable(Drawable* drawable, uint32_t z);
  void AddDrawableAt(Drawable* drawable, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t z);
  // Detaches without deleting; 1 when it was there, else 0.
  int RemoveDrawable(Drawable* drawable);
  // Detaches, deletes and invalidates the whole view; 1 when it was there.
  int DeleteDrawable(Drawable* drawable);

  // A change of position or size marks the old screen area (in every view of
  // the application) and the whole view at its new place; the grid is laid
  // anew for the new rectangle.
  void SetPos(int32_t x, int32_t y);
  void SetSize(int32_t w, int32_t h);
  void SetOrigin(int32_t x, int32_t y);

  void ResetDirty();
  void InvalidateRect(const Rect& rect);  // view coordinates
  void InvalidateAll();
  // Redraws this frame's band of the marked area. The target holds the back
  // buffer's top-left pixel, and in its clip the back buffer's bounds in
  // screen coordinates: the view never draws outside them. Each visible
  // drawable is drawn once per marked rect it overlaps, clipped to it, with
  // the target moved to the view's top-left and the clip in view
  // coordinates. The target is left as it came.
  void Draw(DrawTarget* target);

  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  int32_t W() const { return w_; }
  int32_t H() const { return h_; }
  int32_t OriginX() const { return originX_; }
  int32_t OriginY() const { return originY_; }
  const DirtyGrid& Grid() const { return grid_; }
  const ZList<Drawable>& Drawables() const { return drawables_; }
  Application* GetApplication() const { return application_; }
  void SetApplication(Application* application) { application_ = application; }

 private:
  Rect Bounds() const { return Rect{x_, y_, x_ + w_, y_ + h_}; }
  Rect BandClip() const;
  void InitGrid();
  // Marks a screen area in the screen grid and in every view of the
  // application (this one included) at their own offsets.
  void InvalidateScreenArea(const Rect& screen);
  void DrawRects(const DrawTarget& viewTarget);

  ZList<Drawable> drawables_;
  int32_t x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  int32_t originX_ = 0, originY_ = 0;
  DirtyGrid grid_;
  Application* application_ = nullptr;
  RectList rects_;  // this draw's marked rects; kept to reuse its storage
};

// A screen's layer (or any drawable) goes: deleted from its view (in none,
// deleted alone) and forgotten; null does nothing.
template <typename T>
void DeleteAndForget(T** drawable) {
  if (*drawable == nullptr) return;
  if ((*drawable)->view != nullptr) (*drawable)->view->DeleteDrawable(*drawable);
  else delete *drawable;
  *drawable = nullptr;
}
