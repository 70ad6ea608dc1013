// UiSelectLine (SELECTLINE): one line of a choice: a mark sprite (IMG, by
// default "ui\ui_check.spr") and the title side by side; the mark shows
// frame 1 while the variable holds VALUE. A tap or the select key stores
// VALUE (the other lines of the variable follow at the next draw). Without
// a title and a mark it draws nothing. Owned by its page; the font and the
// variable by the form.
#pragma once

#include "ui/ui_control.h"

class UiSelectLine : public UiControl {
 public:
  UiSelectLine(UiPage* page, const char* title, Font* font, int32_t value, int32_t* var,
               const char* markFile);
  ~UiSelectLine() override;
  void Load() override;
  void Unload() override;
  void Draw(Layer* layer, int32_t* cursor) override;
  int HandleEvent(int event, intptr_t param, const char** command) override;

  Font* font;
  int32_t value;

 private:
  int32_t* var_;
  char* markFile_;
  Sprite* mark_ = nullptr;
};
