// The frame loop: seven frame-step commands make one frame (logic, five
// drawing bands, present), and each input event is delivered at a frame
// boundary followed at once by a logic phase.
//
// The two timers run every period that has come due within one logic phase
// and restart one period behind the clock when they have fallen more than
// 600 ms behind or never ran. Due-ness is a signed 32-bit difference, so a
// clock that wraps or starts below one period cannot park a timer ~49 days
// in the future.
#include "engine/frame_step.h"

#include "engine/application.h"
#include "engine/game_state.h"
#include "engine/host_hooks.h"
#include "engine/input_map.h"
#include "engine/launcher.h"
#include "gfx/render_frame.h"
#include "gfx/view.h"
#include "gfx/vt_palm_surface.h"

int32_t RenderBand = 0;

namespace {
// Frame steps, not rendered frames (those are FrameCounter's).
uint32_t gStepCounter = 0;
// Set when an event starts a frame; the present clears it.
bool gFrameInProgress = false;

constexpr int32_t kMaxLag = 600;
constexpr uint32_t kFirstRequest = 0x10000;

int32_t Lag(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due); }

struct TimerCalls {
  AppTimer timer;
  void (Application::*appTick)();
  void (GameState::*stateTick)();
};
constexpr TimerCalls kTimers[kAppTimers] = {
    {kLogicTimer, &Application::Tick, &GameState::Tick},
    {kFrameTimer, &Application::FrameTick, &GameState::FrameTick},
};

// The application and its state are read again after every call, so a tick
// that switches either hands the remaining ticks to the new one.
void RunTimer(const TimerCalls& calls, uint32_t now) {
  Application* app = gCurrentApp;
  if (app == nullptr) return;
  const uint32_t due = app->NextDue(calls.timer);
  if (due == 0 || Lag(now, due) > kMaxLag) {
    app->SetNextDue(calls.timer, now - app->Interval(calls.timer));
  }
  for (;;) {
    app = gCurrentApp;
    if (app == nullptr) return;
    const uint32_t next = app->NextDue(calls.timer);
    if (next == 0 || Lag(now, next) <= 0) return;
    // A zero period would never catch up: run once and wait for the clock.
    const uint32_t period = app->Interval(calls.timer);
    app->SetNextDue(calls.timer, period != 0 ? next + period : now);
    (app->*calls.appTick)();
    app = gCurrentApp;
    if (app == nullptr) return;
    if (GameState* state = app->CurrentState()) (state->*calls.stateTick)();
  }
}

void LogicPhase() {
  const uint32_t now = ClockMs();
  for (const TimerCalls& calls : kTimers) RunTimer(calls, now);
}

void PresentPhase() {
  if (Application* app = gCurrentApp) {
    if (VTPALMSURFACE* surface = app->Surface()) surface->Present(&app->Grid());
    app->ClearViewDirty();
  }
  gFrameInProgress = false;
}

void DeliverPen(uint32_t event, uint32_t point) {
  const PenKind kind = PenKindFor(event & 0xFFFF);
  if (kind == kPenNone || gCurrentApp == nullptr) return;
  const PenPoint p = MapPenPoint(int32_t(point & 0xFFFF), int32_t(point >> 16));
  gCurrentApp->OnPen(kind, p.x, p.y);
  if (gCurrentApp == nullptr) return;
  if (GameState* state = gCurrentApp->CurrentState()) state->OnPen(kind, p.x, p.y);
}

void DeliverKey(uint32_t event) {
  Application* app = gCurrentApp;
  const int32_t code = int32_t(event & kEventKeyCodeMask);
  const int32_t pressed = (event & kEventKeyPressed) ? 1 : 2;
  const KeyIndex key = KeyIndexFor(uint32_t(code), CurrentDisplay(app->Surface()));
  if (key == kKeyNone) return;
  app->SetKeyHeld(pressed, key, code);
  app->OnKey(pressed, key, code);
  if (gCurrentApp == nullptr) return;
  if (GameState* state = gCurrentApp->CurrentState()) state->OnKey(pressed, key, code);
}

void DeliverRedraw() {
  const ZList<View>& views = gCurrentApp->Views();
  for (int i = 0; i < views.Count(); ++i) views.At(i)->InvalidateAll();
  RenderWholeFrame();
}
}  // namespace

void ResetFrameSteps() {
  gStepCounter = 0;
  gFrameInProgress = false;
}

void HostFrameStep() {
  RenderBand = 0;
  const uint32_t phase = gStepCounter % kFramePhases;
  if (phase == kLogicPhase) {
    LogicPhase();
  } else if (phase == kPresentPhase) {
    PresentPhase();
  } else {
    RenderBand = int32_t(phase);
    RenderFrame();
  }
  ++gStepCounter;
  RenderBand = 0;
}

void HostEvent() {
  if (gCurrentApp == nullptr) return;
  if (gFrameInProgress) {
    while (gFrameInProgress) HostFrameStep();
  } else {
    gStepCounter = 0;
    gFrameInProgress = true;
  }
  if (gCurrentApp == nullptr) return;
  uint32_t* words = HostBlockWords();
  const uint32_t event = words[kHostWordEvent];
  if (event & kEventPen) {
    DeliverPen(event, words[kHostWordPoint]);
  } else if (event & kEventKey) {
    DeliverKey(event);
  } else if (event & kEventRedraw) {
    DeliverRedraw();
  }
  if (words[kHostWordCommand] > kFirstRequest) return;
  HostFrameStep();
}
