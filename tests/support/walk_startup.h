// What the game's start-up will do and does not yet, for walks through the
// module's entry (test code only): after command 1, the story's World and
// its document, the walking state and its forms, the Game on the start-up's
// surface, started, with the hero's sprite placed as the new game's start
// file places it, and stand-ins under the names the game lacks. The
// module's heap holds it all; it goes with the launcher's arena, so after
// a run ForgetWalkGlobals clears what still points there.
#pragma once

#include <vector>

#include "engine/document.h"
#include "game/game.h"
#include "game/game_startup.h"
#include "game/game_states.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/map_blocks.h"
#include "playfield/walk_forms.h"
#include "playfield/walking_state.h"
#include "tests/support/stand_in_screens.h"
#include "ui/walk_box_forms.h"

// A document that owns the World it was given.
class StoryDocument : public Document {
 public:
  explicit StoryDocument(World* world) { SetWorld(world); }
};

struct WalkStart {
  uint32_t levelUid = 0x1201;  // the demo's village
  int32_t x = 8, y = 6;        // cell: village_start
};

// The started Game; its World is the document's.
inline Game* StartWalkGame(const WalkStart& at, std::vector<StandInEntry>* screens) {
  World* world = new World;
  world->LoadStory("Story");
  world->LoadGfxConfig();
  Document* document = new StoryDocument(world);
  RegisterWalkingState();
  InstallWalkForms();
  Game* game = new Game(GameSurface());
  document->AddApp(game);
  gCurrentApp = game;
  world->PlaceHero(at.levelUid, at.x * 32, at.y * 32, 20);
  game->Start(0);
  world->GetHero()->AttachSpriteAt(game->ObjectLayer(), at.x * 32, at.y * 32, world->CurrentLevel());
  RegisterStandIns(game, screens);
  return game;
}

inline void ForgetWalkGlobals() {
  gCurrentApp = nullptr;
  gGame = nullptr;
  gMapBlocks = nullptr;
  SetWalkingStateFactory(nullptr);
  SetWalkForms(nullptr);
}
