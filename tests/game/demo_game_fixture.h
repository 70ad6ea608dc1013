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
};
