// BlitClip: what a layer hands to a blitter with each sprite: the offset
// that turns a sprite's layer position into target coordinates, and the
// clip rectangle in target coordinates (right and bottom exclusive) that
// the blitter never draws outside. An empty clip draws nothing.
#pragma once

#include <cstdint>

struct BlitClip {
  int32_t offsetX;  // subtracted from the sprite's x
  int32_t offsetY;  // subtracted from the sprite's y
  int32_t top;
  int32_t left;
  int32_t right;
  int32_t bottom;
};
