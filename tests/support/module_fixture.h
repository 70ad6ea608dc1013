// Test fixture: a launcher over a small arena, with the module bound to it
// by a query command, so that tests may call module functions directly.
// A critical error jumps back to the test through Halted().
#pragma once

#include <gtest/gtest.h>

#include <csetjmp>
#include <memory>
#include <string>

#include "engine/heap.h"
#include "host/launcher.h"

class ModuleTest : public ::testing::Test {
 protected:
  struct HaltRecord {
    int code = 0;
    std::string line1, line2;
  };

  host::LauncherOptions SmallOptions() {
    host::LauncherOptions o;
    o.arenaBytes = 16u << 20;
    o.heapRegions = {4u << 20};
    return o;
  }

  void StartLauncher(const host::LauncherOptions& options) {
    launcher_ = std::make_unique<host::Launcher>(options, clock_);
    launcher_->SetHaltHandler([this](int code, const char* l1, const char* l2) {
      halt_.code = code;
      halt_.line1 = l1 ? l1 : "";
      halt_.line2 = l2 ? l2 : "";
      if (haltArmed_) longjmp(haltJump_, 1);
      ADD_FAILURE() << "unexpected critical error " << code << ": " << halt_.line1;
      _Exit(3);
    });
    launcher_->Send(kCmdQuery);  // binds the module to this launcher
  }

  void SetUp() override { StartLauncher(SmallOptions()); }

  // Lays the heap over one fresh region of exactly `bytes` (a multiple of 16).
  uint32_t UseHeap(uint32_t bytes) {
    HeapReset();
    const uint32_t start = launcher_->arena().Alloc(bytes);
    HeapAddRegion(start, bytes);
    return start;
  }

  host::VirtualClock clock_;
  std::unique_ptr<host::Launcher> launcher_;
  HaltRecord halt_;
  bool haltArmed_ = false;
  jmp_buf haltJump_;
};

// Runs `statement`; true when it ended in a critical error (recorded in halt_).
#define ENDS_IN_CRITICAL_ERROR(statement)   \
  [&]() -> bool {                           \
    haltArmed_ = true;                      \
    if (setjmp(haltJump_) == 0) {           \
      statement;                            \
      haltArmed_ = false;                   \
      return false;                         \
    }                                       \
    haltArmed_ = false;                     \
    return true;                            \
  }()
