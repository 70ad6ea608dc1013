// The particle system over a 4 x 4 template at a fixed seed: skipped ticks,
// floors and walls, the three ways alphas go, gathering (where particles
// start for each Collectdir, how they home in), NoSquare's circle and its
// bound, zero divisors, removal in the middle of the list and the cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "combat/effects/particle_rules.h"
#include "combat/effects/particle_sys.h"
#include "tests/combat/effect_objects_fixture.h"

namespace {

constexpr int32_t kOne = 65536;

class ParticleSysTest : public EffectObjectTest {};

TEST_F(ParticleSysTest, Speed2MovesOnEveryThirdCallOnly) {
  ParticleValues v = Spray();
  v.speed = 2;
  ParticleSys sys(v);
  Particle* p = Inject(sys, 10 * kOne, 10 * kOne, 3 * kOne, 0, 100);
  std::vector<int32_t> xs, results;
  for (int call = 1; call <= 9; ++call) {
    results.push_back(sys.Update(0));
    xs.push_back(p->sprite->x);
  }
  EXPECT_EQ(results, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
  // 3 pixels, then 768 x 243 / 65536 = 2.85, damped again and again.
  EXPECT_EQ(xs, (std::vector<int32_t>{13, 13, 13, 15, 15, 15, 18, 18, 18}));
}

TEST_F(ParticleSysTest, AFloorOrWallStopsAParticleOnePixelShortAndBouncesItAtHalfSpeed) {
  struct Row {
    int32_t orientation;
    bool vertical;
  };
  for (const Row r : {Row{1, true}, Row{0, false}}) {
    ParticleValues v = Spray();
    v.bottom = 50;
    v.bottomOrientation = r.orientation;
    v.gx = r.vertical ? 0 : 3000;  // gravity toward the floor or the wall
    v.gy = r.vertical ? 3000 : 0;
    ParticleSys sys(v);
    const int32_t at = 45 * kOne, speed = 10 * kOne;
    Particle* p = r.vertical ? Inject(sys, 20 * kOne, at, 0, speed, 100) : Inject(sys, at, 20 * kOne, speed, 0, 100);
    p->gx = v.gx;
    p->gy = v.gy;
    sys.Update(0);
    const int32_t pos = r.vertical ? p->y : p->x, vel = r.vertical ? p->vy : p->vx;
    EXPECT_EQ(r.vertical ? p->sprite->y : p->sprite->x, 49) << r.orientation;
    EXPECT_EQ(pos, 49 * kOne);
    // Damped first ((10 px + gravity) / 256 x 243), then half of it reversed.
    EXPECT_EQ(vel, -((speed + 3000) / 256 * 243) * 16 / 32);
    for (int i = 0; i < 60; ++i) {
      sys.Update(0);
      ASSERT_LE(r.vertical ? p->sprite->y : p->sprite->x, 49) << "update " << i;
    }
    EXPECT_EQ(r.vertical ? p->sprite->x : p->sprite->y, 20) << "the other axis never moves";
  }
}

// The alpha after each update, then how many updates until the particle
// is gone; the one timer fires at 0 and only fading particles reset it.
TEST_F(ParticleSysTest, AlphasFadeInLifeAndOutAfterItOnTheSharedTimer) {
  struct Row {
    int32_t chgAlpha, alphaSpeed, ttl;
    std::vector<int32_t> alphas;  // after updates 1, 2, ...; -1 once gone
  };
  const Row rows[] = {
      // Gone the moment its life runs out.
      {0, 2, 3, {32, 32, 32, -1}},
      // Fades by 4 every third update once its life is over.
      {4, 2, 2, {32, 32, 28, 28, 28, 24, 24, 24, 20}},
      // Fades during its life, then on toward 0 (never back up to 32).
      {-4, 2, 5, {28, 24, 20, 16, 12, 8, 8, 8, 4, 4, 4, 0, -1}},
      // Every update with AlphaSpeed 0; a ChgAlpha past 32 ends at once.
      {-40, 0, 1, {0, -1}},
      {3, 0, 1, {32, 29, 26, 23, 20, 17, 14, 11, 8, 5, 2, 0, -1}},
  };
  for (const Row& r : rows) {
    ParticleValues v = Spray();
    v.chgAlpha = r.chgAlpha;
    v.alphaSpeed = r.alphaSpeed;
    v.ttl = r.ttl;
    v.s = 0;  // standing still
    ParticleSys sys(v);
    sys.Spawn();
    std::vector<int32_t> got;
    for (size_t i = 0; i < r.alphas.size(); ++i) {
      sys.Update(0);
      got.push_back(sys.Count() == 0 ? -1 : sys.At(0).sprite->alpha);
    }
    EXPECT_EQ(got, r.alphas) << "ChgAlpha " << r.chgAlpha << " AlphaSpeed " << r.alphaSpeed;
  }
}

TEST_F(ParticleSysTest, SeekStepsAFifthOfTheWayWithinTheSpeedAndJumpsTheLastPixels) {
  struct Row {
    EffectPoint at, target;
    int32_t speed;
    EffectPoint step;
  };
  const Row rows[] = {
      {{0, 0}, {100, 0}, 20, {20, 0}},    {{0, 0}, {200, -300}, 20, {20, -20}},
      {{96, 5}, {100, 5}, 20, {4, 0}},    {{-10, 0}, {0, 0}, 20, {2, 0}},
      {{7, 7}, {7, 7}, 20, {0, 0}},       {{0, 0}, {INT32_MAX, INT32_MIN}, INT32_MAX, {429496729, -429496729}},
      {{3, 9}, {0, 10}, 0, {0, 0}},
  };
  for (const Row& r : rows) {
    const EffectPoint s = SeekStep(r.at, r.target, r.speed);
    EXPECT_EQ(s.x, r.step.x) << r.at.x << "," << r.at.y << " -> " << r.target.x << "," << r.target.y;
    EXPECT_EQ(s.y, r.step.y) << r.at.x << "," << r.at.y << " -> " << r.target.x << "," << r.target.y;
  }

  ParticleValues v = Spray();
  v.collect = 1;
  v.collectSpeed = 4;
  v.ttl = 100;
  ParticleSys sys(v);
  sys.Spawn();
  const Sprite* s = sys.At(0).sprite;
  EXPECT_EQ(s->z, 1000);
  int32_t distance = std::abs(s->x - 100) + std::abs(s->y - 100);
  int updates = 0;
  while ((s->x != 100 || s->y != 100) && updates < 100) {
    const int32_t x = s->x, y = s->y;
    sys.Update(0);
    ++updates;
    EXPECT_LE(std::abs(s->x - x), 4);
    EXPECT_LE(std::abs(s->y - y), 4);
    const int32_t now = std::abs(s->x - 100) + std::abs(s->y - 100);
    EXPECT_LT(now, distance) << "closer every update";
    distance = now;
  }
  EXPECT_LT(updates, 100) << "it arrives";
  EXPECT_EQ(s->z, 5);
}

TEST_F(ParticleSysTest, GatheringParticlesStartOnTheSideTheirCollectdirNames) {
  struct Row {
    int32_t dir;
    int32_t minX, maxX, minY, maxY;  // origin (100, 100), CollectdistX 20, CollectdistY 10
  };
  const Row rows[] = {
      {0, 81, 100, 90, 109},  // from the left
      {1, 80, 119, 91, 100},  // from above
      {2, 100, 119, 90, 109},  // from the right
      {3, 80, 119, 100, 109},  // from below
      {5, 80, 119, 90, 109},   // all around
      {-1, 80, 119, 90, 109},
  };
  for (const Row& r : rows) {
    ParticleValues v = Spray();
    v.collect = 1;
    v.collectDir = r.dir;
    v.collectDistX = 20;
    v.collectDistY = 10;
    v.chgAlpha = 2;
    v.spawnCount = 500;
    ParticleSys sys(v);
    int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (int batch = 0; batch < 2; ++batch) {
      sys.Spawn();
      for (int i = 0; i < sys.Count(); ++i) {
        const Sprite* s = sys.At(i).sprite;
        minX = std::min(minX, s->x), maxX = std::max(maxX, s->x);
        minY = std::min(minY, s->y), maxY = std::max(maxY, s->y);
        ASSERT_EQ(s->alpha, 0) << "fading in from nothing";
        ASSERT_EQ(sys.At(i).x, 100) << "the target is the origin";
      }
      sys.Clear();
    }
    EXPECT_EQ(minX, r.minX) << "Collectdir " << r.dir;
    EXPECT_EQ(maxX, r.maxX) << "Collectdir " << r.dir;
    EXPECT_EQ(minY, r.minY) << "Collectdir " << r.dir;
    EXPECT_EQ(maxY, r.maxY) << "Collectdir " << r.dir;
  }
}

int gOdd() { return 1; }

TEST_F(ParticleSysTest, NoSquareHoldsVelocitiesInItsCircleWithinItsBound) {
  // A radius of 46341 squares past 2^31: in 32 bits the test never held.
  int32_t vx = 20000 * 256, vy = 100;
  EXPECT_EQ(HoldInCircle(&vx, &vy, 46341 * 256, 1, 1 << 30, 1, Rand), 0);
  EXPECT_EQ(vx, 20000 * 256);
  // Radius 0: both sides shrink by a third until below one 8.8 step.
  vx = INT32_MAX, vy = INT32_MIN;
  const int32_t rounds = HoldInCircle(&vx, &vy, 0, 1, 1, 1, Rand);
  EXPECT_GT(rounds, 0);
  EXPECT_LT(rounds, kMaxCircleRounds);
  EXPECT_EQ(vx / 256, 0);
  EXPECT_EQ(vy / 256, 0);
  // A draw that only ever shrinks vx leaves vy outside: the bound ends it.
  vx = 0, vy = 1 << 20;
  EXPECT_EQ(HoldInCircle(&vx, &vy, 0, 1, 1, 1, gOdd), kMaxCircleRounds);
  EXPECT_EQ(vy, 1 << 20);

  ParticleValues v = Spray();
  v.spawnCount = 200;
  ParticleSys sys(v);
  sys.Spawn();
  const int64_t radius = (20 - 10) * 4096 / 256;  // ((S / P1 - S / P2) x P3) / 256
  for (int i = 0; i < sys.Count(); ++i) {
    const int64_t a = sys.At(i).vx / 256, b = sys.At(i).vy / 256;
    ASSERT_LE(a * a + b * b, radius * radius) << i;
  }
}

TEST_F(ParticleSysTest, ZeroDivisorsGiveZeroAndEveryNamedDrawIsStillMade) {
  struct Row {
    int32_t s, p1, p2, collect, distX, distY;
    int draws;  // Rand calls of one spawn
  };
  const Row rows[] = {
      {40, 0, 0, 0, 50, 50, 2},  {0, 2, 4, 0, 50, 50, 2},  {40, 0, 4, 0, 50, 50, 2},
      {40, 2, 0, 0, 50, 50, 2},  {40, 2, 4, 1, 0, 0, 2},   {40, 2, 4, 1, 0, 50, 2},
      {INT32_MIN, -1, -1, 0, 50, 50, 2},
  };
  for (const Row& r : rows) {
    ParticleValues v = Spray();
    v.s = r.s, v.p1 = r.p1, v.p2 = r.p2, v.collect = r.collect;
    v.collectDistX = r.distX, v.collectDistY = r.distY;
    v.noSquare = 0;
    v.alphaSpeed = 0;
    v.speed = 0;
    v.ttl = 100;
    ParticleSys sys(v);
    SRand(3);
    sys.Spawn();
    const int next = Rand();
    SRand(3);
    for (int i = 0; i < r.draws; ++i) Rand();
    EXPECT_EQ(next, Rand()) << "S " << r.s << " P1 " << r.p1 << " P2 " << r.p2 << " dist " << r.distX;
    for (int i = 0; i < 20; ++i) sys.Update(0);
    ASSERT_EQ(sys.Count(), 1);
    if (r.p1 == 0 && r.p2 == 0) {
      EXPECT_EQ(sys.At(0).sprite->x, 100) << "no spread: it stays";
    }
    if (r.collect != 0 && r.distX == 0) {
      EXPECT_EQ(sys.At(0).sprite->x, 100) << "starts on its target";
    }
  }
}

TEST_F(ParticleSysTest, ARemovalGoesOnWithTheNextParticle) {
  ParticleSys sys(Spray());
  Particle* first = Inject(sys, 10 * kOne, 0, kOne, 0, 5);
  Inject(sys, 20 * kOne, 0, kOne, 0, 0);  // over, and nothing to fade: goes
  Particle* third = Inject(sys, 30 * kOne, 0, kOne, 0, 5);
  Particle* fourth = Inject(sys, 40 * kOne, 0, kOne, 0, 0);
  ASSERT_EQ(layer_->Count(), 4);
  EXPECT_EQ(sys.Update(0), 2);
  EXPECT_EQ(layer_->Count(), 2);
  EXPECT_EQ(&sys.At(0), first);
  EXPECT_EQ(&sys.At(1), third);
  EXPECT_EQ(first->x, 11 * kOne) << "moved once";
  EXPECT_EQ(third->x, 31 * kOne) << "moved once, right after the removal";
  EXPECT_EQ(first->ttl, 4);
  EXPECT_EQ(third->ttl, 4);
  (void)fourth;
}

TEST_F(ParticleSysTest, SpawnsPastTheCapAreDroppedAndAnimatedParticlesPlayAnim) {
  ParticleValues v = Spray();
  v.spawnCount = INT32_MAX;
  v.animate = 1;
  ParticleSys sys(v);
  sys.Spawn();
  EXPECT_EQ(sys.Count(), kMaxParticles);
  sys.Spawn();
  EXPECT_EQ(sys.Count(), kMaxParticles);
  EXPECT_EQ(layer_->Count(), kMaxParticles);
  const Sprite* s = sys.At(0).sprite;
  EXPECT_GE(s->animCur, 0);
  std::vector<int32_t> frames;
  for (int i = 0; i < 4; ++i) {
    sys.Update(0);
    frames.push_back(s->frame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 1, 0, 1})) << "one Animate step an update";
}

TEST_F(ParticleSysTest, ReleaseOrDeletionAtAnyUpdateLeavesTheLayerAndHeapAsBefore) {
  ParticleValues v = Spray();
  v.spawnCount = 3;
  v.chgAlpha = -2;
  v.gy = 2000;
  v.bottom = 120;
  v.bottomOrientation = 1;
  // The layer keeps the storage its list grew to: measured after the
  // longest run.
  size_t heap = 0;
  for (int stop = 40; stop >= 0; stop -= 3) {
    if (stop == 37) heap = HeapAllocated();
    for (bool release : {true, false}) {
      ParticleSys* sys = new ParticleSys(v);
      for (int u = 0; u < stop; ++u) sys->Update(u < 10 ? 1 : 0);
      if (release) sys->Release();
      delete sys;
      ASSERT_EQ(layer_->Count(), 0) << stop;
      if (heap != 0) {
        ASSERT_EQ(HeapAllocated(), heap) << stop;
      }
    }
  }
}

}  // namespace
