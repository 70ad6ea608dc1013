// The walks' start after the game's own start-up (test code only): command
// 1 made the Game and entered the main menu; this registers stand-ins under
// the names no state class answers yet, moves the hero to the walk's cell
// as a loaded game's level change does, and leaves the menu for "Walking"
// 0 as its Continue does. The module's heap holds it all; it goes with the
// launcher's arena, so after a run ForgetWalkGlobals clears what still
// points there.
#pragma once

#include <vector>

#include "game/game.h"
#include "game/game_states.h"
#include "game/world.h"
#include "playfield/map_blocks.h"
#include "playfield/walk_forms.h"
#include "tests/support/stand_in_screens.h"
#include "ui/walk_box_forms.h"

struct WalkStart {
  uint32_t levelUid = 0x1201;  // the demo's village
  int32_t x = 8, y = 6;        // cell: village_start
  int32_t facing = 20;
};

// The started Game, walking at the cell.
inline Game* StartWalkGame(const WalkStart& at, std::vector<StandInEntry>* screens) {
  Game* game = gGame;
  RegisterStandIns(game, screens);
  game->GoToLevel(at.levelUid, at.x * 32, at.y * 32, at.facing);
  game->GetWorld()->Saves().gameStarted = 1;
  game->SwitchState("Walking", 0);
  return game;
}

// Shutdown forgets the state classes; the rest pointed into the arena.
inline void ForgetWalkGlobals() {
  gCurrentApp = nullptr;
  gGame = nullptr;
  gMapBlocks = nullptr;
  ForgetGameStates();
  SetWalkHudForm(nullptr);
  SetWalkForms(nullptr);
}
