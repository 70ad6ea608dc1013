// ScreenTint: a drawable that blends everything below it in its View toward
// one RGB565 colour by a level from 0 (no effect) to 32 (the colour alone).
// The game's faders and the dimming behind dialogues are tints. Owned by its
// View; size and origin follow the View. A change of colour or level marks
// the whole View, since the tint changes every pixel under it; setting the
// same value again marks it too.
#pragma once

#include <cstdint>

#include "gfx/drawable.h"
#include "gfx/pixel_ops.h"

class ScreenTint : public Drawable {
 public:
  static constexpr uint32_t kMaxLevel = kOpaqueAlpha;

  ScreenTint();
  ~ScreenTint() override = default;
  void Draw(DrawTarget* target) override;

  // Both mark the whole View, also when the value does not change.
  void SetColor(uint16_t colour);
  // Levels outside 0..32 are clamped.
  void SetLevel(int32_t level);
  // Moves the level by delta within 0..32; 0 when it did not change (and
  // nothing is marked), else 1. Fades call it once per tick until it gives 0.
  int AdjustLevel(int32_t delta);

  uint16_t Color() const { return colour_; }
  uint32_t Level() const { return level_; }

 private:
  uint16_t colour_ = 0;
  uint32_t level_ = 0;
};
