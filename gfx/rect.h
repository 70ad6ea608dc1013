// Rect: a screen or view rectangle in pixels, right and bottom exclusive.
// Plain value record (16 bytes); empty when top >= bottom or left >= right.
// Every consumer skips empty rects, so clipping may leave them behind.
#pragma once

#include <cstdint>

struct Rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;

  bool IsEmpty() const { return top >= bottom || left >= right; }
};

// out is always written, also when empty; out may alias a or b.
inline bool IntersectRect(Rect* out, const Rect& a, const Rect& b) {
  const Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
               a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  *out = r;
  return !r.IsEmpty();
}
