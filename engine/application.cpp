/*
 * Keeps an application's states, views, held keys, timers and redraw grid. States are registered
 * by name with AddState, and SwitchState leaves the current one before it finds and enters the
 * next. Views are created at the surface's size and drawn in list order. The event hooks here do
 * nothing, and the pen and key ones answer 0.
 */
#include "engine/application.h"

#include <cstring>

#include "engine/game_state.h"
#include "engine/heap.h"
#include "engine/input_map.h"
#include "engine/string_util.h"
#include "gfx/view.h"
#include "gfx/vt_palm_surface.h"

Application* gCurrentApp = nullptr;

Application::Application(VTPALMSURFACE* surface, const char* name)
    : name_(DupString(name)), surface_(surface) {
  const Rect screen{0, 0, surface ? surface->Width() : 0, surface ? surface->Height() : 0};
  grid_.Init(screen);
  // The whole screen starts out marked; without a surface it has no area.
  grid_.Mark(screen);
}

Application::~Application() {
  if (gCurrentApp == this) gCurrentApp = nullptr;
  MemFree(name_);
  name_ = nullptr;
  currentState_ = nullptr;
  states_.Clear();
  views_.Clear();
}

void Application::Start(intptr_t) {}
void Application::Exit() {}
void Application::Reserved1() {}
void Application::Reserved2() {}
void Application::PreDraw() {}
void Application::PostDraw() {}
void Application::Tick() {}
void Application::FrameTick() {}
void Application::Reserved3() {}
int32_t Application::OnPen(int32_t, int32_t, int32_t) { return 0; }
int32_t Application::OnKey(int32_t, int32_t, int32_t) { return 0; }

View* Application::CreateView() {
  View* view = new View();
  view->SetSize(surface_ ? surface_->Width() : 0, surface_ ? surface_->Height() : 0);
  view->SetPos(0, 0);
  view->SetOrigin(0, 0);
  view->SetApplication(this);
  // Goes to the front of the list, so DrawViews draws it before the views made earlier.
  views_.Insert(view, 0);
  return view;
}

void Application::DrawViews(DrawTarget* target) {
  for (int i = 0; i < views_.Count(); ++i) views_.At(i)->Draw(target);
}

void Application::ClearViewDirty() {
  for (int i = 0; i < views_.Count(); ++i) views_.At(i)->ResetDirty();
}

void Application::SetKeyHeld(int32_t pressed, int32_t keyIndex, int32_t) {
  const uint32_t bit = KeyBit(keyIndex);
  if (pressed == 1) {
    heldKeys_ |= bit;
  } else {
    heldKeys_ &= ~bit;
  }
}

int Application::AddState(const char* name, GameState* state) {
  MemFree(state->name_);
  state->name_ = DupString(name);
  state->owner_ = this;
  return states_.Add(state);
}

void Application::SwitchState(const char* name, intptr_t arg) {
  if (currentState_ != nullptr) {
    GameState* leaving = currentState_;
    // Cleared before Leave runs, so a switch made from inside Leave does not leave the same state
    // twice.
    currentState_ = nullptr;
    leaving->Leave(name);
  }
  if (name == nullptr) return;
  GameState* next = FindState(name);
  // An unknown name ends with no current state, as the old one has already been left.
  if (next == nullptr) return;
  currentState_ = next;
  next->Enter(arg);
}

GameState* Application::FindState(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < states_.Count(); ++i) {
    GameState* state = states_.At(i);
    // Null names are skipped because strcmp needs two strings; of equal names the first in the
    // list wins.
    if (state->Name() != nullptr && strcmp(state->Name(), name) == 0) return state;
  }
  return nullptr;
}

void Application::RestartTimers(uint32_t now) {
  // Counts a full interval from now, whatever was left before: interval 100 at 5000 gives 5100.
  for (int t = 0; t < kAppTimers; ++t) next_[t] = interval_[t] + now;
}
