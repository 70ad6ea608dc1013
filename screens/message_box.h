// The message box of the item screens: a text over "menus\io\confirm_back.spr"
// centred in the view, in a layer the screen owns (the sprites belong to
// that layer). It stays until the player dismisses it; it then fades out
// over 32 ticks and is deleted. A screen that empties the layer itself
// calls Forget, so that nothing points at sprites that are gone.
#pragma once

#include <cstdint>

class Font;
class Layer;
class Sprite;

class MessageBox {
 public:
  static constexpr int32_t kFadeTicks = 32;

  // Shows text (rendered with font) in layer, centred on view x centreX,
  // layer y layer height / 2; the background is made once and reused.
  void Show(Layer* layer, Font* font, const char* text, int32_t centreX);
  // A key or tap: starts the fade of a shown box. True when it was taken
  // (a box shown or fading swallows it).
  bool Dismiss();
  // One tick of the fade; at 0 both sprites are deleted.
  void Tick();
  void Forget();
  // Forget, and no fade left: a screen entered anew.
  void Reset();

  bool Shown() const { return background_ != nullptr && fade_ == 0; }
  bool Fading() const { return fade_ != 0; }
  Sprite* Background() const { return background_; }
  Sprite* Text() const { return text_; }

 private:
  Layer* layer_ = nullptr;
  Sprite* background_ = nullptr;
  Sprite* text_ = nullptr;
  int32_t fade_ = 0;
};
