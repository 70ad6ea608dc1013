// Traces of the snake: its segments as made, their lives and fades (with
// the guards against segments that would never die or never fade), the
// orbit by the formulas, the step timers, the centre's drift, the pulses
// and the depth and alpha of the front and back halves.
#include <gtest/gtest.h>

#include <vector>

#include "combat/effect_params.h"
#include "combat/effects/snake.h"
#include "engine/fixed_math.h"
#include "tests/combat/copy_fixture.h"

namespace {

using namespace SpriteFlags;

constexpr char kOrb[] = "gfx\\orb.spr";

// The snake keys with their file defaults (Part of the effect file).
EffectParams SnakeDefaults() {
  EffectParams p{};
  p.count = 10;
  p.minRad1 = 60;
  p.minRad2 = 10;
  p.maxRad1 = 60;
  p.maxRad2 = 10;
  p.followUp = 10;
  p.dx = 10;
  p.dy = 1;
  p.animate = 1;
  p.alphaChg = 1;
  p.degStep = 10;
  p.radStep = 1;
  p.endAll = 1;
  p.origoStepX = p.origoStepY = p.origoSpeedX = p.origoSpeedY = 1;
  p.divX = p.divY = 1;
  p.move = 1;
  p.turnBackX = p.turnBackY = 1;
  return p;
}

// y (or x) as the formula gives it: ya = (r x sin) >> 16, then with a pulse
// ((M + (M x sin(D x 360 / M)) >> 16) x ya) / M - ya + c, else c - ya / D.
int32_t Axis(int32_t r, Fixed16 trig, int32_t d, int32_t m, bool pulse, int32_t c) {
  const int64_t a = (int64_t(r) * trig) >> 16;
  if (!pulse) return int32_t(c - (d == 0 ? 0 : a / d));
  if (m == 0) return int32_t(-a + c);
  const int64_t swing = m + ((int64_t(m) * FixSin(Fixed16((int64_t(d) * 360 / m % 360) * 65536))) >> 16);
  return int32_t(swing * a / m - a + c);
}

Fixed16 Sin(int32_t degrees) { return FixSin(Fixed16(degrees % 360 * 65536)); }
Fixed16 Cos(int32_t degrees) { return FixCos(Fixed16(degrees % 360 * 65536)); }

class SnakeTest : public CopyTest {
 protected:
  void SetUp() override {
    CopyTest::SetUp();
    SpriteDef* def = new SpriteDef(gBitmapCache);
    def->bitmap = Picture(copytest::Shape{8, 8, 2, false, false});
    def->frameHeight = 8;
    def->defFlags = TRANS_COLOR | RZ_ROTOZOOMED;
    def->AddAnimation("Anim", 0, "", "AB", "");
    gSpriteDefCache->AddUnnamed(def);
    gSpriteDefCache->Rename(def, kOrb);
  }
  int Layered() const { return layer_->Count() - 1; }  // without the backdrop
};

TEST_F(SnakeTest, SegmentsStartAboveTheLayerOnTheTemplate) {
  EffectParams p = SnakeDefaults();
  p.count = 6;
  Snake snake(layer_, kOrb, 50, 60, p);
  ASSERT_TRUE(snake.Loaded());
  EXPECT_EQ(snake.Count(), 6);
  EXPECT_EQ(Layered(), 6);
  const Sprite* s = snake.SegmentAt(0).sprite;
  EXPECT_EQ(s->x, 0);
  EXPECT_EQ(s->y, -20);
  EXPECT_EQ(s->z, 1000);
  EXPECT_EQ(s->flags, TRANS_COLOR | ALPHA_LAYER | RZ_ZOOMED) << "the resize field replaced";
  EXPECT_GE(s->animCur, 0) << "Anim plays";
  EXPECT_EQ(snake.SegmentAt(5).rA, 60);
  EXPECT_EQ(snake.SegmentAt(5).rB, 10);
  EXPECT_EQ(snake.CentreX(), 50);
}

TEST_F(SnakeTest, CountsAndFilesThatMakeNoSegments) {
  struct Row {
    int32_t count, made;
  };
  for (const Row& r : {Row{100, 64}, Row{64, 64}, Row{0, 0}, Row{-5, 0}}) {
    EffectParams p = SnakeDefaults();
    p.count = r.count;
    Snake snake(layer_, kOrb, 0, 0, p);
    EXPECT_EQ(snake.Count(), r.made) << r.count;
    if (r.made == 0) {
      EXPECT_EQ(snake.Update(), 0);
    }
  }
  Snake missing(layer_, "gfx\\none.spr", 0, 0, SnakeDefaults());
  EXPECT_FALSE(missing.Loaded());
  EXPECT_EQ(missing.Count(), 0);
  EXPECT_EQ(Layered(), 0);
}

// Updates until the snake has no segment left (at most `limit`).
int UpdatesToEnd(Snake& snake, int limit) {
  for (int u = 1; u <= limit; ++u) {
    if (snake.Update() == 0) return u;
  }
  return -1;
}

TEST_F(SnakeTest, LivesEndAndDeadSegmentsFadeOut) {
  struct Row {
    const char* name;
    int32_t ttl, endAll, followUp, alphaChg;
    int endsAt;
  };
  const Row rows[] = {
      {"TTL 0 with Endall fades from the first update", 0, 1, 10, 4, 8},
      {"fading by AlphaChg 1 takes 32 updates", 0, 1, 10, 1, 32},
      {"AlphaChg 0 deletes a dead segment at once", 0, 1, 10, 0, 1},
      {"a negative AlphaChg fades by its size", 0, 1, 10, -4, 8},
      {"a negative TTL is dead at once", -50, 1, 10, 8, 4},
      {"lives of TTL updates, then the fade", 10, 1, 10, 8, 13},
      {"without Endall each lives its delay longer", 10, 0, 5, 8, 13 + 2 * 5},
      {"a negative FollowUp without Endall is dead at once", 10, 0, -20, 8, 13},
      {"INT32_MIN fades as fast as it can", 0, 1, 10, INT32_MIN, 1},
  };
  for (const Row& r : rows) {
    EffectParams p = SnakeDefaults();
    p.count = 3;
    p.ttl = r.ttl;
    p.endAll = r.endAll;
    p.followUp = r.followUp;
    p.alphaChg = r.alphaChg;
    Snake snake(layer_, kOrb, 100, 100, p);
    EXPECT_EQ(UpdatesToEnd(snake, 200), r.endsAt) << r.name;
    EXPECT_EQ(Layered(), 0) << r.name;
  }
}

TEST_F(SnakeTest, ARingWithoutMoveStandsAtItsAngles) {
  EffectParams p = SnakeDefaults();
  p.count = 4;
  p.move = 0;
  p.degStep = 90;
  p.ttl = 100;
  p.dx = p.dy = 0;  // the centre stays
  p.radStep = 0;
  p.animate = 0;
  Snake snake(layer_, kOrb, 100, 80, p);
  // Segment i moves first at update i (0 and 1 at once), then every
  // fourth; DegStep is 0
  // without Move, so each keeps its angle i x 90.
  for (int u = 1; u <= 9; ++u) {
    snake.Update();
    for (int32_t i = 0; i < 4; ++i) {
      const SnakeSegment& g = snake.SegmentAt(i);
      EXPECT_EQ(g.angle, i * 90);
      if (u < i) {
        EXPECT_EQ(g.sprite->y, -20) << "segment " << i << " waits, update " << u;
        continue;
      }
      EXPECT_EQ(g.sprite->x, Axis(10, Cos(i * 90), 1, 0, false, 100)) << i;
      EXPECT_EQ(g.sprite->y, Axis(60, Sin(i * 90), 1, 0, false, 80)) << i;
      EXPECT_EQ(g.sprite->z, i == 1 ? 0 : 1000) << "behind for angles strictly between 0 and 180";
    }
  }
  EXPECT_EQ(snake.SegmentAt(0).sprite->zoom, 600) << "(60 + 10) x 1024 / 150 = 477, at least 600";
}

TEST_F(SnakeTest, SegmentsFollowTheOneBeforeByFollowUp) {
  EffectParams p = SnakeDefaults();
  p.count = 3;
  p.followUp = 3;
  p.ttl = 100;
  p.dx = p.dy = 0;
  std::vector<std::vector<int32_t>> angles;
  Snake snake(layer_, kOrb, 0, 0, p);
  for (int u = 1; u <= 8; ++u) {
    snake.Update();
    angles.push_back({snake.SegmentAt(0).angle, snake.SegmentAt(1).angle, snake.SegmentAt(2).angle});
  }
  // Segment 0 moves at updates 1 and 5; segment 1 at 3 and 7; segment 2 at 6.
  const std::vector<std::vector<int32_t>> want = {{10, 0, 0},  {10, 0, 0},  {10, 10, 0}, {10, 10, 0},
                                                  {20, 10, 0}, {20, 10, 10}, {20, 20, 10}, {20, 20, 10}};
  EXPECT_EQ(angles, want);
  p.startAll = 1;
  Snake all(layer_, kOrb, 0, 0, p);
  EXPECT_EQ(all.SegmentAt(2).angle, 6) << "StartAll spreads the angles instead";
  EXPECT_EQ(all.SegmentAt(2).timer, 0);
}

TEST_F(SnakeTest, RadiiBounceBetweenTheirBoundsAndSetTheZoom) {
  EffectParams p = SnakeDefaults();
  p.count = 1;
  p.ttl = 1000;
  p.minRad1 = 40;
  p.maxRad1 = 50;
  p.minRad2 = 60;
  p.maxRad2 = 70;
  p.radStep = 4;
  p.dx = p.dy = 0;
  Snake snake(layer_, kOrb, 0, 0, p);
  std::vector<int32_t> ra, zooms;
  for (int move = 0; move < 6; ++move) {
    for (int u = 0; u < 4; ++u) snake.Update();
    ra.push_back(snake.SegmentAt(0).rA);
    zooms.push_back(snake.SegmentAt(0).sprite->zoom);
  }
  EXPECT_EQ(ra, (std::vector<int32_t>{46, 42, 38, 42, 46, 50}));
  // The zoom takes the new rA and the old rB: (46 + 70) x 1024 / 150 = 791.
  EXPECT_EQ(zooms[0], 791);
}

TEST_F(SnakeTest, TheCentreDriftsAndTurnsBack) {
  EffectParams p = SnakeDefaults();
  p.count = 1;
  p.ttl = 1000;
  p.dy = 3;
  p.dx = 0;
  Snake snake(layer_, kOrb, 40, 100, p);
  std::vector<int32_t> ys;
  for (int u = 0; u < 12; ++u) {
    snake.Update();
    ys.push_back(snake.CentreY());
  }
  EXPECT_EQ(ys, (std::vector<int32_t>{99, 98, 97, 96, 97, 98, 99, 100, 101, 102, 103, 104}));
  EXPECT_EQ(snake.CentreX(), 40) << "dx 0: no drift";
  p.turnBackY = 0;
  Snake away(layer_, kOrb, 40, 100, p);
  for (int u = 0; u < 12; ++u) away.Update();
  EXPECT_EQ(away.CentreY(), 88) << "without turning back it drifts on";
}

TEST_F(SnakeTest, PulsesSqueezeTheCircleAndChooseFrontOrBack) {
  EffectParams p = SnakeDefaults();
  p.count = 1;
  p.ttl = 1000;
  p.dx = p.dy = 0;
  p.divStepY = 1;
  p.divSpeedY = 2;
  p.divMaxY = 3;
  p.degStep = 45;
  Snake snake(layer_, kOrb, 100, 100, p);
  std::vector<int32_t> divs;
  int32_t oldY = -20;
  for (int u = 1; u <= 16; ++u) {
    const SnakeSegment before = snake.SegmentAt(0);
    snake.Update();
    divs.push_back(snake.DivY());
    const SnakeSegment& g = snake.SegmentAt(0);
    if (g.angle == before.angle) continue;  // no move this update
    const int32_t y = Axis(before.rA, Sin(before.angle), snake.DivY(), 3, true, 100);
    EXPECT_EQ(g.sprite->y, y) << u;
    EXPECT_EQ(g.sprite->z, y <= oldY ? 10000 : 0) << u;
    EXPECT_EQ(g.sprite->alpha, y <= oldY ? 32 : 10) << u;
    oldY = y;
  }
  // Up every second update past 3, then back down to 1 and up again.
  EXPECT_EQ(divs, (std::vector<int32_t>{2, 2, 3, 3, 4, 4, 3, 3, 2, 2, 1, 1, 1, 1, 2, 2}));
}

TEST_F(SnakeTest, DivisorsOfZeroGiveZero) {
  EffectParams p = SnakeDefaults();
  p.count = 2;
  p.ttl = 100;
  p.dx = p.dy = 0;
  p.divY = 0;
  p.divX = 0;
  p.divStepX = 1;
  p.divMaxX = 0;
  p.divSpeedX = 0;
  Snake snake(layer_, kOrb, 30, 40, p);
  for (int u = 0; u < 20; ++u) snake.Update();
  EXPECT_EQ(snake.SegmentAt(0).sprite->y, 40) << "cy - ya / 0: the divide gives 0";
  EXPECT_EQ(snake.Count(), 2);
}

}  // namespace
