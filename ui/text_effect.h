// TextEffect: one animated text of a TextEffectLayer. It reads its animation
// (font, spacing, three timed phases) when created and an effect section
// whenever a phase starts, and runs either one sprite per letter (letter
// mode: letters move, turn, zoom and fade one by one) or one sprite for the
// whole text (text mode), fixed by the flags of its first effect; with no
// effect it makes no sprites. Owned by the layer's effect list; its sprites
// belong to the layer, which puts them in and deletes them. The effect
// owns its text, names and font. Positions in layer pixels, alpha 0..32.
//
// Lifecycle: idle (phase -1) until started; then phases 0, 1, 2 as their
// times pass, 3 after the last; from then on the running bit is clear and
// the alphas fall to 0, after which Update returns 0.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "ui/text_effect_defs.h"
#include "ui/text_effect_steps.h"

class Font;
class IniFile;
class Sprite;

class TextEffect : public HeapObject {
 public:
  static constexpr uint32_t kRunning = 1;
  static constexpr uint32_t kAutoRemove = 4;  // deleted by the layer when finished
  static constexpr int32_t kIdle = -1;
  static constexpr int32_t kPhaseEnded = 3;

  // Reads the animation section animName (missing: defaults, font
  // "gemfont"), loads its font (missing: fatal), reads its first effect and
  // makes the sprites at (x, y), centred there. alpha is kept within 0..32.
  // With echoAllowed the first effect's ECHO_NUMBER echoes are spawned.
  TextEffect(IniFile* effectsIni, IniFile* animsIni, const char* animName, const char* text, int32_t x,
             int32_t y, uint32_t stateFlags, int32_t alpha, int echoAllowed, int32_t wrapWidth);
  TextEffect(const TextEffect&) = delete;
  TextEffect& operator=(const TextEffect&) = delete;
  // Frees the text, names, state and font; never the sprites.
  ~TextEffect();

  // Phase 0 from the first effect, at (x, y) (TextEffectLayer::StartEffect).
  void Restart(int32_t x, int32_t y);
  // Sets the running bit and prepares the current effect; in phase 0 it
  // lays the letters out from (x, y).
  void Start(int32_t x, int32_t y);
  // Enters phase n: its effect is read when its time is not 0, and set up
  // unless it is none or a wait.
  void SetPhase(int32_t n);
  // One frame: 0 once finished (or when idle), else phase + 1.
  int32_t Update();
  void EndRun() { ClearState(kRunning); }
  void SetState(uint32_t bits) { state_ |= bits; }
  void ClearState(uint32_t bits) { state_ &= ~bits; }
  // 1 when all bits of mask are set in the current flags.
  int HasFlags(uint32_t mask) const { return (flags_ & mask) == mask ? 1 : 0; }
  // Reads an effect section: flags and every parameter with its default,
  // the name kept as effectName; 1. "none" (exact) makes the flags 0 and
  // changes nothing else; 0.
  int ReadEffect(IniFile* effectsIni, const char* name);

  // Echoes: one check of the layer's shared counter. True when an echo is
  // due now, with its alpha (each further echo ECHO_DECALPHA fainter).
  bool EchoDue(int32_t echoCounter, int32_t* echoAlpha);
  int32_t EchoCount() const { return echoCount_; }

  // The sprites, in the order the layer takes them in: the text sprite, or
  // each letter followed by its second copy.
  int32_t SpriteCount() const;
  Sprite* SpriteAt(int32_t i) const;

  bool TextMode() const { return textMode_; }
  int32_t LetterCount() const { return letterCount_; }
  Sprite* Letter(int32_t i) const { return letters_[i]; }
  Sprite* LetterCopy(int32_t i) const { return copies_[i]; }
  Sprite* TextSprite() const { return textSprite_; }
  const TextLetterState& State(int32_t i) const { return states_[i]; }
  const TextEffectParams& Params() const { return params_; }

  int32_t Phase() const { return phase_; }
  void SetIdle() { phase_ = kIdle; }
  int32_t Frame() const { return frame_; }
  uint32_t Flags() const { return flags_; }
  uint32_t StateBits() const { return state_; }
  int32_t StepDivider() const { return stepDivider_; }
  const char* Text() const { return text_; }
  const char* EffectName() const { return effectName_ != nullptr ? effectName_ : ""; }
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  int32_t Alpha() const { return alpha_; }

 private:
  // Construction.
  void MakeLetters(int32_t x, int32_t y);
  void MakeTextSprite(int32_t x, int32_t y, int32_t wrapWidth);
  Sprite* RenderLetter(char c) const;
  int32_t LastOffset() const;

  // Start and set-ups (text_effect_setup.cpp).
  bool EffectFitsMode() const;
  void StartLetters(int32_t x, int32_t y);
  void StartText(int32_t x, int32_t y);
  void LayOutLetters(int32_t x, int32_t y);
  void CentreLetters();
  void SetUpLetterAlpha();
  struct MoveSetUp;
  static const MoveSetUp kMoveSetUps[];
  void SetUpLetterMove();
  void SetUpSinusLetter(int32_t i);
  void SetUpWaitingLetter(int32_t i);
  void SetUpSwingingLetter(int32_t i);
  void SetUpThrownLetter(int32_t i);
  void SetUpLetterPixels();
  void SetUpWave(int32_t i);
  void SetUpLetterRotation();
  void SetUpLetterZoom();
  void SetUpLetterShrink();
  void SetUpTypewriter();
  void SetUpTextAlpha();
  void SetUpTextMove();
  void SetUpTextTurnAndZoom();
  void ForLetterAndCopy(int32_t i, void (*apply)(Sprite*));

  // Steps (text_effect_update.cpp).
  TextStepFrame StepFrame() const;
  void AdvancePhases();
  int32_t RunSteps();
  int32_t StepLetters(const TextStepFrame& f);
  void StepLetter(const TextStepFrame& f, int32_t i, bool* respace);
  void PixelStep(const TextStepFrame& f, int32_t i, int32_t* x);
  void RespaceLetters();
  int32_t StepText(const TextStepFrame& f);
  int32_t HideAll();

  char* text_ = nullptr;
  TextAnimation anim_;
  char* effectName_ = nullptr;
  int32_t frame_ = 0;
  int32_t phase_ = kIdle;
  IniFile* effectsIni_;  // the layer's
  Sprite** letters_ = nullptr;
  Sprite** copies_ = nullptr;
  Sprite* textSprite_ = nullptr;
  Font* font_ = nullptr;
  uint32_t flags_ = 0;
  TextEffectParams params_;
  TextLetterState* states_ = nullptr;
  int32_t count_ = 0;        // bytes of the text
  int32_t letterCount_ = 0;  // letter sprites made: count_ or 0
  int32_t echoCount_ = 0;
  int32_t echoNumber_ = 0;   // echoes of the first effect, at creation
  uint32_t state_ = 0;
  int32_t stepCounter_ = 0;
  int32_t stepDivider_ = 1;
  int32_t alpha_ = 32;
  int32_t x_ = 0, y_ = 0;
  bool textMode_ = false;
};
