/*
 * Turns a list of points into the controls of joined cubic curves once, in the constructor, and
 * evaluates them on demand. PathTime makes the parameter from a step count; PointAt finds the
 * segment and the position inside it, gets four weights from Weights and mixes four controls with
 * Blend. Neighbouring segments share an end control, so segment k starts at control 3k.
 */
#include "combat/effects/move_path.h"

#include <cstring>

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "engine/heap.h"

namespace {

EffectPoint Offset(EffectPoint p, EffectPoint t, int sign) {
  return EffectPoint{Saturate32(int64_t(p.x) + sign * int64_t(t.x)),
                     Saturate32(int64_t(p.y) + sign * int64_t(t.y))};
}

// Bezier weights of the 16.16 position s inside a segment, in 8.8 steps,
// each product divided by 256 as it goes.
void Weights(int32_t s, int32_t w[4]) {
  // At s = 0x8000 both s8 and r8 are 128 and the weights are 32, 96, 96, 32, totalling 256, which
  // Blend counts as one whole.
  const int32_t s8 = s / 256, r8 = (0x10000 - s) / 256;
  w[0] = r8 * r8 / 256 * r8 / 256;
  w[1] = (3 * s8) * r8 / 256 * r8 / 256;
  w[2] = (3 * s8) * s8 / 256 * r8 / 256;
  w[3] = s8 * s8 / 256 * s8 / 256;
}

int32_t Blend(const int32_t c[4], const int32_t w[4]) {
  int64_t sum = 0;
  for (int i = 0; i < 4; ++i) sum += int64_t(c[i]) * 256 * w[i];
  return Saturate32(sum / 65536);
}

}  // namespace

MovePath::MovePath(const EffectPoint* points, int32_t n) {
  n_ = n < 0 ? 0 : n > kMaxPlacePoints ? kMaxPlacePoints : n;
  if (n_ == 0) return;
  points_ = static_cast<EffectPoint*>(MemAlloc(sizeof(EffectPoint) * size_t(n_)));
  memcpy(points_, points, sizeof(EffectPoint) * size_t(n_));
  c_ = 3 * n_ - 2;
  controls_ = static_cast<EffectPoint*>(MemAlloc(sizeof(EffectPoint) * size_t(c_)));
  if (n_ == 1) {
    controls_[0] = points_[0];
    return;
  }
  int32_t k = 0;
  controls_[k++] = points_[0];
  // Tangent reads n_ and points_, so both must be set before this first call.
  controls_[k++] = Offset(points_[1], Tangent(0), -1);
  for (int32_t i = 1; i < n_ - 1; ++i) {
    controls_[k++] = Offset(points_[i], Tangent(i), -1);
    controls_[k++] = points_[i];
    controls_[k++] = Offset(points_[i], Tangent(i), 1);
  }
  controls_[k++] = Offset(points_[n_ - 1], Tangent(n_ - 1), -1);
  controls_[k] = points_[n_ - 1];
}

MovePath::~MovePath() {
  MemFree(points_);
  MemFree(controls_);
}

EffectPoint MovePath::Tangent(int32_t i) const {
  if (n_ < 3) return EffectPoint{0, 0};
  const int32_t j = i < 1 ? 1 : i > n_ - 2 ? n_ - 2 : i;
  const EffectPoint a = points_[j - 1], b = points_[j + 1];
  return EffectPoint{Saturate32((int64_t(b.x) - a.x) / 4), Saturate32((int64_t(b.y) - a.y) / 4)};
}

EffectPoint MovePath::PointAt(int32_t t) const {
  if (c_ == 0) return EffectPoint{0, 0};
  if (t < 1 || c_ < 4) return controls_[0];
  if (t >= 0x10000) return controls_[c_ - 1];
  // a / 256 is about c_ / 3. With four points c_ is 10 and a is 853, so t = 0x8000 falls in
  // segment 1.
  const int32_t a = ((c_ << 20) / 48) / 256;
  int32_t seg = (a * (t / 256)) >> 16;
  // Near the end the estimate runs one too far: with 10 controls t = 0xFF00 gives 3, whose four
  // controls would reach past the array.
  if (seg > (c_ - 4) / 3) seg = (c_ - 4) / 3;
  const int32_t len = ((c_ / 3) << 16) >> 12;
  const int32_t u = (t - (seg << 20) / len) / 256;
  // Continuing with four points and t = 0x8000: len is 48, u is 42 and the divisor 533, so s is
  // 32276, about mid-segment.
  const int32_t s = Divide(u * 409600, (0x6400000 / len) / 4096);
  int32_t w[4];
  Weights(s, w);
  const EffectPoint* c = controls_ + 3 * seg;
  const int32_t xs[4] = {c[0].x, c[1].x, c[2].x, c[3].x};
  const int32_t ys[4] = {c[0].y, c[1].y, c[2].y, c[3].y};
  return EffectPoint{Blend(xs, w), Blend(ys, w)};
}

int32_t PathTime(int32_t step, int32_t nSteps) {
  if (nSteps <= 0) return 0;
  return Saturate32(int64_t(step) * 65536 / nSteps);
}
