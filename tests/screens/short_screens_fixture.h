// Fixture for the short screens (map overview, sleep, item notice, end of
// the game): the Game over the demo archive, started on a 20 x 15 level of
// its own with the real "Zoom", "Sleep", "Item" and "EndOfGame" states and
// stand-ins for "Walking", "Talking" and "GameIO". The heap check of the
// World's fixture covers everything the states made.
#pragma once

#include "game/game_states.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "playfield/hero.h"
#include "screens/end_of_game_state.h"
#include "screens/item_state.h"
#include "screens/sleep_state.h"
#include "screens/zoom_state.h"
#include "tests/game/demo_game_fixture.h"

class ShortScreensTest : public DemoGameTest {
 protected:
  static constexpr uint32_t kLevel = 0x41;
  static constexpr int kStateIndices[] = {1, 2, 8, 11};

  void SetUp() override {
    DemoGameTest::SetUp();
    world_->LoadGfxConfig();
    RegisterZoomState();
    RegisterSleepState();
    RegisterItemState();
    RegisterEndOfGameState();
    Region(kLevel + 0x1000, "Meadows", {{kLevel, 20, 15}});
    MakeGame();
    walking_ = AddState("Walking");
    talking_ = AddState("Talking");
    gameIo_ = AddState("GameIO");
    Start();
    game_->SwitchState("Walking", 0);
  }
  void TearDown() override {
    for (int index : kStateIndices) SetStateFactory(index, nullptr);
    DemoGameTest::TearDown();
  }

  // The last Enter the stand-in of that name logged, "" when none.
  std::string LastEnter(const std::string& name) {
    std::string last;
    for (const std::string& line : log_) {
      if (line.rfind(name + ".Enter", 0) == 0) last = line;
    }
    return last;
  }

  GameTestState* walking_ = nullptr;
  GameTestState* talking_ = nullptr;
  GameTestState* gameIo_ = nullptr;
};
