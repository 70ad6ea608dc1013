// UiCheck (CHECK): a box sprite (IMG, by default "ui\ui_check.spr") beside
// its title, bound to a form variable, in one of three ways: a multi-state
// box (STATENUM: the value steps 0, 1, ... and the frame is the value), a
// radio button (VALUE: a tap stores VALUE, frame 1 while the variable holds
// it) or a toggle (0 and 1, frame 1 for any non-zero value). Changes go
// through UiPage::SetVar, so every control of the page hears of them; with
// a command (PAGE) the change is also reported. The title's glyph frame is
// 1 while focused, else 0. FOCUS names an overlay drawn on the box while
// focused. Owned by its page; the font and the variable by the form.
#pragma once

#include "ui/ui_control.h"

class UiCheck : public UiControl {
 public:
  UiCheck(UiPage* page, const char* title, Font* font, int32_t* var, const char* boxFile,
          int32_t value, int32_t stateCount, const char* command, const char* objName,
          const char* focusFile);
  ~UiCheck() override;
  void Load() override;
  void Unload() override;
  void Draw(Layer* layer, int32_t* cursor) override;
  int HandleEvent(int event, intptr_t param, const char** command) override;

  // The rules as plain functions: the frame shown for a variable value, and
  // the value a tap gives.
  static int32_t BoxFrame(int32_t var, int32_t value, int32_t stateCount);
  static int32_t NextValue(int32_t var, int32_t value, int32_t stateCount);

  Font* font;
  int32_t value;       // VALUE, -1 for none
  int32_t stateCount;  // STATENUM, -1 for none

 private:
  char* focusFile_;
  int32_t* var_;
  char* boxFile_;
  Sprite* box_ = nullptr;
  Sprite* overlay_ = nullptr;
  char* command_;
};
