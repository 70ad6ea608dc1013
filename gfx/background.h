// Background: a drawable that fills its part of the View with one RGB565
// colour; screens put one at the bottom of a View (all of them black).
// Owned by its View; its size and origin follow the View. Black is a plain
// memory clear, one block when the clip spans whole rows of the target.
#pragma once

#include <cstdint>

#include "gfx/drawable.h"

class Background : public Drawable {
 public:
  Background();
  ~Background() override = default;
  void Draw(DrawTarget* target) override;

  // Stores the colour and marks the background's own box.
  void SetColor(uint16_t colour);
  uint16_t Color() const { return colour_; }

 private:
  uint16_t colour_ = 0;
};
