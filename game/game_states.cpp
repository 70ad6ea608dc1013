/*
 * Holds the makers of the game's states in file-wide slots: setters fill them, getters hand them
 * back, and null means that none is set.
 */
#include "game/game_states.h"

#include "game/game_action_player.h"

namespace {

StateFactory gFactories[kGameStateCount] = {};
WalkingStateFactory gWalkingFactory = nullptr;
TalkingStateFactory gTalkingFactory = nullptr;

}  // namespace

const char* const kGameStateNames[kGameStateCount] = {
    "Walking", "Zoom", "Sleep", "Menu", "Talking", "Story", "Shop",
    "Inventory", "Item", "Combat", "GameIO", "EndOfGame", "Level", "Stats",
};

void SetStateFactory(int index, StateFactory make) {
  // Index 0, walking, is refused here and in the getter, as its maker has a typed slot of its own;
  // a negative index, or 14 and above, is dropped before it can reach outside the table.
  if (index > 0 && index < kGameStateCount) gFactories[index] = make;
}

StateFactory GetStateFactory(int index) {
  return index > 0 && index < kGameStateCount ? gFactories[index] : nullptr;
}

void SetWalkingStateFactory(WalkingStateFactory make) { gWalkingFactory = make; }

WalkingStateFactory GetWalkingStateFactory() { return gWalkingFactory; }

void SetTalkingStateFactory(TalkingStateFactory make) { gTalkingFactory = make; }

TalkingStateFactory GetTalkingStateFactory() { return gTalkingFactory; }

void ForgetGameStates() {
  for (StateFactory& make : gFactories) make = nullptr;
  gWalkingFactory = nullptr;
  gTalkingFactory = nullptr;
  SetActionPlayerFactory(nullptr);
}
