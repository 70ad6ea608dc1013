/*
 * Creates animated texts, shows their sprites and steps them frame by frame. Create and SpawnEcho
 * put an effect's sprites into the layer before starting it and listing it. Update then walks the
 * list, checking for echoes before it steps each started effect, and removes or idles those that
 * are finished. The layer owns the sprites, but only the effect knows which are its own, so they
 * are deleted while the effect still exists.
 */
#include "ui/text_effect_layer.h"

#include "engine/ini_file.h"
#include "gfx/sprite.h"
#include "ui/text_effect_flags.h"

const char TextEffectLayer::kEffectsFile[] = "texteffect\\texteffects.ini";
const char TextEffectLayer::kAnimationsFile[] = "texteffect\\textanims.ini";

namespace {
constexpr int32_t kWaitingY = -100;  // above the visible area
}  // namespace

TextEffectLayer::TextEffectLayer() : effectsIni_(new IniFile), animsIni_(new IniFile) {
  effectsIni_->SetSymbolTable(TextEffectFlagSymbols);
  effectsIni_->Load(kEffectsFile);
  animsIni_->Load(kAnimationsFile);
}

TextEffectLayer::~TextEffectLayer() {
  effectsIni_->Clear();
  delete effectsIni_;
  animsIni_->Clear();
  delete animsIni_;
  // The effects still hold a pointer to the effects file, deleted above, so their destructor must
  // not use it.
  effects_.Clear();
}

TextEffect* TextEffectLayer::Create(const char* animName, const char* text, int32_t x, int32_t y,
                                    int32_t alpha, int autoRemove, int startNow, int32_t wrapWidth) {
  TextEffect* effect = new TextEffect(effectsIni_, animsIni_, animName, text, x, y,
                                      autoRemove ? TextEffect::kAutoRemove : 0, alpha, 1, wrapWidth);
  for (int32_t i = 0; i < effect->SpriteCount(); ++i) {
    Sprite* s = effect->SpriteAt(i);
    AddSprite(s, 0, kWaitingY, s->z, 0, 0, 0);
  }
  // Started only after the sprites are in the layer, so that the start position replaces the
  // waiting one and not the reverse.
  if (startNow) StartEffect(effect, x, y);
  effects_.Add(effect);
  return effect;
}

void TextEffectLayer::StartEffect(TextEffect* effect, int32_t x, int32_t y) {
  if (effect != nullptr) effect->Restart(x, y);
}

TextEffect* TextEffectLayer::SpawnEcho(const char* animName, const char* text, int32_t x, int32_t y,
                                       int32_t alpha) {
  TextEffect* echo =
      new TextEffect(effectsIni_, animsIni_, animName, text, x, y, TextEffect::kAutoRemove, alpha, 0, 0);
  for (int32_t i = 0; i < echo->SpriteCount(); ++i) {
    Sprite* s = echo->SpriteAt(i);
    // Start lays letters out only in phase 0 and an echo has no phase, so the sprites go in at the
    // places the constructor gave them.
    AddSprite(s, s->x, s->y, s->z, 0, 0, 0);
  }
  echo->Start(x, y);
  effects_.Add(echo);
  return echo;
}

// One check of the shared counter; it counts every check of every effect.
void TextEffectLayer::CheckEcho(TextEffect* effect) {
  if (effect->EchoCount() == 0) return;
  int32_t alpha = 0;
  // The check uses the counter before it is raised. An effect without echoes has returned above
  // and does not advance it.
  const bool due = effect->EchoDue(echoCounter_, &alpha);
  ++echoCounter_;
  if (due) SpawnEcho(effect->EffectName(), effect->Text(), effect->X(), effect->Y(), alpha);
}

// A removal leaves the walk at the same index, which now holds the next one.
void TextEffectLayer::Update() {
  // Count is read again on each pass because CheckEcho may append an echo; the walk reaches it and
  // skips it as idle.
  for (int i = 0; i < effects_.Count();) {
    TextEffect* effect = effects_.At(i);
    if (effect->Phase() == TextEffect::kIdle) {
      ++i;
      continue;
    }
    // Checked before the step, so an echo copies the effect name in force before this frame can
    // change the phase.
    CheckEcho(effect);
    if (effect->Update() != 0) {
      ++i;
    } else if (effect->StateBits() & TextEffect::kAutoRemove) {
      Remove(effect);
    } else {
      effect->SetIdle();
      ++i;
    }
  }
}

void TextEffectLayer::Clear() {
  while (effects_.Count() > 0) Remove(effects_.At(0));
}

int TextEffectLayer::IndexOf(const TextEffect* effect) const {
  for (int i = 0; i < effects_.Count(); ++i) {
    if (effects_.At(i) == effect) return i;
  }
  return -1;
}

void TextEffectLayer::Remove(TextEffect* effect) {
  // The search compares addresses only, so a pointer to an effect already deleted is not followed.
  const int i = IndexOf(effect);
  if (effect == nullptr || i < 0) return;
  // Must come before RemoveAt, after which the effect can no longer name its sprites.
  for (int32_t k = 0; k < effect->SpriteCount(); ++k) DeleteSprite(effect->SpriteAt(k));
  Invalidate();
  effects_.RemoveAt(i);
}
