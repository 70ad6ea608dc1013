/*
 * Shows a text box in a layer of the caller and fades it out. Show sets both sprites to full
 * alpha, Dismiss only arms the fade, and Tick counts it down, using the count itself as the alpha.
 * The box never owns its sprites, so its pointers are good only while the layer keeps them.
 */
#include "screens/message_box.h"

#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/text_layout.h"

using namespace SpriteFlags;

namespace {

constexpr int32_t kBackDepth = 20;
constexpr int32_t kTextDepth = 30;
constexpr int32_t kWrap = 1000;
constexpr uint32_t kBoxFlags = GRAB_CENTER | ALPHA_LAYER;

}  // namespace

void MessageBox::Show(Layer* layer, Font* font, const char* text, int32_t centreX) {
  layer_ = layer;
  const int32_t y = layer->h / 2;
  if (background_ == nullptr) {
    background_ = layer->AddSpriteFromFile("menus\\io\\confirm_back.spr", centreX, y, kBackDepth, 0, kBoxFlags, 0);
  }
  // Only the text is replaced; a background already there keeps its first place, even if centreX
  // differs now.
  if (text_ != nullptr) layer->DeleteSprite(text_);
  text_ = font->CreateTextSprite(text, kWrap, 0, 0, kOutlineNone, kTextAlignCentre, -1, 0);
  layer->AddSprite(text_, centreX, y, kTextDepth, 0, kBoxFlags, 0);
  text_->SetAlpha(kFadeTicks);
  background_->SetAlpha(kFadeTicks);
  // Cancels a fade under way: a box shown again at 12 is back at 32 and stays.
  fade_ = 0;
}

bool MessageBox::Dismiss() {
  if (fade_ != 0) return true;
  if (background_ == nullptr) return false;
  fade_ = kFadeTicks;
  return true;
}

void MessageBox::Tick() {
  if (fade_ == 0) return;
  --fade_;
  if (background_ != nullptr) background_->SetAlpha(fade_);
  if (text_ != nullptr) text_->SetAlpha(fade_);
  if (fade_ != 0) return;
  if (background_ != nullptr) layer_->DeleteSprite(background_);
  if (text_ != nullptr) layer_->DeleteSprite(text_);
  Forget();
}

void MessageBox::Forget() {
  background_ = nullptr;
  text_ = nullptr;
}

void MessageBox::Reset() {
  Forget();
  fade_ = 0;
}
