// Rect equality and printing for test expectations.
#pragma once

#include <ostream>

#include "gfx/rect.h"

// Edges are compared exactly, so two empty rectangles with different edges are unequal.
inline bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// GoogleTest finds this by argument-dependent lookup.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
