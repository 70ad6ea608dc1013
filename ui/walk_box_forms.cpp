/*
 * Turns the walking state's pen and key input into form events and hands back command strings
 * instead of UI result codes. Boxes are redrawn here when a result says the focus moved. One
 * static object serves both the boxes, which the caller holds from OpenBox to CloseBox, and the
 * HUD form, which it only points to.
 */
#include "ui/walk_box_forms.h"

#include "playfield/walk_forms.h"
#include "ui/ui_event.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

namespace {

// The command of a result 3, else null.
const char* CommandOf(int result, const char* command) {
  // An empty command counts as none, so callers need to test only for null.
  return result == kUiCommand && command != nullptr && command[0] != 0 ? command : nullptr;
}

class FormWalkForms final : public WalkForms {
 public:
  UiForm* OpenBox(Layer* layer, const char* file, const char* control, const char* text) override {
    UiForm* form = new UiForm(layer, file);
    SetControlText(form, control, text);
    form->Draw();
    return form;
  }

  void CloseBox(UiForm* form) override {
    form->Release();
    delete form;
  }

  const char* BoxPen(UiForm* form, int32_t kind, int32_t x, int32_t y) override {
    const char* command = nullptr;
    if (kind != kPenUpKind) {
      if (form->HandleEvent(kUiPenMove, UiPoint(x, y), &command) == kUiFocusMoved) form->Draw();
      return nullptr;
    }
    // Clearing the focus first lets the tap alone decide which control gets it.
    form->HandleEvent(kUiDropFocus, 0, &command);
    const int result = form->HandleEvent(kUiTap, UiPoint(x, y), &command);
    if (result == kUiHandled || result == kUiFocusMoved) form->Draw();
    return CommandOf(result, command);
  }

  const char* BoxKey(UiForm* form, int32_t key) override {
    const char* command = nullptr;
    const int result = form->HandleEvent(kUiKey, key, &command);
    UiPage* page = form->CurrentPage();
    // With nothing focused, an unhandled key only focuses the first control and gives no command;
    // the next press can then act on it.
    if (result == kUiNotHandled && page != nullptr && page->FocusedControl() == nullptr) {
      form->FocusFirst();
      form->Draw();
    } else if (result == kUiFocusMoved) {
      form->Draw();
    }
    return CommandOf(result, command);
  }

  const char* HudTap(int32_t x, int32_t y) override {
    if (hud == nullptr) return nullptr;
    const char* command = nullptr;
    // The result first: the form writes the command while it handles the tap.
    const int result = hud->HandleEvent(kUiTap, UiPoint(x, y), &command);
    return CommandOf(result, command);
  }

  UiForm* hud = nullptr;

 private:
  static constexpr int32_t kPenUpKind = 5;
};

FormWalkForms gForms;

}  // namespace

void InstallWalkForms() { SetWalkForms(&gForms); }

// The form is not owned: WalkHud::Release passes null here before deleting it, so HudTap is not
// left with a dangling pointer.
void SetWalkHudForm(UiForm* hud) { gForms.hud = hud; }
