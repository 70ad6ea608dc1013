/*
 * Runs one application at a time out of an owned list. SwitchApp and EndApp exit the old one
 * before SetCurrent moves current_ and gCurrentApp together.
 */
#include "engine/document.h"

#include "engine/application.h"
#include "engine/game_state.h"
#include "engine/launcher.h"
#include "engine/string_util.h"

// Each application's destructor stops it being gCurrentApp.
Document::~Document() {
  current_ = nullptr;
  apps_.Clear();
}

void Document::Reserved1() {}
void Document::Reserved2() {}

int Document::AddApp(Application* app) {
  apps_.Add(app);
  app->SetDocument(this);
  return 1;
}

Application* Document::FindApp(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < apps_.Count(); ++i) {
    Application* app = apps_.At(i);
    // With duplicate names the one added first wins.
    if (EqualNoCase(app->Name(), name)) return app;
  }
  return nullptr;
}

int Document::SwitchApp(const char* name, intptr_t arg) {
  Application* next = FindApp(name);
  if (next == nullptr) return 0;
  if (current_ != nullptr) current_->Exit();
  SetCurrent(next);
  next->Start(arg);
  // The clock is read after Start, so a slow start does not use up the first period.
  next->RestartTimers(ClockMs());
  return 1;
}

void Document::EndApp() {
  if (Application* app = current_) {
    if (app->CurrentState() != nullptr) app->SwitchState(nullptr, 0);
    app->Exit();
  }
  // Cleared before the deletion so that gCurrentApp does not point at a freed application.
  SetCurrent(nullptr);
  apps_.Clear();
}

void Document::SetCurrent(Application* app) {
  current_ = app;
  gCurrentApp = app;
}
