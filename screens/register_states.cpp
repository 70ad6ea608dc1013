// The one place that knows every state class built above the game core:
// the start-up asks for them here, and for the forms the walking state
// opens, before it makes the Game.
#include "combat/combat_state.h"
#include "game/game_states.h"
#include "playfield/walking_state.h"
#include "screens/end_of_game_state.h"
#include "screens/game_io_state.h"
#include "screens/inventory_state.h"
#include "screens/item_state.h"
#include "screens/level_state.h"
#include "screens/menu_state.h"
#include "screens/shop_state.h"
#include "screens/sleep_state.h"
#include "screens/stats_state.h"
#include "screens/story_state.h"
#include "screens/talking_state.h"
#include "screens/zoom_state.h"
#include "ui/walk_box_forms.h"

void RegisterGameStates() {
  RegisterWalkingState();
  InstallWalkForms();
  RegisterMenuState();
  RegisterTalkingState();
  RegisterStoryState();
  RegisterShopState();
  RegisterLevelState();
  RegisterStatsState();
  RegisterInventoryState();
  RegisterGameIOState();
  RegisterZoomState();
  RegisterSleepState();
  RegisterItemState();
  RegisterEndOfGameState();
  RegisterCombatState();
}
