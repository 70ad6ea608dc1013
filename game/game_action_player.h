// What the Game needs of the combat's action player: it owns one, clears
// and deletes it at Exit. Combat registers the factory that makes it;
// until then the Game has none (null) and Exit skips it.
//
// The screens above the game core that play actions (the level-up screen)
// reach the player through the operations below. Their bodies here are a
// player that plays nothing: AddAction gives -1 and no action is ever
// found, so a screen over it goes on as if its action had ended.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class Layer;
class Sprite;

class GameActionPlayer : public HeapObject {
 public:
  GameActionPlayer() = default;
  GameActionPlayer(const GameActionPlayer&) = delete;
  GameActionPlayer& operator=(const GameActionPlayer&) = delete;
  virtual ~GameActionPlayer() = default;
  // Ends every action that is playing and forgets its sprites.
  virtual void Clear() = 0;

  // Adds the named action on up to two sprites over the reference layer
  // (its drawing layer is placed there); the new id, or -1.
  virtual int32_t AddAction(const char*, Layer*, Sprite*, Sprite*, int32_t, int32_t) { return -1; }
  // One frame of every action.
  virtual void Update() {}
  // 1 when the action exists and stands at its result frame.
  virtual int IsResultFrame(int32_t) const { return 0; }
  // The index of the action with that id, -1 for none.
  virtual int FindAction(int32_t) const { return -1; }
  // Ends every action and deletes the drawing layer; the next AddAction
  // makes a new one at its own reference layer.
  virtual void ReleaseLayer() {}
};

// Makes the player over "actions.txt" and "effects.txt"; null when none.
using ActionPlayerFactory = GameActionPlayer* (*)();
void SetActionPlayerFactory(ActionPlayerFactory make);
ActionPlayerFactory GetActionPlayerFactory();
