// Drawable: the base of everything a View draws (layers, backgrounds, tints,
// text effects). Owned by its View's depth list; position, size and origin in
// view pixels. Change operations invalidate before they store and only when
// the value changes; Invalidate reaches the View only while attached.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "gfx/draw_target.h"

class View;

enum DrawableFlags : uint32_t {
  kDrawableOriginInvalidates = 8,  // content scrolls with the origin
  kDrawableFollowsViewSize = 32,
  kDrawableFollowsViewOrigin = 64,
};

class Drawable : public HeapObject {
 public:
  Drawable() = default;
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;
  // Leaves the View first when still attached.
  virtual ~Drawable();
  virtual void SetPos(int32_t x, int32_t y);
  virtual void SetSize(int32_t w, int32_t h);
  virtual void SetOrigin(int32_t x, int32_t y);
  // Draws the part inside the target's clip; target->pixels is the View's
  // top-left pixel.
  virtual void Draw(DrawTarget* target) = 0;
  // Reports what changed since the last draw through View::InvalidateRect.
  virtual void CollectDirty();
  // Marks the whole box in the View and sets wholeInvalid.
  virtual void Invalidate();

  uint32_t flags = 0;
  View* view = nullptr;  // not owned; set by View::AddDrawable
  uint32_t wholeInvalid = 1;
  uint32_t visible = 1;  // bit 0: drawn and asked for dirty rects
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t originX = 0, originY = 0;
};
