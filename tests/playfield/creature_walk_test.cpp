/*
 * Tests how figures turn, step, slide round obstacles and choose where to go. The lower tests call
 * TurnToward, StepSliding and MoveToward directly; the others call Update, which picks a target
 * from the figure's mode, the hero's place or the waypoints and moves toward it. Progress is kept
 * in the figure between calls, in fields such as NextStep, AnimCnt and blockedTries, so the
 * results depend on the number of calls and on the starting facing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/random.h"
#include "playfield/creature.h"
#include "tests/playfield/field_fixture.h"

namespace {

class WalkTest : public FieldTest {
 protected:
  // "dx,dy:result" of each of n calls of MoveToward (tx, ty, move 1).
  static std::string Trace(Creature* c, int32_t tx, int32_t ty, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      const int32_t x = c->PosX, y = c->PosY;
      const int r = c->MoveToward(tx, ty, 1);
      out += std::to_string(c->PosX - x) + "," + std::to_string(c->PosY - y) + ":" + std::to_string(r) + " ";
    }
    return out;
  }
  static std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  }
  static void Run(Creature* c, int updates) {
    for (int i = 0; i < updates; ++i) c->Update();
  }
  static std::string Place(const Creature* c) {
    // Facings run from 0 to 39 round the circle: 0 is left, 10 up, 20 right and 30 down.
    return std::to_string(c->PosX) + "," + std::to_string(c->PosY) + " facing " + std::to_string(c->DrawDir);
  }
};

TEST_F(WalkTest, TurningGoesOneFacingACallAndAHalfTurnTakesTwenty) {
  Npc* npc = Person(300, 300);
  npc->DrawDir = 0;
  npc->AnimCnt = 200;
  EXPECT_EQ(npc->TurnToward(20), 0);
  EXPECT_EQ(npc->DrawDir, 39);
  EXPECT_EQ(npc->TurnToward(20), 0);
  EXPECT_EQ(npc->DrawDir, 38);
  EXPECT_EQ(npc->AnimCnt, 0);
  npc->DrawDir = 20;
  int calls = 0;
  // TurnToward returns 0 even on the call that reaches the facing, and nonzero once it finds the
  // figure facing that way already. An exact half turn passes through 30 from both ends: 0 goes to
  // 39 and 38, 20 goes to 21 and 22.
  while (npc->TurnToward(0) == 0) {
    ++calls;
    if (calls <= 2) {
      EXPECT_EQ(npc->DrawDir, 20 + calls);
    }
  }
  EXPECT_EQ(calls, 20);
  EXPECT_EQ(npc->DrawDir, 0);
}

TEST_F(WalkTest, StepAccumulatorTraces) {
  PutHero(300, 300);
  hero_->DrawDir = kFacingRight;
  EXPECT_EQ(Trace(hero_, 400, 300, 4), Repeat("1,0:3 ", 4)) << "walking";
  EXPECT_EQ(hero_->AnimCnt, 40);

  hero_->speed = 1;
  // NextStep carries a remainder from call to call, so it is cleared to start the trace from a
  // known state.
  hero_->NextStep = 0;
  EXPECT_EQ(Trace(hero_, 400, 300, 9), "2,0:3 2,0:3 1,0:3 2,0:3 2,0:3 0,0:3 2,0:3 2,0:3 0,0:3 ") << "running";

  hero_->speed = 0;
  hero_->NextStep = 0;
  PutHero(300, 300);
  hero_->DrawDir = 25;
  // A diagonal step covers about 1.4 px, so one call in four stands still to keep the pace near
  // that of straight walking. The result is 3 on such a call as well.
  EXPECT_EQ(Trace(hero_, 400, 400, 8), "1,1:3 1,1:3 1,1:3 0,0:3 1,1:3 1,1:3 1,1:3 0,0:3 ") << "diagonal";

  Npc* npc = Person(300, 200);
  npc->DrawDir = kFacingRight;
  EXPECT_EQ(Trace(npc, 400, 200, 11), Repeat("1,0:3 ", 5) + "0,0:3 " + Repeat("1,0:3 ", 4) + "0,0:3 ")
      << "people pause";
}

TEST_F(WalkTest, ArrivingAndFacingOnly) {
  Npc* npc = Person(300, 200);
  npc->DrawDir = kFacingRight;
  npc->AnimCnt = 90;
  EXPECT_EQ(npc->MoveToward(300, 200, 1), kMoveArrived);
  EXPECT_EQ(npc->AnimCnt, 0);
  npc->AnimCnt = 90;
  EXPECT_EQ(npc->MoveToward(360, 200, 0), kMoveBlocked) << "facing it already, move 0";
  EXPECT_EQ(npc->AnimCnt, 0);
  // The target is straight up, facing 10, so one call turns from 20 to 19 and the position stays.
  EXPECT_EQ(npc->MoveToward(300, 100, 0), kMoveTurning);
  EXPECT_EQ(Place(npc), "300,200 facing 19");
}

TEST_F(WalkTest, StepSlidingTowardTheNearerGapAndNotBetweenEqualOnes) {
  // People test the block under their centre at x - 8 and x + 8.
  Npc* npc = Person(200, 200);  // centre (216, 216)
  AddShape(225, 200, 16, 31);   // blocks a step right for centres 200 - 16 .. 230
  // The centre's y is 216 and the shape spans 200 to 231, which leaves 16 px to its upper end and
  // 15 to its lower. The blocked step right therefore becomes one pixel down, reported as 1.
  EXPECT_EQ(npc->StepSliding(1, 0), 1);
  EXPECT_EQ(Place(npc), "200,201 facing 30") << "slid toward the gap 15 px below";
  EXPECT_EQ(npc->StepSliding(-1, 0), 0);
  EXPECT_EQ(Place(npc), "199,201 facing 30") << "a free step is taken";

  Npc* stuck = Person(200, 250);  // centre (216, 266), in block row 2 as well
  AddShape(225, 240, 16, 47);     // 20 px and more on both sides
  // The result 0 does not tell a free step from none at all; here the position shows that the
  // figure stayed.
  EXPECT_EQ(stuck->StepSliding(1, 0), 0);
  EXPECT_EQ(Place(stuck), "200,250 facing 30");
}

TEST_F(WalkTest, SlidesPastTheEndOfAWall) {
  Npc* npc = Person(200, 200);
  AddShape(225, 200, 16, 31);
  npc->DrawDir = kFacingRight;
  int32_t lowest = npc->PosY;
  for (int i = 0; i < 80; ++i) {
    // At y 215 the centre is at 231, level with the shape's lower end, so the slide stops there
    // and the way right is open.
    npc->MoveToward(300, 215, 1);
    if (npc->PosY > lowest) lowest = npc->PosY;
  }
  EXPECT_EQ(lowest, 215);
  EXPECT_GT(npc->PosX, 240) << Place(npc);
}

TEST_F(WalkTest, ModesTowardAndAwayFromTheHero) {
  struct Case {
    const char* what;
    bool monster;
    uint8_t mode;
    int32_t x, y, heroX, heroY;
    int updates;
    const char* place;
  };
  const Case cases[] = {
      {"a monster chases until the hero's body stops it (and slides a pixel round it)", true, 0, 240, 200, 300, 200, 100, "282,201 facing 20"},
      {"a person faces the hero near it", false, 0, 300, 240, 300, 200, 40, "300,240 facing 10"},
      {"a monster does not just face it", true, 0, 300, 240, 300, 200, 80, "301,218 facing 10"},
      {"fleeing keeps 80 px away", false, 5, 300, 300, 300, 260, 200, "300,340 facing 30"},
      {"pacing walks one way while free", false, 2, 320, 300, 800, 800, 100, "249,300 facing 0"},
      {"vertical pacing", false, 3, 320, 300, 800, 800, 100, "320,239 facing 10"},
  };
  for (const Case& c : cases) {
    PutHero(c.heroX, c.heroY);
    // Monster and Npc pointers have no common type in a conditional expression, so one branch is
    // cast to the base. The removal below casts back by the same flag, since its overloads take
    // the derived types. Without that removal the figure could stand in the next case's way.
    Creature* creature = c.monster ? static_cast<Creature*>(Beast(c.x, c.y, c.mode)) : Person(c.x, c.y, c.mode);
    Run(creature, c.updates);
    EXPECT_EQ(Place(creature), c.place) << c.what;
    if (c.monster) RemoveCreature(world_, static_cast<Monster*>(creature));
    else RemoveCreature(world_, static_cast<Npc*>(creature));
  }
}

TEST_F(WalkTest, PacingTurnsOnlyWhenBlocked) {
  Npc* npc = Person(320, 300, 2);  // centre (336, 316) in block (3, 3)
  AddShape(290, 288, 16, 95);      // a wall inside the block, 20 px and more above and below
  int32_t west = npc->PosX;
  for (int i = 0; i < 120; ++i) {
    npc->Update();
    if (npc->PosX < west) west = npc->PosX;
  }
  // At 298 the centre is at 314, and the point tested 8 px to its left is 306, the wall's right
  // edge.
  EXPECT_EQ(west, 298) << "stopped where the wall is";
  EXPECT_EQ(npc->wanderPhase, 1);
  EXPECT_GT(npc->PosX, 298) << "and walks back";
}

TEST_F(WalkTest, StandingFigureLooksAtTheHeroFor199UpdatesThenTurnsBack) {
  Npc* npc = Person(300, 300, 6);
  EXPECT_EQ(npc->DrawDir, kFacingUp);
  PutHero(300, 340);
  // The hero does not move during this test, so it is the count of updates, not his leaving, that
  // ends the look.
  Run(npc, 199);
  EXPECT_EQ(npc->DrawDir, kFacingDown);
  Run(npc, 30);  // twenty turning steps, some ticks pausing
  EXPECT_EQ(Place(npc), "300,300 facing 10");
}

TEST_F(WalkTest, LookingAroundOnlyTurns) {
  Npc* npc = Person(300, 300, 0);
  SRand(7);
  for (int i = 0; i < 300; ++i) {
    npc->Update();
    ASSERT_GE(npc->lookOffset, -15);
    ASSERT_LE(npc->lookOffset, 15);
  }
  EXPECT_EQ(npc->PosX, 300);
  EXPECT_EQ(npc->PosY, 300);
  // The facing is that of an offset lookOffset across and 3 down. The seed matters, as another one
  // might end the loop in the middle of a turn.
  EXPECT_EQ(npc->DrawDir, DirectionOf(npc->lookOffset, 3));
}

TEST_F(WalkTest, FollowingKeepsItsDistanceWithHysteresis) {
  Npc* npc = Person(300, 300, 4);
  PutHero(450, 300);
  Run(npc, 300);
  const int32_t d = npc->DistanceTo(hero_);
  EXPECT_LE(d, 55);
  EXPECT_GT(d, 45);
  EXPECT_EQ(npc->following, 0);
  const std::string stopped = Place(npc);
  // Having stopped some 46 to 55 px away, the figure is now at most about 65 from the hero. The
  // further 30 px below bring that to at least 86, beyond the limit of 80.
  hero_->PosX += 10;
  Run(npc, 50);
  EXPECT_EQ(Place(npc), stopped) << "within 80 after having come close: stays";
  hero_->PosX += 30;
  Run(npc, 100);
  EXPECT_NE(Place(npc), stopped) << "beyond 80: follows again";
  EXPECT_LE(npc->DistanceTo(hero_), 55);
}

TEST_F(WalkTest, WanderersStayNearHomeAndTwoCloseOnesBothWait) {
  Npc* wanderer = Person(400, 400, 1);
  bool moved = false;
  for (int i = 0; i < 3000; ++i) {
    wanderer->Update();
    moved = moved || wanderer->PosX != 400 || wanderer->PosY != 400;
    ASSERT_LE(std::abs(wanderer->PosX - 400), 100) << i;
    ASSERT_LE(std::abs(wanderer->PosY - 400), 100) << i;
  }
  EXPECT_TRUE(moved);

  RemoveCreature(world_, wanderer);
  Npc* a = Person(600, 600, 1);
  Npc* b = Person(620, 600, 1);
  for (int i = 0; i < 1000; ++i) {
    a->Update();
    b->Update();
  }
  EXPECT_EQ(a->PosX, 600);
  EXPECT_EQ(b->PosX, 620);
  EXPECT_EQ(a->PosY, 600);
}

TEST_F(WalkTest, WaypointsAreWalkedInOrder) {
  Npc* npc = Person(320, 320);
  // A waypoint holds a cell, x in the low 16 bits and y in the high 16, with cells of 32 px: 12
  // and 10 mean 384,320. The second one ends the walk at 384,384.
  npc->waypoints.Add(12 | 10 << 16);
  npc->waypoints.Add(12 | 12 << 16);
  Run(npc, 250);
  EXPECT_EQ(npc->waypoints.Count(), 0);
  EXPECT_EQ(npc->PosX, 384);
  EXPECT_EQ(npc->PosY, 384);
  npc->active = 0;
  npc->waypoints.Add(10 | 10 << 16);
  Run(npc, 50);
  EXPECT_EQ(npc->waypoints.Count(), 1) << "only active figures walk their waypoints";
}

TEST_F(WalkTest, AWalledWaypointIsDroppedAfterTenBlockedCalls) {
  Npc* npc = Person(320, 320);      // centre (336, 336) in block (3, 3)
  AddShape(345, 288, 16, 95);       // right in front, too long to slide round
  npc->waypoints.Add(20 | 10 << 16);
  // Part of these updates goes into turning right, so the tries have begun but not yet used up the
  // waypoint.
  Run(npc, 20);
  EXPECT_EQ(npc->waypoints.Count(), 1);
  EXPECT_GT(npc->blockedTries, 0);
  Run(npc, 20);
  EXPECT_EQ(npc->waypoints.Count(), 0);
  EXPECT_EQ(npc->blockedTries, 0);
  EXPECT_EQ(npc->PosX, 320);
}

// A figure that keeps moving without ever coming nearer (here: put back
// after every update) never reports being blocked.
TEST_F(WalkTest, AWaypointNeverComeNearerToIsDroppedAfter250Updates) {
  Npc* npc = Person(320, 320);
  npc->waypoints.Add(20 | 10 << 16);
  int updates = 0;
  // The limit of 400 ends the loop even if the waypoint is never dropped, so the test fails
  // instead of hanging.
  while (npc->waypoints.Count() > 0 && updates < 400) {
    npc->Update();
    npc->PosX = 320;
    npc->PosY = 320;
    ++updates;
  }
  // No blocked tries means that the waypoint went because of the lack of progress, not through the
  // rule tested before.
  EXPECT_EQ(npc->blockedTries, 0);
  EXPECT_GE(updates, 250);
  EXPECT_LT(updates, 300);
}

}  // namespace
