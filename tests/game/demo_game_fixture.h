// The Game fixture over the demo archive (build/data.zip) instead of the
// tile fixture's, with the same 24 MB heap.
#pragma once

#include "tests/game/game_fixture.h"
#include "tests/support/demo_module.h"

class DemoGameTest : public GameTest {
 protected:
  void MountData() override {
    host::LauncherOptions options = OptionsWith({});
    options.dataPath = DemoArchive();
    options.arenaBytes = 40u << 20;
    options.heapRegions = {24u << 20};
    Restart(options);
  }

  // The current state's name, "(none)" without one; its input and ticks.
  const char* Current() {
    const GameState* s = game_->CurrentState();
    return s != nullptr ? s->Name() : "(none)";
  }
  void Key(int32_t key) { game_->CurrentState()->OnKey(1, key, 0); }
  void Pen(int32_t x, int32_t y) { game_->CurrentState()->OnPen(4, x, y); }
  void Ticks(int n) {
    for (int i = 0; i < n && game_->CurrentState() != nullptr; ++i) game_->CurrentState()->Tick();
  }
};
