// The player's pen and keys in the fight: open only in the hero's turn, a
// wait for a tap, and a timed wait that may be cut short.
#include <cstring>

#include "combat/combat_state.h"
#include "engine/input_map.h"
#include "ui/ui_event.h"
#include "ui/ui_form.h"

namespace {

constexpr int32_t kPressed = 1, kReleased = 2;

bool Is(const char* command, const char* name) { return command != nullptr && strcmp(command, name) == 0; }

}  // namespace

void CombatState::OnPen(int32_t kind, int32_t x, int32_t y) {
  // Input is dropped until the fade-in is over, so a tap cannot pick a move before StepFadeIn has
  // decided who begins.
  if (inputEnabled_ == 0 || phase_ == kPhaseSetup || phase_ == kPhaseFadeIn || form_ == nullptr) return;
  const intptr_t at = UiPoint(x, y);
  const char* command = nullptr;
  int result = 0;
  if (kind == kPenDown || kind == kPenMove) {
    if (form_->HandleEvent(kUiPenMove, at, &command) == kUiFocusMoved) form_->Draw();
  } else {
    if (form_->HandleEvent(kUiDropFocus, at, &command) == kUiFocusMoved) form_->Draw();
    // Cleared between the two calls, so that a name left by the focus drop cannot pass for the
    // command of the tap.
    command = nullptr;
    result = form_->HandleEvent(kUiTap, at, &command);
  }
  // Must come before PenCommand: a press on an arrow calls ToolLeft or ToolRight there, and
  // clearing afterwards would wipe what that press set.
  if (kind != kPenMove) tools_.ClearScrollFlags();
  PenCommand(kind, result, command);
}

void CombatState::PenCommand(int32_t kind, int result, const char* command) {
  // The arrows act on the press itself; ACTION, TOOL and FLEE wait for the release, so the pen can
  // still slide off them.
  if (kind == kPenDown && phase_ == kPhaseHeroTurn) {
    if (Is(command, "*LEFT")) tools_.ToolLeft();
    else if (Is(command, "*RIGHT")) tools_.ToolRight();
    return;
  }
  if (kind == kPenDown || kind == kPenMove) return;
  if (phase_ == kPhaseHeroTurn && result == kUiCommand) {
    if (Is(command, "*ACTION")) Act();
    else if (Is(command, "*TOOL")) tools_.OnToolCommand();
    else if (Is(command, "*FLEE")) Flee();
  } else if (phase_ == kPhaseWaitInput) {
    Continue();
  } else if (phase_ == kPhaseTimedWait && (continue_ != 0 || result == kUiCommand)) {
    Continue();
  }
}

void CombatState::OnKey(int32_t pressed, int32_t key, int32_t) {
  if (inputEnabled_ == 0 || phase_ == kPhaseSetup || phase_ == kPhaseFadeIn) return;
  if (pressed == kReleased) {
    // Only the two scrolling keys have anything to stop on release.
    if (phase_ == kPhaseHeroTurn && (key == kKeyLeft || key == kKeyRight)) tools_.ClearScrollFlags();
    return;
  }
  if (pressed != kPressed) return;
  if (phase_ == kPhaseHeroTurn) {
    tools_.ClearScrollFlags();
    HeroTurnKey(key);
  } else if (phase_ == kPhaseWaitInput) {
    tools_.ClearScrollFlags();
    Continue();
  } else if (phase_ == kPhaseTimedWait) {
    tools_.ClearScrollFlags();
    // The left key cuts the wait short even while continue_ is 0; other keys need it set.
    if (continue_ != 0 || key == kKeyLeft) Continue();
  }
}

void CombatState::HeroTurnKey(int32_t key) {
  if (key == kKeyHotkey1 || key == kKeySelect) Act();
  else if (key == kKeyBack) Flee();
  else if (key == kKeyLeft) tools_.ToolLeft();
  else if (key == kKeyRight) tools_.ToolRight();
  else if (key == kKeyUp) tools_.PrevToolCategory();
  else if (key == kKeyDown) tools_.NextToolCategory();
}
