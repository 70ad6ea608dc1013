// Test doubles for the frame loop and the document: an application and a
// game state that write every call they receive into one shared log, with
// optional hooks so a test can act from inside a call (switch state, leave a
// request). The fixture lays a fresh heap and a 320 x 320 surface.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/frame_step.h"
#include "engine/game_state.h"
#include "gfx/vt_palm_surface.h"
#include "tests/support/module_fixture.h"

using CallLog = std::vector<std::string>;

inline std::string Args(std::initializer_list<long long> values) {
  std::string s;
  for (long long v : values) s += " " + std::to_string(v);
  return s;
}

class RecordingState : public GameState {
 public:
  RecordingState(CallLog* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  ~RecordingState() override { Add(".~"); }
  void Enter(intptr_t arg) override { Add(".Enter" + Args({arg})); }
  void Leave(const char* next) override {
    Add(std::string(".Leave ") + (next ? next : "null"));
  }
  void Tick() override {
    Add(".Tick");
    if (onTick) onTick();
  }
  void FrameTick() override { Add(".FrameTick"); }
  void OnPen(int32_t kind, int32_t x, int32_t y) override { Add(".OnPen" + Args({kind, x, y})); }
  void OnKey(int32_t pressed, int32_t key, int32_t raw) override {
    Add(".OnKey" + Args({pressed, key, raw}));
    if (onKey) onKey();
  }

  std::function<void()> onTick, onKey;

 private:
  void Add(const std::string& what) { log_->push_back(tag_ + what); }
  CallLog* log_;
  std::string tag_;
};

class RecordingApp : public Application {
 public:
  RecordingApp(VTPALMSURFACE* surface, const char* name, CallLog* log)
      : Application(surface, name), log_(log), tag_(name) {}
  ~RecordingApp() override { Add(".~"); }
  void Start(intptr_t arg) override {
    Add(".Start" + Args({arg}));
    if (onStart) onStart();
  }
  void Exit() override { Add(".Exit"); }
  void PreDraw() override {
    Add(".PreDraw" + Args({RenderBand}));
    if (onPreDraw) onPreDraw();
  }
  void PostDraw() override { Add(".PostDraw" + Args({RenderBand})); }
  void Tick() override {
    Add(".Tick");
    if (onTick) onTick();
  }
  void FrameTick() override { Add(".FrameTick"); }
  int32_t OnPen(int32_t kind, int32_t x, int32_t y) override {
    Add(".OnPen" + Args({kind, x, y}));
    if (onPen) onPen();
    return 0;
  }
  int32_t OnKey(int32_t pressed, int32_t key, int32_t raw) override {
    Add(".OnKey" + Args({pressed, key, raw}));
    return 0;
  }

  std::function<void()> onStart, onTick, onPreDraw, onPen;

 private:
  void Add(const std::string& what) { log_->push_back(tag_ + what); }
  CallLog* log_;
  std::string tag_;
};

class AppTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(2u << 20);
    surface_ = new VTPALMSURFACE(1, 320, 320);
  }
  void TearDown() override {
    gCurrentApp = nullptr;
    delete surface_;
  }

  RecordingApp* NewApp(const char* name) { return new RecordingApp(surface_, name, &log_); }
  RecordingState* AddState(Application* app, const char* name) {
    RecordingState* state = new RecordingState(&log_, name);
    app->AddState(name, state);
    return state;
  }
  // The clock as module functions called outside a command read it.
  void SetClock(uint32_t ms) {
    clock_.Set(ms);
    launcher_->SetGlobalU32(eg::kClockMs, ms);
  }

  VTPALMSURFACE* surface_ = nullptr;
  CallLog log_;
};
