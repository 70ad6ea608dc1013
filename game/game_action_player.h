// What the Game needs of the combat's action player: it owns one, clears
// and deletes it at Exit. Combat registers the factory that makes it;
// until then the Game has none (null) and Exit skips it.
#pragma once

#include "engine/heap_object.h"

class GameActionPlayer : public HeapObject {
 public:
  GameActionPlayer() = default;
  GameActionPlayer(const GameActionPlayer&) = delete;
  GameActionPlayer& operator=(const GameActionPlayer&) = delete;
  virtual ~GameActionPlayer() = default;
  // Ends every action that is playing and forgets its sprites.
  virtual void Clear() = 0;
};

// Makes the player over "actions.txt" and "effects.txt"; null when none.
using ActionPlayerFactory = GameActionPlayer* (*)();
void SetActionPlayerFactory(ActionPlayerFactory make);
ActionPlayerFactory GetActionPlayerFactory();
