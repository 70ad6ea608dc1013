// The circling path: a trace of its points with the drift, the angle and
// both radii turning at their bounds; the end at Maxstep; divy 0 and
// values anywhere in the int32 range.
#include "combat/effects/circle_path.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

CircleValues Small() {
  CircleValues v{};
  v.count = 10;
  v.ox = 100, v.oy = 50, v.dx = 2, v.dy = 1;
  v.minRad1 = 20, v.maxRad1 = 22, v.minRad2 = 30, v.maxRad2 = 32;
  v.degStep = 90, v.radStep = 1, v.maxStep = 6, v.radChgSpeed = 1, v.divY = 2;
  return v;
}

TEST(CirclePath, TracesACircleWhoseCentreDriftsAndWhoseRadiiBreathe) {
  CirclePath path(nullptr, Small());
  std::vector<EffectPoint> got;
  for (int32_t step = 0; step <= 6; ++step) got.push_back(path.Next(step));
  // (x, y) = centre - (r2 cos a, r1 sin a / divy); the centre moves every
  // second call, the radii every call, each turning once past a bound.
  const std::vector<EffectPoint> want = {{68, 50}, {101, 41}, {131, 51}, {102, 63}, {72, 52}, {103, 41}, {0, 0}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << "step " << i;
    EXPECT_EQ(got[i].y, want[i].y) << "step " << i;
  }
  EXPECT_EQ(path.Angle(), 180) << "450 came back as 90; Maxstep moves nothing";
  EXPECT_EQ(path.Radius1(), 20) << "back down: 20 21 22 23 22 21 20";
  EXPECT_EQ(path.CentreX(), 103);
}

TEST(CirclePath, ARadiusTimerSlowsTheBreathingAndDivy0LeavesTheCentreLine) {
  CircleValues v = Small();
  v.radChgSpeed = 3;
  v.divY = 0;
  v.maxStep = 100;
  CirclePath path(nullptr, v);
  std::vector<int32_t> radii;
  for (int32_t step = 0; step < 6; ++step) {
    const EffectPoint p = path.Next(step);
    EXPECT_EQ(p.y, path.CentreY()) << "divy 0 gives 0";
    radii.push_back(path.Radius1());
  }
  EXPECT_EQ(radii, (std::vector<int32_t>{20, 20, 21, 21, 21, 22}));
}

TEST(CirclePath, AnyValuesStayInRangeAndTheAngleWithin360) {
  const int32_t extremes[] = {INT32_MIN, -1000, -1, 0, 1, 7, 1000, INT32_MAX};
  for (const int32_t e : extremes) {
    CircleValues v{e, e, e, e, e, e, -e, e, e, e, e, 50, e, e};
    CirclePath path(nullptr, v);
    for (int32_t step = 0; step < 50; ++step) {
      path.Next(step);
      ASSERT_GE(path.Angle(), -360) << e;
      ASSERT_LE(path.Angle(), 360) << e;
    }
  }
}

}  // namespace
