// How creatures walk: turning one facing a step, sliding past corners,
// moving pixel by pixel with a step accumulator, and the walking behaviour
// of people and monsters by walk mode, one logic tick per Update.
//
// Movement goes through IsBlockedAt at the figure's centre for every
// pixel. A move is at most speed + 1 one-pixel passes; the accumulator
// NextStep gains a person's 8 (the hero's (5 - speed) x 2) per pass and
// pays 10 for it, and a diagonal pixel costs 4 more, so people pause one
// tick in five and diagonals are slower. A blocked step looks up to 20
// pixels to each side for a way round and slides one pixel toward the
// nearer one.
#include "engine/launcher.h"
#include "engine/random.h"
#include "game/world.h"
#include "playfield/collision.h"
#include "playfield/creature.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/npc.h"

namespace {

constexpr int32_t kCentre = 16;          // from the top-left point to the centre
constexpr int32_t kSlideReach = 20;      // pixels looked at on each side
constexpr int32_t kStepCost = 10;        // paid per pass
constexpr int32_t kPersonStep = 8;       // gained per pass by people and monsters
constexpr int32_t kNearHero = 45;        // nearHeroFrames counts below this
constexpr int32_t kCloseFrames = 200;    // close while 1 .. 199 updates near
constexpr int32_t kChaseReach = 100;     // aggressive creatures chase below this
constexpr int32_t kWaypointTries = 10;   // blocked calls before a waypoint is dropped
constexpr int32_t kWaypointPatience = 250;  // updates without getting nearer
constexpr int32_t kWanderTries = 500;
constexpr int32_t kWanderRange = 100;    // targets within home +- this
constexpr int32_t kWanderPause = 50;     // updates turned before the next target
constexpr int32_t kCrowdReach = 40;      // no wandering off with a person this close

int32_t Sign(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// A waypoint cell's pixel target.
int32_t CellX(uint32_t cell) { return int32_t(cell & 0xFFFF) * 32; }
int32_t CellY(uint32_t cell) { return int32_t(cell >> 16) * 32; }

}  // namespace

const Creature::ModeStep Creature::kModeSteps[kWalkLookToo + 1] = {
    &Creature::Look,   &Creature::Wander, &Creature::PaceX, &Creature::PaceY,
    &Creature::Follow, &Creature::Flee,   &Creature::Stand, &Creature::Stand,
    &Creature::Stand,  &Creature::Stand,  &Creature::Look,
};

// ---- moving -----------------------------------------------------------------

bool Creature::BlockedBy(int32_t ox, int32_t oy) const {
  return IsBlockedAt(PosX + kCentre + ox, PosY + kCentre + oy, this, level, isPerson) != 0;
}

int Creature::TurnToward(int32_t wanted) {
  wanted = NormalFacing(wanted);
  DrawDir = NormalFacing(DrawDir);
  if (DrawDir == wanted) {
    ShowFrame(WalkPhase(AnimCnt));
    return 1;
  }
  AnimCnt = 0;
  DrawDir = NormalFacing(DrawDir + TurnStep(DrawDir, wanted));
  ShowFrame(0);
  return 0;
}

// The first sideways offset 1, 3, 5, ... below limit on that side (+1 or
// -1) from which the step (sx, sy) is free, scanning only while the way
// sideways is free; kSlideReach when there is none.
int32_t Creature::SlideDistance(int32_t sx, int32_t sy, int32_t side, int32_t limit) const {
  for (int32_t o = 1; o < limit; o += 2) {
    const int32_t ox = sx == 0 ? side * o : 0, oy = sx == 0 ? 0 : side * o;
    if (BlockedBy(ox, oy)) break;
    if (!BlockedBy(ox + sx, oy + sy)) return o;
  }
  return kSlideReach;
}

int Creature::StepSliding(int32_t sx, int32_t sy) {
  if (!BlockedBy(sx, sy)) {
    PosX += sx;
    PosY += sy;
    return 0;
  }
  const int32_t positive = SlideDistance(sx, sy, 1, kSlideReach);
  const int32_t negative = SlideDistance(sx, sy, -1, positive);
  if (positive == negative) return 0;
  const int32_t side = positive < negative ? 1 : -1;
  if (sx != 0) PosY += side;
  else PosX += side;
  return 1;
}

// The sprite is placed whenever it shows a new frame, and once more after
// a call that moved, so that it never lags the figure.
int Creature::MoveToward(int32_t tx, int32_t ty, int32_t move) {
  const int32_t startX = PosX, startY = PosY;
  const int result = MovePasses(tx, ty, move);
  if (PosX != startX || PosY != startY) ShowFrame(WalkPhase(AnimCnt));
  return result;
}

int Creature::MovePasses(int32_t tx, int32_t ty, int32_t move) {
  const int32_t passes = speed > 0 ? speed + 1 : 1;
  int32_t ddx = 0, ddy = 0;
  for (int32_t pass = 0; pass < passes; ++pass) {
    NextStep += isPerson != 0 ? kPersonStep : (5 - speed) * 2;
    if (NextStep < 0) return kMoveMoved;
    NextStep -= kStepCost;
    const int32_t dx = tx - PosX, dy = ty - PosY;
    const int32_t facing = DirectionOf(dx, dy);
    if (facing < 0) {
      AnimCnt = 0;
      ShowFrame(0);
      return kMoveArrived;
    }
    if (TurnToward(facing) == 0) return kMoveTurning;
    if (move == 0) {
      AnimCnt = 0;
      return kMoveBlocked;
    }
    const int32_t x0 = PosX, y0 = PosY;
    if ((dx == 0 || StepSliding(Sign(dx), 0) == 0) && dy != 0) StepSliding(0, Sign(dy));
    ddx = PosX - x0;
    ddy = PosY - y0;
    if (ddx == 0 && ddy == 0) break;
  }
  if (ddx == 0 && ddy == 0) {
    AnimCnt = 0;
    return kMoveBlocked;
  }
  const int32_t walked = MoveLength(ddx, ddy);
  NextStep += kStepCost - walked;
  AnimCnt += walked;
  return kMoveMoved;
}

// ---- behaviour --------------------------------------------------------------

const Creature* Creature::TheHero() const { return world != nullptr ? world->GetHero() : nullptr; }

void Creature::Update() {
  const Creature* hero = TheHero();
  if (isPerson == 0 || hero == nullptr) return;
  ++frameCounter;
  const int32_t d = DistanceTo(hero);
  speed = 0;
  // Saturates: beyond 199 updates near, the hero no longer counts as close.
  nearHeroFrames = d < kNearHero ? (nearHeroFrames < kCloseFrames ? nearHeroFrames + 1 : kCloseFrames) : 0;
  if (active != 0 && waypoints.Count() > 0) {
    FollowWaypoint();
    return;
  }
  const int32_t mode = active != 0 ? walkMode : kWalkLook;
  if (mode >= 0 && mode <= kWalkLookToo) (this->*kModeSteps[mode])(d);
}

// Result 2 is the only sign of being stuck; a figure sliding to and fro
// never gives it, so a waypoint it stops getting nearer to goes as well.
void Creature::FollowWaypoint() {
  const uint32_t cell = waypoints.At(0);
  const int32_t tx = CellX(cell), ty = CellY(cell);
  if (PosX == tx && PosY == ty) {
    DropWaypoint();
    return;
  }
  if (MoveToward(tx, ty, 1) == kMoveBlocked && ++blockedTries >= kWaypointTries) {
    DropWaypoint();
    return;
  }
  const int32_t left = Manhattan(PosX, PosY, tx, ty);
  if (left < waypointBest) {
    waypointBest = left;
    waypointStale = 0;
  } else if (++waypointStale >= kWaypointPatience) {
    DropWaypoint();
  }
}

void Creature::DropWaypoint() {
  waypoints.RemoveAt(0);
  blockedTries = 0;
  waypointBest = INT32_MAX;
  waypointStale = 0;
}

bool Creature::Close() const { return nearHeroFrames >= 1 && nearHeroFrames < kCloseFrames; }

int Creature::Chase() {
  const Creature* hero = TheHero();
  return MoveToward(hero->PosX, hero->PosY, 1);
}

int Creature::FaceHero() {
  const Creature* hero = TheHero();
  return MoveToward(hero->PosX, hero->PosY, 0);
}

int Creature::StepAway() {
  const Creature* hero = TheHero();
  return MoveToward(2 * PosX - hero->PosX, 2 * PosY - hero->PosY, 1);
}

void Creature::Look(int32_t d) {
  if (Close() && aggressive == 0) {
    FaceHero();
  } else if (d < kChaseReach && aggressive != 0) {
    Chase();
  } else {
    if (frameCounter % 100 == 1) lookOffset = Rand() % 31 - 15;
    if (frameCounter % 2 != 0) MoveToward(PosX + lookOffset, PosY + 3, 0);
  }
}

void Creature::Wander(int32_t d) {
  if (d < kChaseReach && aggressive != 0) Chase();
  else if (Close()) FaceHero();
  else if (frameCounter % 2 == 0) wanderPhase == 0 ? WanderWalk() : WanderTurn();
}

void Creature::PaceX(int32_t d) { Pace(d, 30, 0); }
void Creature::PaceY(int32_t d) { Pace(d, 0, 30); }

void Creature::Pace(int32_t d, int32_t dx, int32_t dy) {
  if (d < kChaseReach && aggressive != 0) {
    Chase();
  } else if (Close()) {
    FaceHero();
  } else {
    const int32_t s = wanderPhase != 0 ? 1 : -1;
    if (MoveToward(PosX + s * dx, PosY + s * dy, 1) == kMoveBlocked) wanderPhase = wanderPhase != 0 ? 0 : 1;
  }
}

// Keeps 55 to 80 pixels from the hero, with hysteresis: once it has come
// within 55 it stays put until the hero is beyond 80.
void Creature::Follow(int32_t d) {
  const Creature* hero = TheHero();
  if (hero->speed != 0) speed = 1;
  if (d < 200 && aggressive != 0) {
    Chase();
  } else if (d <= 55) {
    following = 0;
    if (d < kCrowdReach) StepAway();
  } else if (d <= 80) {
    if (following != 0) Chase();
  } else {
    following = 1;
    if (d <= kChaseReach) Chase();
    else if (Abs(hero->PosX - PosX) > Abs(hero->PosY - PosY)) MoveToward(hero->PosX, hero->PosY + 20, 1);
    else MoveToward(hero->PosX + 20, hero->PosY, 1);
  }
}

void Creature::Flee(int32_t d) {
  if (d < 80) StepAway();
}

// Modes 6 to 9 look up, down, left and right when the hero is not close.
void Creature::Stand(int32_t) {
  static constexpr int32_t kLook[4][2] = {{0, -20}, {0, 20}, {-20, 0}, {20, 0}};
  if (Close()) {
    FaceHero();
    return;
  }
  const int32_t* look = kLook[walkMode - kWalkFaceUp];
  MoveToward(PosX + look[0], PosY + look[1], 0);
}

// ---- wandering --------------------------------------------------------------

void Creature::WanderWalk() {
  const int result = MoveToward(wanderX, wanderY, 1);
  SRand(ClockMs());
  if (result == kMoveArrived || result == kMoveBlocked || wanderX == 0) {
    wanderPhase = 1;
    wanderX = Rand() % kFacings;
    frameCounter = 0;
  }
}

void Creature::WanderTurn() {
  AnimCnt = 0;
  if (TurnToward(wanderX) == 1 && frameCounter > kWanderPause) {
    if (ChooseWanderTarget()) {
      wanderPhase = 0;
    } else {
      wanderX = Rand() % kFacings;
      frameCounter = 0;
    }
  }
}

// Every try draws its two numbers, so the generator runs the same way
// whether or not a person stands too close.
bool Creature::ChooseWanderTarget() {
  const bool crowded = Crowded();
  for (int32_t i = 0; i < kWanderTries; ++i) {
    wanderX = homeX + Rand() % (2 * kWanderRange + 1) - kWanderRange;
    wanderY = homeY + Rand() % (2 * kWanderRange + 1) - kWanderRange;
    if (crowded) continue;
    if (IsBlockedAt(wanderX + kCentre, wanderY + kCentre, this, level, 1) != 0) continue;
    const int32_t midX = (PosX + wanderX) / 2 + kCentre, midY = (PosY + wanderY) / 2 + kCentre;
    if (IsBlockedAt(midX, midY, this, level, 1) == 0) return true;
  }
  return false;
}

bool Creature::Crowded() const {
  if (level == nullptr) return false;
  for (int i = 0; i < level->people.Count(); ++i) {
    const Npc* person = level->people.At(i);
    if (person != this && DistanceTo(person) < kCrowdReach) return true;
  }
  return false;
}
