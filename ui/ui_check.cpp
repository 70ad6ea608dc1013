/*
 * Ties a box sprite to an integer stored outside the control. Draw reads it through var_ and lets
 * BoxFrame choose the frame; HandleEvent passes it through NextValue and hands the result to the
 * page, which does the storing. Load has to run before Draw for the box and overlay to appear.
 * With a null var_ the control draws as for 0 and a tap changes nothing.
 */
#include "ui/ui_check.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "ui/ui_page.h"

UiCheck::UiCheck(UiPage* holder, const char* title, Font* titleFont, int32_t* var,
                 const char* boxFile, int32_t checkValue, int32_t states, const char* command,
                 const char* objName, const char* focusFile)
    : UiControl(holder, kUiKindCheck, title != nullptr ? title : ""),
      font(titleFont),
      value(checkValue),
      stateCount(states),
      focusFile_(DupString(focusFile)),
      var_(var),
      boxFile_(DupString(boxFile)),
      command_(DupString(command)) {
  SetObjName(objName);
}

UiCheck::~UiCheck() {
  Unload();
  MemFree(focusFile_);
  MemFree(boxFile_);
  MemFree(command_);
}

void UiCheck::Load() {
  // Frees the sprites of an earlier Load, which the assignments below would otherwise leak.
  Unload();
  box_ = LoadSpriteFile(boxFile_);
  overlay_ = LoadSpriteFile(focusFile_);
}

void UiCheck::Unload() {
  DeleteSprite(&box_);
  DeleteSprite(&overlay_);
}

int32_t UiCheck::BoxFrame(int32_t var, int32_t checkValue, int32_t states) {
  // The state count is tested before the check value, here and in NextValue, so it wins when both
  // are set. With check value 2 and no state count, a variable of 2 gives frame 1 and 3 gives 0.
  if (states != -1) return var;
  if (checkValue != -1) return var == checkValue ? 1 : 0;
  return var != 0 ? 1 : 0;
}

int32_t UiCheck::NextValue(int32_t var, int32_t checkValue, int32_t states) {
  if (states != -1) {
    // Wraps also from values at or past the count and from the top of the
    // int32 range, so the box always comes back to its first state.
    const int32_t next = var + 1;
    return next >= states || next < 0 ? 0 : next;
  }
  if (checkValue != -1) return checkValue;
  return var == 0 ? 1 : 0;
}

void UiCheck::Draw(Layer* layer, int32_t* cursor) {
  const int32_t current = var_ != nullptr ? *var_ : 0;
  Sprite* box = DrawMarkedRow(layer, cursor, font, focused ? 1 : 0, box_,
                              BoxFrame(current, value, stateCount));
  if (box != nullptr && focused && overlay_ != nullptr) AddCopy(layer, overlay_, box->x, box->y, z, 0);
}

int UiCheck::HandleEvent(int event, intptr_t param, const char** command) {
  if (event == kUiCanFocus) return kUiHandled;
  const bool key = event == kUiKey &&
                   (param == kUiKeyLeft || param == kUiKeyRight || param == kUiKeySelect);
  if (event != kUiTap && !key) return kUiNotHandled;
  if (var_ != nullptr) page->SetVar(var_, NextValue(*var_, value, stateCount));
  // Without a command the result still asks for a redraw.
  if (command_ == nullptr) return kUiHandled;
  PutCommand(command, command_);
  return kUiCommand;
}
