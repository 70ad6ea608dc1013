// Fixture for the walking state on fixture levels: the Game over a region
// of one or two levels whose every cell has a tile, the walking state
// registered as "Walking", stand-ins under the names the tests switch to,
// and a WalkForms double that records the boxes and answers HUD taps with
// a command the test chooses. Step() is one logic tick as the frame runs
// it (the camera first, so the blocks around the hero are built).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "game/game_states.h"
#include "playfield/walk_forms.h"
#include "playfield/walking_state.h"
#include "tests/game/game_fixture.h"

class FakeWalkForms : public WalkForms {
 public:
  UiForm* OpenBox(Layer*, const char* file, const char* control, const char* text) override {
    boxes.push_back(std::string(file) + "|" + control + "|" + text);
    return reinterpret_cast<UiForm*>(&token_);
  }
  void CloseBox(UiForm*) override { ++closed; }
  const char* BoxPen(UiForm*, int32_t kind, int32_t, int32_t) override { return kind == 5 ? answer : nullptr; }
  const char* BoxKey(UiForm*, int32_t) override { return answer; }
  const char* HudTap(int32_t, int32_t) override { return hudCommand; }

  std::vector<std::string> boxes;
  int closed = 0;
  const char* answer = nullptr;
  const char* hudCommand = nullptr;

 private:
  int token_ = 0;
};

class WalkingTest : public GameTest {
 protected:
  static constexpr uint32_t kLevel = 0x41;
  static constexpr uint32_t kOtherLevel = 0x42;
  static constexpr int32_t kSide = 20;

  void SetUp() override {
    GameTest::SetUp();
    RegisterWalkingState();
    SetWalkForms(&forms_);
  }
  void TearDown() override {
    GameTest::TearDown();
    SetWalkingStateFactory(nullptr);
    SetWalkForms(nullptr);
  }

  // Two levels of kSide cells with tiles; the game started and walking with
  // the hero at (x, y).
  MapLevel* Walk(int32_t x = 320, int32_t y = 320, int32_t facing = 30) {
    LevelCell fill{};
    fill.tile = 1;
    Region(0x40, "Meadows", {{kLevel, kSide, kSide}, {kOtherLevel, kSide, kSide}}, fill);
    MakeGame();
    for (const char* name : {"Menu", "Talking", "Combat", "Inventory", "Zoom", "Level", "GameIO"}) {
      if (withCombat_ || strcmp(name, "Combat") != 0) AddState(name);
    }
    Start();
    game_->GoToLevel(kLevel, x, y, facing);  // as a new game's start does
    game_->SwitchState("Walking", 0);
    walking_ = static_cast<WalkingState*>(game_->WalkingState());
    Fade();  // the start's fade in
    game_->UpdateCamera();
    return world_->CurrentLevel();
  }
  void PutHero(int32_t x, int32_t y, int32_t facing = 30) {
    HeroOf()->PosX = x;
    HeroOf()->PosY = y;
    HeroOf()->DrawDir = facing;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      game_->UpdateCamera();
      game_->Tick();
      if (GameState* state = game_->CurrentState()) state->Tick();
    }
  }
  // Ticks with the keys held until the hero moves off (at most n).
  void StepUntilMoved(uint32_t keys, int n = 40) {
    game_->SetHeldKeys(keys);
    const int32_t x = HeroOf()->PosX, y = HeroOf()->PosY;
    for (int i = 0; i < n && HeroOf()->PosX == x && HeroOf()->PosY == y; ++i) Step();
  }
  // Frame ticks until the running fade ends (at most n).
  void Fade(int n = 400) {
    for (int i = 0; i < n && game_->TransitionModeNow() != kTransitionNone; ++i) game_->FrameTick();
  }
  // Frame ticks until the running fade is over or replaced (at most n).
  void FadeOut(int n = 400) {
    const int32_t mode = game_->TransitionModeNow();
    for (int i = 0; i < n && game_->TransitionModeNow() == mode; ++i) game_->FrameTick();
  }
  void SetClock(uint32_t ms) { launcher_->SetGlobalU32(eg::kClockMs, ms); }
  const char* Current() {
    const GameState* state = game_->CurrentState();
    return state != nullptr ? state->Name() : "none";
  }
  // The log entries that start with prefix.
  std::vector<std::string> Logged(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : log_) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  bool withCombat_ = true;
  FakeWalkForms forms_;
  WalkingState* walking_ = nullptr;
};
