// What the benchmarks on the demo story share: the module over the demo
// archive (bench/demo_module.h), the story loaded, a Game under a 320 x 320
// view started and walking in the village with the real walking state, as
// the start file leaves it. beforeGame, when given, registers more state
// classes before the Game is made. Made once per program.
#pragma once

#include "bench/demo_module.h"
#include "engine/document.h"
#include "game/game.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "gfx/screen_tint.h"
#include "gfx/vt_palm_surface.h"
#include "playfield/hero.h"
#include "playfield/walking_state.h"

namespace benchdemo {

class BenchDocument : public Document {
 public:
  explicit BenchDocument(World* world) { SetWorld(world); }
  ~BenchDocument() override { SetWorld(nullptr); }
};

struct StoryGame {
  explicit StoryGame(void (*beforeGame)() = nullptr) {
    StringPool::Create();
    world = new World;
    world->LoadStory("Story");
    world->LoadGfxConfig();
    surface = new VTPALMSURFACE(1, 320, 320);
    document = new BenchDocument(world);
    RegisterWalkingState();
    if (beforeGame != nullptr) beforeGame();
    game = new Game(surface);
    document->AddApp(game);
    gCurrentApp = game;
    game->Start(0);
    world->GetHero()->AttachSprite(game->ObjectLayer(), world->CurrentLevel());  // as the start file does
    game->SwitchState("Walking", 0);
    walking = static_cast<WalkingState*>(game->WalkingState());
  }

  DemoModule module;
  World* world = nullptr;
  VTPALMSURFACE* surface = nullptr;
  BenchDocument* document = nullptr;
  Game* game = nullptr;
  WalkingState* walking = nullptr;
};

}  // namespace benchdemo
