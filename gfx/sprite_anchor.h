// The anchor bits of a sprite, one axis at a time: GRAB_RIGHT (or
// GRAB_BOTTOM) alone puts the position at the far edge of the picture,
// GRAB_HCENTER (or GRAB_VCENTER) alone in its middle; both bits of a pair or
// neither put it at the near edge. Shared by the blitters and the sprite's
// own box and hit tests so that they agree on where a picture lies.
#pragma once

#include <cstdint>

#include "gfx/sprite_flags.h"

enum class Anchor { kNear, kFar, kCentre };

inline Anchor AxisAnchor(uint32_t flags, uint32_t far, uint32_t centre) {
  const uint32_t bits = flags & (far | centre);
  if (bits == far) return Anchor::kFar;
  if (bits == centre) return Anchor::kCentre;
  return Anchor::kNear;
}
inline Anchor HorizontalAnchor(uint32_t flags) {
  return AxisAnchor(flags, SpriteFlags::GRAB_RIGHT, SpriteFlags::GRAB_HCENTER);
}
inline Anchor VerticalAnchor(uint32_t flags) {
  return AxisAnchor(flags, SpriteFlags::GRAB_BOTTOM, SpriteFlags::GRAB_VCENTER);
}

// Where a picture of `size` pixels drawn for `origin` starts on its axis
// (the half truncates toward zero).
inline int64_t DrawnStart(Anchor anchor, int64_t origin, int64_t size) {
  if (anchor == Anchor::kFar) return origin - size;
  if (anchor == Anchor::kCentre) return origin - size / 2;
  return origin;
}
