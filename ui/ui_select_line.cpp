/*
 * Draws one line of a choice and stores its value when picked. Lines form a group only by sharing
 * a variable: none remembers being chosen, each compares at every draw.
 */
#include "ui/ui_select_line.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"

UiSelectLine::UiSelectLine(UiPage* holder, const char* title, Font* titleFont, int32_t lineValue,
                           int32_t* var, const char* markFile)
    : UiControl(holder, kUiKindSelect, title != nullptr ? title : ""),
      font(titleFont),
      value(lineValue),
      var_(var),
      markFile_(DupString(markFile)) {}

UiSelectLine::~UiSelectLine() {
  Unload();
  MemFree(markFile_);
}

void UiSelectLine::Load() {
  // Drops the sprite of an earlier Load, which would otherwise be lost.
  Unload();
  mark_ = LoadSpriteFile(markFile_);
}

void UiSelectLine::Unload() { DeleteSprite(&mark_); }

void UiSelectLine::Draw(Layer* layer, int32_t* cursor) {
  // Without a variable the mark stays at frame 0.
  const int32_t markFrame = var_ != nullptr && *var_ == value ? 1 : 0;
  DrawMarkedRow(layer, cursor, font, focused ? 0 : 1, mark_, markFrame);
}

int UiSelectLine::HandleEvent(int event, intptr_t param, const char**) {
  if (event == kUiCanFocus) return kUiHandled;
  if (event == kUiTap || (event == kUiKey && param == kUiKeySelect)) {
    if (var_ != nullptr) *var_ = value;
    return kUiHandled;
  }
  return kUiNotHandled;
}
