// The game's states and what they share: every state of the game carries
// the World, the hero and the Game after its GameState fields, bound by
// StateBinding::Bind as the first thing its Enter does (whatever state was
// current before). ScreenState is the state whose Enter is only that.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

class Creature;
class Game;
class Hero;
class World;

struct StateBinding {
  World* world = nullptr;
  Hero* hero = nullptr;
  Game* game = nullptr;

  // The one game, its document's world and the world's hero; null where
  // one is missing.
  void Bind();
};

class ScreenState : public GameState {
 public:
  ScreenState() = default;
  void Enter(intptr_t arg) override;  // binds; the argument is not used

  StateBinding bound;
};

// The walking state as the game sees it: the person the camera follows, and
// what the script asks of a walk right after it switched here (517, 1028,
// 1029, 1030): a point the hero walks to, a person to follow, and whether
// the walk began in the talk, to which it returns when it ends. The fields
// outlive Enter; the walking state clears them when the walk is done.
class WalkingStateBase : public GameState {
 public:
  WalkingStateBase() = default;
  void Enter(intptr_t arg) override;  // binds

  // The person the camera follows, or null: by default the one the script named.
  virtual const Creature* FollowedPerson() const;
  // Told of every person taken off the map, before it is deleted.
  void ForgetPerson(const Creature* person);

  StateBinding bound;
  bool hasWalkTarget = false;
  int32_t walkTargetX = 0, walkTargetY = 0;  // level pixels, top-left
  Creature* followed = nullptr;
  bool returnToTalk = false;
};

// The talking state as the script sees it: the portrait of the person.
class TalkingStateBase : public GameState {
 public:
  TalkingStateBase() = default;
  void Enter(intptr_t arg) override;  // binds

  // Portrait part `part` becomes `value` and the portrait is rebuilt.
  virtual void SetPortraitPart(uint32_t part, uint32_t value);

  StateBinding bound;
};
