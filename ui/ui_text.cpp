/*
 * Renders the title again on each Draw, so a changed text, width or colour shows at the next one.
 * The sprite's size is known only after wrapping, so rendering has to come before Place. The
 * placedX and placedY it leaves then position the sprite on the layer.
 */
#include "ui/ui_text.h"

#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/text_layout.h"

UiText::UiText(UiPage* holder, const char* title, Font* textFont, const char* objName)
    : UiControl(holder, kUiKindText, title != nullptr ? title : ""), font(textFont) {
  SetObjName(objName);
}

void UiText::SetColors(int32_t on, uint32_t textColour) {
  colourOn = on;
  colour = textColour;
}

int32_t UiText::WrapWidth(int32_t width, int32_t x, int32_t layerW) {
  // On a 320-pixel layer, x 10 and width -1 give 306.
  return width == -1 ? layerW - x - 4 : width;
}

int UiText::FontAlign(int32_t align) {
  if (align == kUiAlignCentre) return kTextAlignCentre;
  if (align == kUiAlignJustify) return kTextAlignJustify;
  return kTextAlignLeft;  // a right-aligned text is laid out left and placed at the right
}

void UiText::Draw(Layer* layer, int32_t* cursor) {
  Sprite* sprite = RenderText(font, Text(), 0, WrapWidth(width, x, layer->w), FontAlign(align),
                              colourOn, colour);
  if (sprite == nullptr) return PlaceNothing(*cursor);
  Place(sprite->w, sprite->h, layer, cursor);
  layer->AddSprite(sprite, placedX, placedY, z, 0, 0, 0);
}

int UiText::HandleEvent(int, intptr_t, const char**) { return kUiNotHandled; }
