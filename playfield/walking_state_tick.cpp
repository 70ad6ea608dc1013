// The walking state's logic tick, in its fixed order: the open box, the
// click marker, the tap target, queued actions, people and monsters, the
// hero's move and exits, the cell report, random encounters, and the end
// of a scripted walk.
#include <cstdlib>
#include <initializer_list>

#include "engine/random.h"
#include "game/action.h"
#include "game/game.h"
#include "game/monster_record.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "playfield/collision.h"
#include "playfield/encounter.h"
#include "playfield/hero.h"
#include "playfield/map_blocks.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "playfield/walking_rules.h"
#include "playfield/walking_state.h"
#include "sound/vt_sound.h"

namespace {

constexpr int32_t kMarkerReach = 31;
constexpr int32_t kPendingTargetTicks = 1450;
constexpr int32_t kOneAxisTicks = 200;
constexpr int32_t kAxisPeriod = 500;
constexpr int32_t kTargetTicksMax = 1500;
constexpr int32_t kBlockedPenalty = 100;
constexpr int32_t kUnstickReach = 32;
constexpr int32_t kActiveReach = 10;
constexpr int32_t kFightVolume = 255;
constexpr const char* kFightSound = "sfx\\magic\\dispel.wav";
constexpr int32_t kFightTransitionA = 4;

// The script actions that wait for a walk, a wait or the camera.
bool Waits(int32_t code) { return code == 517 || code == 1028 || code == 519 || code == 1029 || code == 1030; }

constexpr int32_t kHeroWalkCode = 517;

// The upper-object groups of the four blocks around (x, y) are built.
int32_t BlocksAround(int32_t x, int32_t y) {
  if (gMapBlocks == nullptr) return 0;
  for (int32_t dy : {-kActiveReach, kActiveReach}) {
    for (int32_t dx : {-kActiveReach, kActiveReach}) {
      if (gMapBlocks->Upper(MapBlocks::BlockOf(x + dx), MapBlocks::BlockOf(y + dy)) == nullptr) return 0;
    }
  }
  return 1;
}

}  // namespace

void WalkingState::Tick() {
  if (!Bound()) return;
  if (keepTalk_) returnToTalk = true, keepTalk_ = false;
  if (StepBox()) return;
  level = bound.world->CurrentLevel();
  StepClickMarker();
  TakeScriptTarget();
  if (dragState == 1) {
    TargetFromTap();
    if (pendingAction != 0) dragState = 0, targetTicks = kPendingTargetTicks;
  }
  if (RunQueuedActions() || !StillWalking()) return EndTick();
  if (WalkFigures()) return;
  bool moved = false;
  if (MoveHero(&moved) || !StillWalking()) return;  // an exit, or a talk began
  if (FreeWalking()) ReportCell();
  if (moved && !Fading() && FreeWalking()) TryEncounter();
  EndTick();
}

// Step 1: an open box holds the tick. The health message after sleep opens
// here, once the script has had its say about a walk for the talk.
bool WalkingState::StepBox() {
  if (restMessagePending != 0) {
    restMessagePending = 0;
    if (!returnToTalk) ShowRestMessage();
    if (messageForm != nullptr) return true;
  }
  if (messageForm == nullptr) return false;
  if (messageFrames > 0) --messageFrames;
  else if (messageFrames == 0) CloseBox();
  return true;
}

void WalkingState::StepClickMarker() {
  if (clickMarker == nullptr) return;
  clickMarker->Animate();
  const Hero* hero = bound.hero;
  const int32_t d = abs(clickMarker->x - (hero->PosX + 16)) + abs(clickMarker->y - (hero->PosY + 16));
  if (clickMarker->animCur < 0 || d <= kMarkerReach) DeleteClickMarker();
}

// The point a script walk (517) asked for becomes the pen target.
void WalkingState::TakeScriptTarget() {
  if (!hasWalkTarget) return;
  hasWalkTarget = false;
  targetX = walkTargetX;
  targetY = walkTargetY;
  targetTicks = 0;
  dragState = 0;
}

// Step 5; true when actions were taken (the tick goes to its end).
bool WalkingState::RunQueuedActions() {
  Game* game = bound.game;
  if (!Fading() && !(FreeWalking() && !game->Queue().Empty())) return false;
  while (Action* action = game->PopAction()) {
    const int32_t code = int32_t(action->code);
    game->ExecuteAction(action);
    if (Waits(code) || !StillWalking()) break;
  }
  return true;
}

// Step 6; true when a monster started a fight.
bool WalkingState::WalkFigures() {
  if (bound.game->Skipping() || level == nullptr) return false;
  for (int i = 0; i < level->people.Count(); ++i) {
    Npc* person = level->people.At(i);
    person->active = BlocksAround(person->PosX, person->PosY);
    person->Update();
  }
  for (int i = 0; i < level->monsters.Count(); ++i) {
    Monster* monster = level->monsters.At(i);
    monster->active = BlocksAround(monster->PosX, monster->PosY);
    monster->Update();
    if (monster->DistanceTo(bound.hero) < kFightDistance) {
      StartFight(monster, 0);
      return true;
    }
  }
  return false;
}

void WalkingState::StartFight(Monster* monster, int32_t fromEncounter) {
  Game* game = bound.game;
  const int order = gVtSound != nullptr ? gVtSound->GetMusicOrder() : 0;
  game->savedMusicOrder = order != 0 || level == nullptr ? order : level->musicOrder;
  monster->fromEncounter = fromEncounter;
  game->StartTransition(kFadeOutToWhite, kFightTransitionA, intptr_t(monster), 0);
  if (gVtSound == nullptr) return;
  gVtSound->FreeSamples();
  gVtSound->PlaySample(kFightSound, kFightVolume, -1, 0);
}

// Steps 7 and 8; true when the hero left by an exit (the tick ends).
bool WalkingState::MoveHero(bool* moved) {
  Hero* hero = bound.hero;
  int32_t tx = hero->PosX, ty = hero->PosY;
  HeroTarget(&tx, &ty);
  if (tx == hero->PosX && ty == hero->PosY) return false;
  if (TakeExit(tx, ty)) return true;
  if (FreeWalking()) Unstick();
  const int r = hero->MoveToward(tx, ty, 1);
  if (FreeWalking() && !bound.game->CutsceneMode()) UpdateActionButton();
  if (r == kMoveArrived) {
    targetX = targetY = 0;
    if (pendingAction != 0) ActAtTarget();
  } else if (r == kMoveBlocked) {
    targetTicks += kBlockedPenalty;
  } else if (r == kMoveMoved) {
    *moved = true;
  }
  return false;
}

void WalkingState::HeroTarget(int32_t* tx, int32_t* ty) {
  const uint32_t keys = bound.game->HeldKeys() & 0xF;
  if (FreeWalking() && pendingAction == 0 && !bound.game->CutsceneMode() && keys != 0) return KeysTarget(tx, ty);
  if (targetX != 0 || targetY != 0) return PenTarget(tx, ty);
  targetTicks = 0;
  if (pendingAction == 0) return;
  const int r = bound.hero->MoveToward(actX, actY, 0);
  if ((r == kMoveArrived || r == kMoveBlocked) && !bound.game->MapRefreshPending()) ActAtTarget();
}

void WalkingState::KeysTarget(int32_t* tx, int32_t* ty) {
  const uint32_t keys = bound.game->HeldKeys();
  if (keys & 1) *tx -= 10;
  if (keys & 2) *tx += 10;
  if (keys & 4) *ty -= 10;
  if (keys & 8) *ty += 10;
  targetX = targetY = 0;
}

void WalkingState::PenTarget(int32_t* tx, int32_t* ty) {
  const Hero* hero = bound.hero;
  if (dragState != 2) ++targetTicks;
  if (targetX != 0 && abs(hero->PosX - targetX) <= 1) targetX = 0;
  if (targetY != 0 && abs(hero->PosY - targetY) <= 1) targetY = 0;
  bool moveX = targetX != 0, moveY = targetY != 0;
  if (moveX && moveY && targetTicks >= kOneAxisTicks) {
    const bool vertical = (targetTicks / kAxisPeriod) % 2 == 0;
    moveX = !vertical, moveY = vertical;
  }
  if (moveX) *tx = StepToward(hero->PosX, targetX);
  if (moveY) *ty = StepToward(hero->PosY, targetY);
  if (targetTicks > kTargetTicksMax) {
    targetX = targetY = 0;
    *tx = hero->PosX, *ty = hero->PosY;
  }
}

// Each exit only while the hero is past its edge and still moving out.
bool WalkingState::TakeExit(int32_t tx, int32_t ty) {
  if (level == nullptr) return false;
  const Hero* hero = bound.hero;
  const int32_t x = hero->PosX, y = hero->PosY;
  const bool out[kLevelSides] = {
      y < -8 && ty < y,                           // north
      x < -8 && tx < x,                           // west
      y > level->height * 32 - 28 && ty > y,      // south
      x > level->width * 32 - 28 && tx > x,       // east
  };
  for (int side : {2, 1, 0, 3}) {
    if (level->exitCell[side] == 0 || !out[side]) continue;
    bound.game->StartTransition(kFadeOutToBlack, 1, intptr_t(level->exitLevel[side]), intptr_t(level->exitCell[side]));
    return true;
  }
  return false;
}

// A hero standing where it may not (a person walked into it, a door
// closed) steps to the nearest free place along an axis.
void WalkingState::Unstick() {
  Hero* hero = bound.hero;
  const int32_t x = hero->PosX, y = hero->PosY;
  if (IsBlockedAt(x + 16, y + 16, hero, level, 0) == 0) return;
  for (int32_t d = 0; d < kUnstickReach; ++d) {
    const int32_t tries[4][2] = {{x + d, y}, {x - d, y}, {x, y + d}, {x, y - d}};
    for (const auto& t : tries) {
      if (IsBlockedAt(t[0] + 16, t[1] + 16, hero, level, 0) != 0) continue;
      hero->PosX = t[0], hero->PosY = t[1];
      return;
    }
  }
}

void WalkingState::ReportCell() {
  const Hero* hero = bound.hero;
  const int32_t cx = (hero->PosX + 16) / 32, cy = (hero->PosY + 26) / 32;
  const uint32_t uid = level != nullptr ? level->Uid() : 0;
  if (cx == eventX && cy == eventY && uid == eventLevel) return;
  eventX = cx, eventY = cy, eventLevel = uid;
  FireCellTriggers(cx, cy, 0);
}

void WalkingState::TryEncounter() {
  if (--encounterCountdown >= 1) return;
  if (Monster* monster = PickEncounter()) {
    DropEncounterMonster();
    encounterMonster = monster;
    StartFight(monster, 1);
  }
  encounterCountdown = 100 + Rand() % 150;
}

// A template without a combat sprite, or unknown, is no candidate; the
// encounters' conditions play no part.
MonsterRecord* WalkingState::Candidate(const Encounter* encounter) const {
  MonsterRecord* record = bound.world->GetMonster(encounter->monster);
  if (record == nullptr || record->sprite == nullptr || record->sprite[0] == 0) return nullptr;
  const LevelBand band = EncounterBand(bound.hero->nLev);
  if (encounter->levelMatched != 0 && (record->level < band.lo || record->level > band.hi)) return nullptr;
  return record;
}

Monster* WalkingState::PickEncounter() {
  if (level == nullptr) return nullptr;
  int count = 0;
  for (int i = 0; i < level->encounters.Count(); ++i) count += Candidate(level->encounters.At(i)) != nullptr;
  if (count == 0) return nullptr;
  int pick = Rand() % count;
  for (int i = 0; i < level->encounters.Count(); ++i) {
    MonsterRecord* record = Candidate(level->encounters.At(i));
    if (record != nullptr && pick-- == 0) return new Monster(bound.world, record);
  }
  return nullptr;
}

// Step 11: the followed person's walk ends, the wait counts down, and a
// scripted walk with nothing left to wait for hands control back.
void WalkingState::EndTick() {
  if (!StillWalking()) return;
  TakeScriptTarget();  // a walk the actions of this tick asked for
  Game* game = bound.game;
  if (followed != nullptr && followed->waypoints.Count() == 0) {
    game->SetCameraOverride(followed->PosX, followed->PosY);
    followed = nullptr;
  }
  const bool easing = game->EaseFrames() != 0;
  if (waitTicks > 0 && !easing) --waitTicks;
  if (scripted == 0 || targetX != 0 || targetY != 0 || followed != nullptr || waitTicks != 0) return;
  if (!((!game->Queue().Empty() && !game->CameraFollowing()) || !easing)) return;
  RunScriptWalk();
}

void WalkingState::RunScriptWalk() {
  Game* game = bound.game;
  const Action* next = game->PeekAction();
  if (next == nullptr || next->code != kHeroWalkCode) {
    scripted = 0;
    if (!returnToTalk) return;
    returnToTalk = false;
    game->SwitchState("Talking", 0);
    return;
  }
  while (Action* action = game->PopAction()) {
    const bool walk = action->code == kHeroWalkCode;
    game->ExecuteAction(action);
    if (walk || !StillWalking()) return;
  }
}
