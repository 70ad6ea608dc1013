/*
 * Builds and steers the sprites of an animated text, either one sprite for the whole text or a
 * sprite and a copy for each letter. The constructor reads the animation, loads its font and reads
 * the effect of phase 0, whose flags decide between the two modes before any sprite is made.
 * Restart and SetPhase read the effect of another phase and start it from a given or current
 * position. SpriteCount and SpriteAt let a caller walk the sprites without knowing the mode.
 */
#include "ui/text_effect.h"

#include <cstring>

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/string_util.h"
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/text_layout.h"
#include "ui/text_effect_flags.h"
#include "ui/text_effect_layout.h"

namespace {

constexpr int32_t kMaxAlpha = 32;
constexpr int32_t kRenderWidth = 1000;  // wide enough that the renderer never wraps a letter

int32_t ClampAlpha(int32_t a) { return a < 0 ? 0 : a > kMaxAlpha ? kMaxAlpha : a; }

Sprite* Render(Font* font, const char* text) {
  return font->CreateTextSprite(text, kRenderWidth, 0, 0, kOutlineNone, kTextAlignLeft, -1, 0);
}

// The width wrapping counts for every byte: the glyph 't' as rendered, less
// the font's spacing.
int32_t WrapCharWidth(Font* font) {
  // The sprite is needed only for its width, so it is deleted at once.
  Sprite* t = Render(font, "t");
  const int32_t width = ClampToInt32(int64_t(t->w) - font->charDist);
  delete t;
  return width;
}

template <class T>
T* ZeroedArray(int32_t count) {
  // At least one element: text mode and the phase start read element 0.
  return static_cast<T*>(MemCalloc(size_t(count > 0 ? count : 1), sizeof(T)));
}

}  // namespace

TextEffect::TextEffect(IniFile* effectsIni, IniFile* animsIni, const char* animName, const char* text,
                       int32_t x, int32_t y, uint32_t stateFlags, int32_t alpha, int echoAllowed,
                       int32_t wrapWidth)
    : effectsIni_(effectsIni) {
  anim_.Read(*animsIni, animName != nullptr ? animName : "");
  font_ = new Font;
  font_->Load(anim_.font);
  x_ = x;
  y_ = y;
  alpha_ = ClampAlpha(alpha);
  text_ = DupString(text != nullptr ? text : "");
  count_ = int32_t(strlen(text_));
  // Must come before the echo count, the mode and the sprites, which all depend on the flags and
  // parameters it reads.
  ReadEffect(effectsIni_, anim_.phases[0].effect);
  // With echoes not allowed the count is 0, and EchoDue then returns false at once.
  echoNumber_ = echoAllowed ? params_.echoNumber : 0;
  echoCount_ = echoNumber_;
  states_ = ZeroedArray<TextLetterState>(count_);
  letters_ = ZeroedArray<Sprite*>(count_);
  copies_ = ZeroedArray<Sprite*>(count_);
  textMode_ = (flags_ & TextEffectFlag::kTextMode) != 0;
  if (flags_ != 0 && count_ > 0) {
    if (textMode_) {
      MakeTextSprite(x, y, wrapWidth);
    } else {
      MakeLetters(x, y);
    }
  }
  SetState(stateFlags);
}

TextEffect::~TextEffect() {
  MemFree(text_);
  MemFree(effectName_);
  MemFree(states_);
  MemFree(letters_);
  MemFree(copies_);
  delete font_;
}

Sprite* TextEffect::RenderLetter(char c) const {
  const char one[2] = {c, '\0'};
  Sprite* s = Render(font_, one);
  s->SetFlags(SpriteFlags::GRAB_CENTER | SpriteFlags::ALPHA_LAYER);
  return s;
}

int32_t TextEffect::LastOffset() const { return letterCount_ > 0 ? states_[letterCount_ - 1].offset : 0; }

// Each letter and its copy stand at (x + offset, y); then the letters, not
// the copies, move left by half the last offset.
void TextEffect::MakeLetters(int32_t x, int32_t y) {
  for (int32_t i = 0; i < count_; ++i) {
    letters_[i] = RenderLetter(text_[i]);
    copies_[i] = RenderLetter(text_[i]);
    // Raised as each pair is finished, so it covers only letters that have both sprites.
    letterCount_ = i + 1;
    if (i > 0) {
      // An offset builds on the letter before it, from the half widths of the two neighbours, so
      // letters must be made from left to right.
      const int32_t before = LetterHalfWidth(anim_.extraCharDist, font_->charDist, letters_[i - 1]->w);
      const int32_t own = LetterHalfWidth(anim_.extraCharDist, font_->charDist, letters_[i]->w);
      states_[i].offset = NextLetterOffset(states_[i - 1].offset, before, own);
    }
    letters_[i]->x = copies_[i]->x = ClampToInt32(int64_t(x) + states_[i].offset);
    letters_[i]->y = copies_[i]->y = y;
  }
  // With x 200 and a last offset of 100, the letters end up from 150 to 250 and the copies stay at
  // 200 to 300.
  const int32_t shift = LastOffset() / 2;
  for (int32_t i = 0; i < letterCount_; ++i) {
    letters_[i]->SetPos(ClampToInt32(int64_t(letters_[i]->x) - shift), y, letters_[i]->z);
  }
}

void TextEffect::MakeTextSprite(int32_t x, int32_t y, int32_t wrapWidth) {
  // Line breaking edits its text in place; the copy leaves text_ as given.
  char* lines = DupString(text_);
  if (wrapWidth > 0) BreakAtSpaces(lines, WrapCharWidth(font_), wrapWidth);
  textSprite_ = Render(font_, lines);
  MemFree(lines);
  textSprite_->SetFlags(SpriteFlags::ALPHA_LAYER);
  textSprite_->x = ClampToInt32(int64_t(x) - textSprite_->w / 2);
  textSprite_->y = y;
}

// Returns 0 for a null name or the "no effect" name, clearing the flags but keeping the parameters
// and name read before.
int TextEffect::ReadEffect(IniFile* effectsIni, const char* name) {
  if (name == nullptr || strcmp(name, kNoTextEffect) == 0) {
    flags_ = 0;
    return 0;
  }
  flags_ = ReadEffectFlags(*effectsIni, name);
  params_.Read(*effectsIni, name);
  // Compares pointers, not letters: when effectName_ itself is passed in there is nothing to
  // replace. The copy is made before the old string is freed.
  if (name != effectName_) {
    char* copy = DupString(name);
    MemFree(effectName_);
    effectName_ = copy;
  }
  return 1;
}

void TextEffect::Restart(int32_t x, int32_t y) {
  phase_ = 0;
  frame_ = 0;
  x_ = x;
  y_ = y;
  ReadEffect(effectsIni_, anim_.phases[0].effect);
  Start(x, y);
}

// A number outside the phase table is still stored, but the current effect stays.
void TextEffect::SetPhase(int32_t n) {
  phase_ = n;
  frame_ = 0;
  // A phase of time 0 keeps the effect before it.
  if (n >= 0 && n < kTextPhaseCount && anim_.phases[n].time != 0) {
    ReadEffect(effectsIni_, anim_.phases[n].effect);
  }
  if (IsIdleEffect(flags_)) return;
  // Starts from where the text stands now, so a phase change does not throw it back to its first
  // position.
  const Sprite* at = textSprite_ != nullptr ? textSprite_ : letterCount_ > 0 ? letters_[0] : nullptr;
  Start(at != nullptr ? at->x : x_, at != nullptr ? at->y : y_);
}

// Counts down before comparing, so a count of 4 gives three echoes. With alpha 32 and a step of 5
// they come out at 32, 27 and 22, and the fourth call that falls due returns false.
bool TextEffect::EchoDue(int32_t echoCounter, int32_t* echoAlpha) {
  if (echoCount_ == 0 || ModOrZero(echoCounter, params_.echoWait) != 0) return false;
  if (--echoCount_ == 0) return false;
  const int64_t fainter = (int64_t(echoNumber_) - echoCount_ - 1) * params_.echoDecAlpha;
  const int64_t a = alpha_ - fainter;
  *echoAlpha = int32_t(a < 0 ? 0 : a > kMaxAlpha ? kMaxAlpha : a);
  return true;
}

int32_t TextEffect::SpriteCount() const {
  if (textMode_) return textSprite_ != nullptr ? 1 : 0;
  return 2 * letterCount_;
}

// Letters and copies alternate: 0 is letter 0, 1 its copy, 5 the copy of letter 2. The index is
// not checked, so it must stay below SpriteCount.
Sprite* TextEffect::SpriteAt(int32_t i) const {
  if (textMode_) return textSprite_;
  return (i & 1) != 0 ? copies_[i / 2] : letters_[i / 2];
}
