// TextEffectLayer: the layer that shows animated texts (damage numbers,
// combat messages). It loads "texteffect\texteffects.ini" (with the
// TextEffectFlag names) and "texteffect\textanims.ini" once, when created
// (a missing file reads as empty, so every lookup gives its default), and
// keeps them for its life. Each text is a TextEffect, owned by the layer in
// creation order; their sprites are the layer's own. Update, once per frame,
// steps every started effect, spawns echo copies and deletes finished
// effects marked for removal. Owned by its View like any layer.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "gfx/layer.h"
#include "ui/text_effect.h"

class IniFile;

class TextEffectLayer : public Layer {
 public:
  static const char kEffectsFile[];
  static const char kAnimationsFile[];

  TextEffectLayer();
  // Deletes both files and every effect; the Layer deletes the sprites.
  ~TextEffectLayer() override;

  // A text of the animation at (x, y): its sprites go into the layer
  // above the visible area until it starts (at once with startNow).
  // autoRemove: deleted when finished, else kept idle. wrapWidth > 0 breaks
  // a text-mode text into lines at spaces.
  TextEffect* Create(const char* animName, const char* text, int32_t x, int32_t y, int32_t alpha,
                     int autoRemove, int startNow, int32_t wrapWidth);
  // Starts or restarts a created effect at (x, y); null is ignored.
  void StartEffect(TextEffect* effect, int32_t x, int32_t y);
  // A still copy of a text: the animation named like the echoing effect's
  // current effect, started without a phase. It is never stepped and stays
  // until Clear or Remove.
  TextEffect* SpawnEcho(const char* animName, const char* text, int32_t x, int32_t y, int32_t alpha);
  void Update();
  // Removes and deletes every effect (and their sprites).
  void Clear();
  // Deletes the effect with its sprites; an effect not listed here (null,
  // or already removed) is ignored.
  void Remove(TextEffect* effect);

  int EffectCount() const { return effects_.Count(); }
  TextEffect* EffectAt(int i) const { return effects_.At(i); }
  IniFile* EffectsFile() const { return effectsIni_; }
  IniFile* AnimationsFile() const { return animsIni_; }
  int32_t EchoCounter() const { return echoCounter_; }

 private:
  void CheckEcho(TextEffect* effect);
  int IndexOf(const TextEffect* effect) const;

  int32_t echoCounter_ = 0;  // echo checks of all effects together
  IniFile* effectsIni_;
  IniFile* animsIni_;
  PtrArray<TextEffect> effects_;
};
