/*
 * Holds the one registered factory; setting again replaces it, and null unregisters it.
 */
#include "game/game_action_player.h"

namespace {
ActionPlayerFactory gActionPlayerFactory = nullptr;
}  // namespace

void SetActionPlayerFactory(ActionPlayerFactory make) { gActionPlayerFactory = make; }

ActionPlayerFactory GetActionPlayerFactory() { return gActionPlayerFactory; }
