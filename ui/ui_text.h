// UiText (TEXT): a title drawn in the page's font, wrapped at WIDTH (or at
// the layer width - X - 4), aligned left, centred or justified inside its
// sprite and placed by the control rule; optionally in one colour. It never
// takes the focus or a tap. Owned by its page; the font by the form.
#pragma once

#include "ui/ui_control.h"

class UiText : public UiControl {
 public:
  UiText(UiPage* page, const char* title, Font* font, const char* objName);
  void Load() override {}
  void Unload() override {}
  void Draw(Layer* layer, int32_t* cursor) override;
  int HandleEvent(int event, intptr_t param, const char** command) override;

  // With on non-zero the title is drawn in colour (24-bit, red in the low
  // byte: 0xFFFFFF white, 255 red).
  void SetColors(int32_t on, uint32_t colour);

  // The wrap width: WIDTH, or layer width - X - 4 when WIDTH is -1.
  static int32_t WrapWidth(int32_t width, int32_t x, int32_t layerW);
  // The font alignment (TextAlign) of a UiAlign.
  static int FontAlign(int32_t align);

  int32_t colourOn = 0;
  uint32_t colour = 0;
  Font* font;
};
