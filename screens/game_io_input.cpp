// The save and load screens' keys, pen and commands. Nothing is taken
// while the forms are being built. Key 11, pressed or released, goes back
// to the menu; the forms see keys on release only. The question, while it
// shows, takes every key and pen event (the pen made relative to its
// layer); otherwise the slot form does. Slots are chosen only while the
// slot choice shows; "*CANCEL" leaves whenever the slot form reports it.
#include <cstring>

#include "engine/input_map.h"
#include "game/game.h"
#include "gfx/layer.h"
#include "screens/game_io_state.h"
#include "screens/screen_layers.h"
#include "ui/ui_event.h"
#include "ui/ui_form.h"

namespace {

constexpr int32_t kPressed = 1, kReleased = 2;
constexpr intptr_t kBackToMenu = 1;

bool Is(const char* command, const char* name) { return command != nullptr && strcmp(command, name) == 0; }

}  // namespace

struct GameIOState::Command {
  const char* text;
  bool question;  // an answer of the question, else the slot form's
  void (GameIOState::*run)();
};

const GameIOState::Command GameIOState::kCommands[] = {
    {"*CANCEL", false, &GameIOState::OnCancel},
    {"*YES", true, &GameIOState::OnYes},
    {"*NO", true, &GameIOState::OnNo},
};

// Each form's commands act only while that form takes the input.
void GameIOState::RunCommand(const char* command) {
  const bool question = phase_ == kIoConfirm;
  for (const Command& c : kCommands) {
    if (!Is(command, c.text)) continue;
    if (c.question == question) (this->*c.run)();
    return;
  }
  if (phase_ == kIoLoadChoice || phase_ == kIoSaveChoice) ChooseSlot(SlotOfCommand(command));
}

void GameIOState::OnCancel() { bound.game->SwitchState("Menu", kBackToMenu); }

void GameIOState::OnYes() {
  DeleteDialog();
  SaveToSlot(overwriteSlot_);
}

void GameIOState::OnNo() {
  DeleteDialog();  // and the layer cleared
  phase_ = kIoSaveChoice;  // only a save asks
  DrawSlotForm();
  slotLayer_->Invalidate();
}

// ---- keys ---------------------------------------------------------------------

void GameIOState::OnKey(int32_t pressed, int32_t keyIndex, int32_t) {
  if (phase_ == kIoOpening) return;
  if (pressed == kPressed) PlayClick();
  const int32_t key = keyIndex == kKeyHotkey1 ? kKeySelect : keyIndex;
  if (key == kKeyBack) {
    OnCancel();
    return;
  }
  if (pressed != kReleased) return;
  if (phase_ == kIoConfirm && dialogForm_ != nullptr) {
    KeyToConfirm(key);
  } else if (slotForm_ != nullptr) {
    KeyToSlots(key);
  }
}

void GameIOState::KeyToConfirm(int32_t key) {
  const char* command = "";
  const int answer = dialogForm_->HandleEvent(kUiKey, key, &command);
  if (answer == kUiNotHandled) FocusFirstIfUnfocused(dialogForm_);
  if (answer == kUiCommand) RunCommand(command);
  if (answer == kUiFocusMoved) dialogForm_->Draw();
}

void GameIOState::KeyToSlots(int32_t key) {
  const char* command = "";
  const int answer = slotForm_->HandleEvent(kUiKey, key, &command);
  if (answer == kUiNotHandled) {
    if (FocusFirstIfUnfocused(slotForm_)) DrawSlotForm();
    return;
  }
  if (answer == kUiCommand) {
    RunCommand(command);
    return;
  }
  DrawSlotForm();
}

// ---- pen ----------------------------------------------------------------------

void GameIOState::OnPen(int32_t kind, int32_t x, int32_t y) {
  if (phase_ == kIoOpening) return;
  if (kind == kPenDown) PlayClick();
  if (phase_ == kIoConfirm) {
    if (dialogForm_ != nullptr) PenTo(dialogForm_, kind, UiPoint(x - dialogLayer_->x, y - dialogLayer_->y));
    return;
  }
  if (slotForm_ != nullptr) PenTo(slotForm_, kind, UiPoint(x, y));
}

void GameIOState::PenTo(UiForm* form, int32_t kind, intptr_t point) {
  const char* command = "";
  if (kind == kPenMove || kind == kPenDown) {
    if (form->HandleEvent(kUiPenMove, point, &command) == kUiFocusMoved) form->Draw();
    return;
  }
  if (kind != kPenUp) return;
  if (form->HandleEvent(kUiDropFocus, point, &command) == kUiFocusMoved) form->Draw();
  if (form->HandleEvent(kUiTap, point, &command) == kUiCommand) RunCommand(command);
}
