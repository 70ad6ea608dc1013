// The motion path effect cues follow, and the angle a dragonfly's head is
// turned by: the ends, short lists, and values far outside any screen.
#include "combat/effects/move_path.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "combat/effects/angle_between.h"
#include "tests/gfx/gfx_fixture.h"

namespace {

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
  const EffectPoint mid = path.PointAt(0x8000);
  EXPECT_GT(mid.x, 30);
  EXPECT_LT(mid.y, 10);
}

TEST_F(MovePathTest, PointsAnywhereInTheInt32RangeStayInIt) {
  const EffectPoint points[] = {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {INT32_MIN, 0}};
  MovePath path(points, 3);
  for (int32_t t = 0; t <= 0x10000; t += 0x1000) {
    const EffectPoint p = path.PointAt(t);
    (void)p;
  }
  EXPECT_EQ(path.PointAt(0x10000).x, INT32_MIN);
  std::vector<EffectPoint> many(300, EffectPoint{1, 1});
  MovePath capped(many.data(), 300);
  EXPECT_EQ(capped.PointCount(), 256);
}

TEST(AngleBetween, AboveIs270BelowIs90AndEqualPointsGiveAnAnswer) {
  struct Row {
    int32_t x0, y0, x1, y1, degrees;
  };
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
