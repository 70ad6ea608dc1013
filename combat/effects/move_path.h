// MovePath: a smooth path through a list of points (cubic segments, one
// between each two points, tangents from the neighbours), sampled by a
// 16.16 parameter from 0 (the first point) to 0x10000 (the last). Owned by
// the effect cue that follows it; it keeps its own copy of the points, so
// the parsed file may go. Arithmetic is the shipped 32-bit fixed point;
// only the products with the points and the final sum are 64-bit (points
// may be any int32). Short lists: none gives (0, 0), one point that point,
// two a straight segment; points past kMaxPlacePoints are ignored.
#pragma once

#include <cstdint>

#include "combat/effect_point.h"
#include "engine/heap_object.h"

class MovePath : public HeapObject {
 public:
  MovePath(const EffectPoint* points, int32_t n);
  MovePath(const MovePath&) = delete;
  MovePath& operator=(const MovePath&) = delete;
  ~MovePath();

  EffectPoint PointAt(int32_t t) const;
  // (p[j + 1] - p[j - 1]) / 4 with j = i kept within 1 .. n - 2; 0 for n < 3.
  EffectPoint Tangent(int32_t i) const;
  int32_t PointCount() const { return n_; }
  int32_t ControlCount() const { return c_; }
  EffectPoint Control(int32_t i) const { return controls_[i]; }

 private:
  int32_t n_ = 0;
  int32_t c_ = 0;  // 3n - 2 controls
  EffectPoint* points_ = nullptr;
  EffectPoint* controls_ = nullptr;
};

// The path parameter of step s of n: s x 65536 / n, 0 when n is 0.
int32_t PathTime(int32_t step, int32_t nSteps);
