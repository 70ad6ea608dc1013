/*
 * Renders the version text into a sprite with a font that lives only for this call, and adds it at
 * the top right of the given layer.
 */
#include <cstdio>

#include "engine/application.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/text_layout.h"
#include "gfx/vt_palm_surface.h"

const char kVersionText[] = "0.1";

namespace {
constexpr int32_t kLabelMargin = 5;
constexpr int32_t kLabelDepth = 100;
constexpr int32_t kNoWrap = 1000;

// The width the label is placed in: the current application's screen, or
// the layer's own without one.
int32_t ScreenWidth(const Layer* layer) {
  if (gCurrentApp != nullptr && gCurrentApp->Surface() != nullptr) return gCurrentApp->Surface()->Width();
  return layer->w;
}
}  // namespace

void ShowVersionLabel(Layer* layer, const char* fontName) {
  Font* font = new Font;
  font->Load(fontName);
  char text[32];
  snprintf(text, sizeof text, "Version: %s", kVersionText);
  Sprite* label = font->CreateTextSprite(text, kNoWrap, 0, 0, kOutlineNone, kTextAlignLeft, -1, 0);
  // The label's own width is taken off, so its right edge sits 5 pixels inside: 320 - 5 - 60 = 255
  // for a label 60 wide.
  layer->AddSprite(label, ScreenWidth(layer) - kLabelMargin - label->w, kLabelMargin, kLabelDepth, 0, 0, 0);
  delete font;
}
