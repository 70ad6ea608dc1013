// The motion path effect cues follow, and the angle a dragonfly's head is
// turned by: the ends, short lists, and values far outside any screen.
#include "combat/effects/move_path.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "combat/effects/angle_between.h"
#include "engine/fixed_math.h"
#include "tests/gfx/gfx_fixture.h"

namespace {

// The shipped path rule written out again, slowly and in 64 bits, with the
// short-list decisions: no tangents below three points.
std::vector<EffectPoint> SlowControls(const std::vector<EffectPoint>& p) {
  // From two points on, the list holds 3n - 2 controls: two at each end and three around each
  // inner point. Neighbouring cubic segments share a control, so segment k uses controls 3k to 3k
  // + 3.
  const int64_t n = int64_t(p.size());
  if (n == 0) return {};
  if (n == 1) return {p[0]};
  auto tangent = [&](int64_t i) {
    if (n < 3) return EffectPoint{0, 0};
    // The index is clamped to 1 .. n - 2, so an end point borrows the tangent of the inner point
    // next to it and p[j - 1] and p[j + 1] stay inside the list. For (0, 0), (40, 0), (40, 40) the
    // tangent is (40 / 4, 40 / 4) = (10, 10) at all three.
    const int64_t j = std::min(std::max<int64_t>(i, 1), n - 2);
    return EffectPoint{int32_t((int64_t(p[j + 1].x) - p[j - 1].x) / 4), int32_t((int64_t(p[j + 1].y) - p[j - 1].y) / 4)};
  };
  auto minus = [](EffectPoint a, EffectPoint t) { return EffectPoint{a.x - t.x, a.y - t.y}; };
  auto plus = [](EffectPoint a, EffectPoint t) { return EffectPoint{a.x + t.x, a.y + t.y}; };
  // The second control hangs on p[1], not on p[0]. With two points the tangent is zero and the
  // loop adds nothing, so the controls are p[0], p[1], p[1], p[1].
  std::vector<EffectPoint> c{p[0], minus(p[1], tangent(0))};
  for (int64_t i = 1; i < n - 1; ++i) {
    c.push_back(minus(p[i], tangent(i)));
    c.push_back(p[i]);
    c.push_back(plus(p[i], tangent(i)));
  }
  c.push_back(minus(p[n - 1], tangent(n - 1)));
  c.push_back(p[n - 1]);
  return c;
}

EffectPoint SlowPointAt(const std::vector<EffectPoint>& c, int64_t t) {
  const int64_t n = int64_t(c.size());
  if (n == 0) return {0, 0};
  // Fewer than four controls means a single point, which answers for any time; this test therefore
  // has to come before the one for the end.
  if (t < 1 || n < 4) return c[0];
  if (t >= 0x10000) return c[n - 1];
  // This is n / 3 with 8 fraction bits: 7 controls give 597, about 2.33 * 256.
  const int64_t a = ((n << 20) / 48) / 256;
  // Without the cap, late times would read past the last control: with 7 controls and t = 0xFFFF,
  // 597 * 255 >> 16 is 2, but the last segment is 1.
  const int64_t seg = std::min((n - 4) / 3, (a * (t / 256)) >> 16);
  // The segment count with 4 fraction bits: 16 for 4 controls, 32 for 7.
  const int64_t len = ((n / 3) << 16) >> 12;
  const int64_t u = (t - (seg << 20) / len) / 256;
  // Stretches the time within the segment to 0 .. 1 in 16.16. One segment gives a divisor of 1600,
  // so u = 128 becomes 32768, one half; two segments give 800, so u grows twice as fast.
  const int64_t s = (u * 409600) / ((0x6400000 / len) / 4096);
  const int64_t s8 = s / 256, r8 = (0x10000 - s) / 256;
  // Cubic Bezier weights out of 256. At one half, s8 and r8 are both 128 and the weights are 32,
  // 96, 96, 32. Each division truncates, so the order of the operations is part of the rule and
  // regrouping them may break the exact comparisons.
  const int64_t w[4] = {r8 * r8 / 256 * r8 / 256, (3 * s8) * r8 / 256 * r8 / 256, (3 * s8) * s8 / 256 * r8 / 256,
                        s8 * s8 / 256 * s8 / 256};
  int64_t x = 0, y = 0;
  for (int i = 0; i < 4; ++i) {
    x += int64_t(c[3 * seg + i].x) * 256 * w[i];
    y += int64_t(c[3 * seg + i].y) * 256 * w[i];
  }
  // The factor 256 and the weights' own 256 make 65536, which is divided out once after summing,
  // so the four terms are not rounded separately.
  return {int32_t(x / 65536), int32_t(y / 65536)};
}

class MovePathTest : public GfxTest {};

TEST_F(MovePathTest, PathsStartOnTheirFirstPointAndEndOnTheirLast) {
  struct Row {
    std::vector<EffectPoint> points;
    int32_t t;
    EffectPoint at;
  };
  const Row rows[] = {
      {{}, 0x8000, {0, 0}},
      {{{7, 9}}, 0, {7, 9}},
      {{{7, 9}}, 0x8000, {7, 9}},
      {{{7, 9}}, 0x10000, {7, 9}},
      {{{0, 0}, {10, 20}}, 0, {0, 0}},
      {{{0, 0}, {10, 20}}, 0x10000, {10, 20}},
      {{{0, 0}, {10, 20}}, 0x20000, {10, 20}},
      {{{0, 0}, {10, 20}}, -5, {0, 0}},
      {{{0, 0}, {-36, -6}, {0, 0}}, 0x10000, {0, 0}},
      {{{0, 0}, {-36, -6}, {0, 0}}, 0, {0, 0}},
      {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}, 0x10000, {9, 10}},
  };
  for (const Row& r : rows) {
    // The first row passes a count of 0, where the data pointer may be null.
    MovePath path(r.points.data(), int32_t(r.points.size()));
    const EffectPoint p = path.PointAt(r.t);
    EXPECT_EQ(p.x, r.at.x) << r.points.size() << " points at " << r.t;
    EXPECT_EQ(p.y, r.at.y) << r.points.size() << " points at " << r.t;
  }
}

TEST_F(MovePathTest, ControlsFollowTheTangentsOfTheNeighbours) {
  const EffectPoint points[] = {{0, 0}, {40, 0}, {40, 40}};
  MovePath path(points, 3);
  ASSERT_EQ(path.ControlCount(), 7);
  const EffectPoint t = path.Tangent(1);
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.y, 10);
  EXPECT_EQ(path.Control(1).x, 30) << "point 1 minus its tangent";
  EXPECT_EQ(path.Control(4).y, 10) << "point 1 plus its tangent";
  // By the written-out rule, half time is the very start of the second segment, which is point 1,
  // (40, 0). The bounds below leave some room around it.
  const EffectPoint mid = path.PointAt(0x8000);
  EXPECT_GT(mid.x, 30);
  EXPECT_LT(mid.y, 10);
}

TEST_F(MovePathTest, PointsAnywhereInTheInt32RangeStayInIt) {
  // Differences between these neighbours do not fit 32 bits, so the tangents need wider
  // arithmetic.
  const EffectPoint points[] = {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {INT32_MIN, 0}};
  MovePath path(points, 3);
  // The values are not compared; the loop just takes the extremes through the arithmetic along the
  // whole path.
  for (int32_t t = 0; t <= 0x10000; t += 0x1000) {
    const EffectPoint p = path.PointAt(t);
    (void)p;
  }
  EXPECT_EQ(path.PointAt(0x10000).x, INT32_MIN);
  std::vector<EffectPoint> many(300, EffectPoint{1, 1});
  MovePath capped(many.data(), 300);
  // The path keeps 256 points at most.
  EXPECT_EQ(capped.PointCount(), 256);
}

TEST_F(MovePathTest, ShortAndLongListsAtTheEndsTheMiddleAndOutsideFollowTheRule) {
  const std::vector<std::vector<EffectPoint>> lists = {
      {}, {{7, 9}}, {{0, 0}, {40, -20}}, {{0, 0}, {40, 0}, {40, 40}}, {{5, 5}, {60, 0}, {90, 70}, {20, 90}, {-30, 10}}};
  const int32_t times[] = {0, 1, 0x8000, 0x10000, -1, 0x10001, INT32_MIN, INT32_MAX};
  for (const auto& points : lists) {
    MovePath path(points.data(), int32_t(points.size()));
    const std::vector<EffectPoint> controls = SlowControls(points);
    ASSERT_EQ(path.ControlCount(), int32_t(controls.size()));
    for (const int32_t t : times) {
      const EffectPoint got = path.PointAt(t), want = SlowPointAt(controls, t);
      EXPECT_EQ(got.x, want.x) << points.size() << " points at " << t;
      EXPECT_EQ(got.y, want.y) << points.size() << " points at " << t;
      // A time of 1 still gives the first point exactly: t / 256 is 0, so the whole weight lies on
      // the first control.
      if (!points.empty() && t <= 1) {
        EXPECT_EQ(got.x, points.front().x) << points.size() << " points at " << t;
      }
      if (!points.empty() && t >= 0x10000) {
        EXPECT_EQ(got.y, points.back().y) << points.size() << " points at " << t;
      }
    }
  }
  // Two points: zero tangents, so the middle lies on the straight line.
  const EffectPoint two[] = {{0, 0}, {400, -200}};
  const EffectPoint mid = MovePath(two, 2).PointAt(0x8000);
  // The cross product with the line's direction is 0 on the line; 800 allows y to be two off. Both
  // inner controls sit on the last point, so half time gives (350, -175), well past the half-way
  // point.
  EXPECT_LE(std::abs(mid.x * -200 - mid.y * 400), 400 * 2) << mid.x << "," << mid.y;
}

TEST_F(MovePathTest, RandomPathsMatchTheRuleWrittenOutIn64Bits) {
  std::mt19937 random(44);
  // At most 40 points, far below the path's cap of 256, which SlowControls does not imitate. The
  // time range includes 0x10000, so the end itself can be drawn.
  std::uniform_int_distribution<int32_t> coordinate(-30000, 30000), count(2, 40), time(0, 0x10000);
  for (int round = 0; round < 300; ++round) {
    std::vector<EffectPoint> points(size_t(count(random)));
    for (EffectPoint& p : points) p = EffectPoint{coordinate(random), coordinate(random)};
    MovePath path(points.data(), int32_t(points.size()));
    const std::vector<EffectPoint> controls = SlowControls(points);
    for (int k = 0; k < 20; ++k) {
      const int32_t t = time(random);
      const EffectPoint got = path.PointAt(t), want = SlowPointAt(controls, t);
      ASSERT_EQ(got.x, want.x) << "round " << round << " at " << t;
      ASSERT_EQ(got.y, want.y) << "round " << round << " at " << t;
    }
  }
}

TEST_F(MovePathTest, ThePathKeepsNoPointerToTheGivenPoints) {
  std::vector<EffectPoint> points = {{0, 0}, {40, 0}, {40, 40}};
  MovePath path(points.data(), 3);
  const EffectPoint before = path.PointAt(0x8000);
  // Overwrites the old coordinates before the storage may shrink, so a path still reading the
  // vector would give a different point.
  points.assign(3, EffectPoint{-999, -999});
  points.shrink_to_fit();
  const EffectPoint after = path.PointAt(0x8000);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(path.Tangent(1).x, 10);
}

// The shipped angle rule with 64-bit squares: exact where FixSqrt's
// argument fits 31 bits.
int32_t SlowAngle(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const int64_t dx = std::llabs(x0 - x1) << 16, dy = std::llabs(y0 - y1) << 16;
  // Dropping 8 of the 16 fraction bits before squaring leaves the sum with 16 again, the squared
  // distance in 16.16. It fits int32 up to a squared distance of 32767.
  const int64_t sum = (dy / 256) * (dy / 256) + (dx / 256) * (dx / 256);
  const int64_t d = FixSqrt(int32_t(sum));
  // dy gets 20 fraction bits and d keeps 4, so the quotient is the cosine in 16.16. Equal points
  // have no distance and take 0 instead of dividing by it.
  const int64_t cosine = d / 4096 == 0 ? 0 : (dy << 4) / (d / 4096);
  int32_t a = FixArcCos(int32_t(cosine)) >> 16;
  // The arc cosine is the angle from the vertical, 0 to 90, and the signs of the offsets place it
  // in its quadrant. For an offset of (10, 10) it is 45, which becomes 45 + 180 = 225 and, after
  // the quarter turn below, 135.
  if (x1 < x0) a = y1 < y0 ? a : 180 - a;
  else a = y1 >= y0 ? a + 180 : 360 - a;
  // Straight up gives 360 - 0 = 360; the remainder makes that 0, and -90 is then lifted to 270.
  a = a % 360 - 90;
  return a < 0 ? a + 360 : a;
}

TEST(AngleBetween, EveryOffsetWithin480FollowsTheRuleAndTheTrueAngle) {
  int worst = 0;
  for (int32_t dy = -480; dy <= 480; ++dy) {
    for (int32_t dx = -480; dx <= 480; ++dx) {
      const int32_t got = AngleBetween(1000, 2000, 1000 + dx, 2000 + dy);
      ASSERT_GE(got, 0);
      ASSERT_LT(got, 360);
      // Beyond this distance, as at (182, 0) with a square of 33124, SlowAngle's sum no longer
      // fits FixSqrt's argument, so just the range and the true angle are checked there.
      if (int64_t(dx) * dx + int64_t(dy) * dy <= INT32_MAX / 65536) {
        ASSERT_EQ(got, SlowAngle(1000, 2000, 1000 + dx, 2000 + dy)) << dx << "," << dy;
      }
      if (dx == 0 && dy == 0) continue;
      // 180 - atan2, the way the effects turn a sprite (90 below, 270 above).
      const double truth = std::fmod(180.0 - std::atan2(double(dy), double(dx)) * 180.0 / M_PI + 360.0, 360.0);
      double off = std::fabs(got - truth);
      // Measures the shorter way round, so 359 against 1 counts as 2 degrees and not 358.
      off = std::min(off, 360.0 - off);
      worst = std::max(worst, int(std::ceil(off)));
    }
  }
  // Whole degrees from a table in whole degrees (89 for acos(0)), and a
  // square-root table up to 1.5 % off, which near the axes, where the arc
  // cosine is steepest, moves the angle by up to 8 degrees.
  EXPECT_LE(worst, 8);
}

TEST(AngleBetween, AboveIs270BelowIs90AndEqualPointsGiveAnAnswer) {
  struct Row {
    int32_t x0, y0, x1, y1, degrees;
  };
  // Equal points take a cosine of 0, hence 89 + 180 - 90 = 179. In the last row the offsets do not
  // fit int32, yet the diagonal must still come out as 135.
  const Row rows[] = {
      {0, 0, 0, -10, 270}, {0, 0, 0, 10, 90},  {5, 5, 5, 5, 179},
      {0, 0, -10, 0, 1},  // the table's arc cosine of 0 is 89 degrees
      {0, 0, 10, 10, 135}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 135},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(AngleBetween(r.x0, r.y0, r.x1, r.y1), r.degrees) << r.x1 << "," << r.y1;
  }
}

}  // namespace
