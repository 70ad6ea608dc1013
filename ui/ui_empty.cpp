#include "ui/ui_empty.h"

UiEmpty::UiEmpty(UiPage* holder, const char* command) : UiControl(holder, kUiKindEmpty, command) {}

void UiEmpty::Draw(Layer*, int32_t* cursor) {
  placedX = x;
  placedY = *cursor;
  placedW = width;
  placedH = height;
  // No margins; an unset HEIGHT (-1) does not pull the cursor up.
  if (!noHeight && height > 0) *cursor += height;
}

int UiEmpty::HandleEvent(int event, intptr_t, const char** command) {
  if (!HasText()) return kUiNotHandled;
  if (event == kUiCanFocus) return kUiHandled;
  if (event != kUiTap) return kUiNotHandled;
  PutCommand(command, Text());
  return kUiCommand;
}
