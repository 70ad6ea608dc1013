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

// The walking state as the game sees it: the person the camera follows.
class WalkingStateBase : public GameState {
 public:
  WalkingStateBase() = default;
  void Enter(intptr_t arg) override;  // binds

  // The person the camera follows, or null.
  virtual const Creature* FollowedPerson() const;

  StateBinding bound;
};
