// Test fixture: the module driven through its real entry by a launcher over
// the demo archive (build/data.zip), for the start-up and shutdown tests.
// Init sends commands 0 and 1; TearDown sends command 4 when the test did
// not, so the module's globals never outlive the launcher's arena.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/launcher.h"
#include "tests/support/temp_dir.h"

inline std::string DemoArchive() { return VARNOLT_BINARY_DIR "/data.zip"; }

// A launcher over the demo archive with the display letter and screen.
inline host::LauncherOptions DemoOptions(char mode = 'P', uint32_t width = 320,
                                         uint32_t height = 320) {
  host::LauncherOptions o;
  o.arenaBytes = 32u << 20;
  o.heapRegions = {16u << 20};
  o.displayMode = mode;
  o.screenWidth = width;
  o.screenHeight = height;
  o.dataPath = DemoArchive();
  return o;
}

// DemoOptions with a save directory whose file pool holds
// "Story\settings.ini" with this text.
inline host::LauncherOptions DemoOptionsWithSettings(const TempDir& saves, const std::string& text) {
  host::LauncherOptions o = DemoOptions();
  saves.Write("Story~settings.ini", std::vector<uint8_t>(text.begin(), text.end()));
  o.saveDir = saves.path();
  return o;
}

class DemoModuleTest : public ::testing::Test {
 protected:
  void Init(const host::LauncherOptions& options) {
    launcher_ = std::make_unique<host::Launcher>(options, clock_);
    launcher_->Send(kCmdQuery);
    launcher_->Send(kCmdInit);
    running_ = true;
  }

  void Shutdown() {
    launcher_->Send(kCmdShutdown);
    running_ = false;
  }

  void TearDown() override {
    if (running_) Shutdown();
  }

  host::VirtualClock clock_{1000};
  std::unique_ptr<host::Launcher> launcher_;
  bool running_ = false;
};
