// The main menu's keys, pen and commands. The form sees keys on release
// only; presses turn and close the about pages and end the settings. The
// question form, while it shows, takes every key and pen event instead of
// the menu form. Nothing is taken while the menu fades out.
#include <cstring>

#include "engine/input_map.h"
#include "engine/launcher.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "playfield/hero.h"
#include "screens/menu_state.h"
#include "screens/screen_layers.h"
#include "ui/ui_event.h"
#include "ui/ui_form.h"

namespace {

constexpr int32_t kPressed = 1;
constexpr uint8_t kFromKey = 1, kFromPen = 2;

bool Is(const char* command, const char* name) { return command != nullptr && strcmp(command, name) == 0; }

// After these the menu is not drawn from a key: the pages drew already, or
// the state is left.
bool DrawsItself(const char* command) {
  return Is(command, "*ABOUT") || Is(command, "*LOAD") || Is(command, "*SAVE");
}

}  // namespace

struct MenuState::Command {
  const char* text;
  uint8_t sources;
  void (MenuState::*run)();
};

const MenuState::Command MenuState::kCommands[] = {
    {"*CONT", kFromKey | kFromPen, &MenuState::OnContinue},
    {"*NEW", kFromKey | kFromPen, &MenuState::OnNew},
    {"*LOAD", kFromKey | kFromPen, &MenuState::OnLoad},
    {"*SAVE", kFromKey | kFromPen, &MenuState::OnSave},
    {"*ABOUT", kFromKey | kFromPen, &MenuState::ShowAbout},
    {"*NEXTABOUT", kFromPen, &MenuState::NextAboutPage},
    {"*MAIN", kFromPen, &MenuState::CloseAbout},
    {"*EXIT", kFromKey | kFromPen, &MenuState::OnExit},
    {"*ENDSETTINGS", kFromKey | kFromPen, &MenuState::EndSettings},
    {"*UPDATE", kFromKey | kFromPen, &MenuState::ApplySettings},
    {"*YES", kFromKey | kFromPen, &MenuState::OnYes},
    {"*NO", kFromKey | kFromPen, &MenuState::CloseQuestion},
};

bool MenuState::RunCommand(const char* command, bool fromKey) {
  const uint8_t source = fromKey ? kFromKey : kFromPen;
  for (const Command& c : kCommands) {
    if (!Is(command, c.text)) continue;
    if ((c.sources & source) == 0) return false;
    (this->*c.run)();
    return true;
  }
  return false;
}

// ---- commands -----------------------------------------------------------------

// A hotkey reaches its control whatever the control's flags, so the three
// buttons the game's state disables check their rule again here.
void MenuState::OnContinue() {
  if (!MenuButtonsEnabled(bound.world->Saves(), bound.hero->nHth).cont) return;
  mode_ = kMenuContinue;
  bound.world->Saves().gameStarted = 1;
  StartClosing();
}

void MenuState::OnNew() {
  if (bound.world->Saves().continuePossible) {
    AskNewGame();
  } else {
    StartNewGame();
  }
}

void MenuState::OnLoad() {
  if (MenuButtonsEnabled(bound.world->Saves(), bound.hero->nHth).load) SwitchToGameIo(kMenuLoad, 0);
}

void MenuState::OnSave() {
  if (MenuButtonsEnabled(bound.world->Saves(), bound.hero->nHth).save) SwitchToGameIo(kMenuSave, 1);
}

void MenuState::SwitchToGameIo(int32_t mode, intptr_t arg) {
  mode_ = mode;
  bound.game->SwitchState("GameIO", arg);
}

void MenuState::OnExit() { RequestQuit(); }

void MenuState::OnYes() {
  CloseQuestion();
  StartNewGame();
}

// ---- keys ---------------------------------------------------------------------

UiForm* MenuState::InputForm() const { return questionForm_ != nullptr ? questionForm_ : menuForm_; }

void MenuState::OnKey(int32_t pressed, int32_t keyIndex, int32_t) {
  if (menuForm_ == nullptr || closing_) return;
  const int32_t key = keyIndex == kKeyHotkey1 ? kKeySelect : keyIndex;
  if (pressed == kPressed) {
    OnKeyPress(key);
  } else {
    OnKeyRelease(key);
  }
}

void MenuState::OnKeyPress(int32_t key) {
  PlayClick();
  if (mode_ == kMenuAbout) {
    if (key == kKeySelect) NextAboutPage();
    if (key == kKeyBack) CloseAbout();
  }
  if (mode_ == kMenuMain && key == kKeyBack) EndSettings();
}

void MenuState::OnKeyRelease(int32_t key) {
  UiForm* form = InputForm();
  const char* command = "";
  if (form->PreHandleEvent(kUiKey, key, &command) != 0) return;
  const int answer = form->HandleEvent(kUiKey, key, &command);
  AfterKeyAnswer(form, answer, command);
}

void MenuState::AfterKeyAnswer(UiForm* form, int answer, const char* command) {
  if (answer == kUiNotHandled) {
    if (FocusFirstIfUnfocused(form)) form->Draw();
    return;
  }
  if (answer == kUiCommand) {
    const bool draw = !DrawsItself(command);  // decided first: a command may delete its form
    if (!Is(command, "*NEXTABOUT") && !Is(command, "*MAIN")) RunCommand(command, true);
    if (draw && menuForm_ != nullptr) DrawMenu();
    return;
  }
  if (answer != kUiHandled && answer != kUiOptionImage && answer != kUiFocusMoved) return;
  DrawMenu();
  if (answer == kUiFocusMoved && form == questionForm_) questionForm_->Draw();
}

// ---- pen ----------------------------------------------------------------------

void MenuState::OnPen(int32_t kind, int32_t x, int32_t y) {
  if (menuForm_ == nullptr || closing_) return;
  if (kind == kPenDown) PlayClick();
  if (kind < kPenMove) return;
  UiForm* form = InputForm();
  const bool question = form == questionForm_;
  const intptr_t point = question ? UiPoint(x - questionLayer_->x, y - questionLayer_->y) : UiPoint(x, y);
  if (kind == kPenUp) {
    OnPenRelease(form, point);
    return;
  }
  const char* command = "";
  if (form->HandleEvent(kUiPenMove, point, &command) == kUiFocusMoved) DrawForm(form);
}

void MenuState::OnPenRelease(UiForm* form, intptr_t point) {
  const char* command = "";
  if (form->HandleEvent(kUiDropFocus, point, &command) == kUiFocusMoved) DrawForm(form);
  if (form->HandleEvent(kUiTap, point, &command) != kUiCommand) return;
  const bool update = Is(command, "*UPDATE");  // decided first: a command may delete its form
  if (RunCommand(command, false) && !update) return;
  DrawMenu();
}

void MenuState::DrawForm(UiForm* form) {
  if (form == menuForm_) {
    DrawMenu();
  } else {
    form->Draw();
  }
}
