// UiEmpty (EMPTY): an invisible box that spaces the layout and, with a
// command, reports it when tapped. Its box is X (as written), the cursor,
// WIDTH and HEIGHT; it adds no sprite. The command is its text field.
// Owned by its page.
#pragma once

#include "ui/ui_control.h"

class UiEmpty : public UiControl {
 public:
  // command null: no command (taps fall through).
  UiEmpty(UiPage* page, const char* command);
  void Load() override {}
  void Unload() override {}
  void Draw(Layer* layer, int32_t* cursor) override;
  int HandleEvent(int event, intptr_t param, const char** command) override;
};
