/*
 * Draws a title as one sprite at the layout cursor and turns a tap or the select key into the
 * button's command; rendering, placement and writing the command slot are left to the UiControl
 * base.
 */
#include "ui/ui_button.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"

UiButton::UiButton(UiPage* holder, const char* title, Font* titleFont, const char* command,
                   const char* objName)
    : UiControl(holder, kUiKindButton, title != nullptr ? title : ""),
      font(titleFont),
      command_(DupString(command)) {
  SetObjName(objName);
}

UiButton::~UiButton() { MemFree(command_); }

void UiButton::Draw(Layer* layer, int32_t* cursor) {
  Sprite* sprite = RenderTitle(font, Text(), focused ? 0 : 1, layer);
  // Without a font there is no sprite; the zero-sized box set here holds no pen point.
  if (sprite == nullptr) return PlaceNothing(*cursor);
  Place(sprite->w, sprite->h, layer, cursor);
  layer->AddSprite(sprite, placedX, placedY, z, 0, 0, 0);
}

int UiButton::HandleEvent(int event, intptr_t param, const char** command) {
  if (event == kUiCanFocus) return kUiHandled;
  if (event == kUiTap || (event == kUiKey && param == kUiKeySelect)) {
    PutCommand(command, Command());
    return kUiCommand;
  }
  return kUiNotHandled;
}
