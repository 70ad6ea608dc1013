// The one place that knows every state class built above the game core:
// the start-up asks for them here before it makes the Game.
#include "game/game_states.h"
#include "screens/menu_state.h"
#include "screens/shop_state.h"
#include "screens/story_state.h"
#include "screens/talking_state.h"

void RegisterGameStates() {
  RegisterMenuState();
  RegisterTalkingState();
  RegisterStoryState();
  RegisterShopState();
}
