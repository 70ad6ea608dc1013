// UiButton (BUTTON): a title that reports its command (PAGE) on a tap or
// the select key. The title's glyph frame is 0 while focused, else 1.
// Owned by its page; the font by the form.
#pragma once

#include "ui/ui_control.h"

class UiButton : public UiControl {
 public:
  // command null reports the empty command.
  UiButton(UiPage* page, const char* title, Font* font, const char* command, const char* objName);
  ~UiButton() override;
  void Load() override {}
  void Unload() override {}
  void Draw(Layer* layer, int32_t* cursor) override;
  int HandleEvent(int event, intptr_t param, const char** command) override;

  const char* Command() const { return command_ != nullptr ? command_ : ""; }

  Font* font;

 private:
  char* command_;
};
