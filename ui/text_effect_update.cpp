// TextEffect::Update: one frame of a text effect. The alpha steps run on
// every update, the other steps on the updates where the step counter
// comes round to 0; their results go to the sprites through the sprites'
// own setters, so only what changed is redrawn.
#include "gfx/font.h"
#include "gfx/sprite.h"
#include "ui/text_effect.h"
#include "ui/text_effect_flags.h"
#include "ui/text_effect_layout.h"
#include "ui/text_effect_pixels.h"

namespace tf = TextEffectFlag;

namespace {
constexpr int32_t kGoOn = -1;  // the steps leave the result to the phase
constexpr int64_t kFullTurn = int64_t(360) << 16;
}  // namespace

int32_t TextEffect::Update() {
  if (phase_ == kIdle) return 0;
  stepCounter_ = ModOrZero(stepCounter_ + 1, stepDivider_);
  ++frame_;
  AdvancePhases();
  const int32_t result = RunSteps();
  if (result != kGoOn) return result;
  if (phase_ == kPhaseEnded) EndRun();
  return phase_ + 1;
}

// Phase 0 ends at time1, 1 at time2, 2 at time3, all within one update
// when they come due together (a time of 0 matches at once, since SetPhase
// resets the frame; -1 never ends).
void TextEffect::AdvancePhases() {
  for (int32_t k = 0; k < kTextPhaseCount; ++k) {
    const int32_t time = anim_.phases[k].time;
    if (phase_ != k || frame_ != time || time == -1) continue;
    if (k + 1 < kTextPhaseCount) {
      SetPhase(k + 1);
    } else {
      phase_ = kPhaseEnded;
    }
  }
}

TextStepFrame TextEffect::StepFrame() const {
  return TextStepFrame{&params_, flags_, (state_ & kRunning) != 0, alpha_, x_, y_};
}

int32_t TextEffect::RunSteps() {
  const TextStepFrame f = StepFrame();
  if (IsIdleEffect(flags_)) {
    // No step would ever fade a finished run out: its sprites go at once.
    return f.running || SpriteCount() == 0 ? kGoOn : HideAll();
  }
  return textMode_ ? StepText(f) : StepLetters(f);
}

int32_t TextEffect::HideAll() {
  if (textSprite_ != nullptr) textSprite_->SetAlpha(0);
  for (int32_t i = 0; i < letterCount_; ++i) letters_[i]->SetAlpha(0);
  return 0;
}

int32_t TextEffect::StepLetters(const TextStepFrame& f) {
  const bool disort = FlagEnabled(flags_, tf::LETTER_PIXEL_DISORT);
  int32_t hidden = 0;
  bool respace = false;
  for (int32_t i = 0; i < letterCount_; ++i) {
    Sprite* s = letters_[i];
    s->SetAlpha(LetterAlphaStep(f, &states_[i], s->alpha));
    if (disort) copies_[i]->SetAlpha(s->alpha);
    if (s->alpha == 0) ++hidden;
    if (stepCounter_ == 0) StepLetter(f, i, &respace);
  }
  if (stepCounter_ == 0 && respace && (flags_ & tf::kLetterMoves) == 0) RespaceLetters();
  return hidden == letterCount_ ? 0 : kGoOn;
}

void TextEffect::StepLetter(const TextStepFrame& f, int32_t i, bool* respace) {
  Sprite* s = letters_[i];
  Sprite* copy = copies_[i];
  int32_t x = s->x, y = s->y;
  PixelStep(f, i, &x);
  LetterMoveStep(f, states_, i, letterCount_, &x, &y);
  const uint32_t zoom = LetterZoomStep(f, &states_[i], uint32_t(s->zoom));
  const int32_t rotation = LetterRotationStep(f, &states_[i], s->rotation);
  s->SetPos(x, y, s->z);
  if (int32_t(zoom) != s->zoom) {
    s->SetZoom(int32_t(zoom));
    if (params_.zoomRecalculatePos != 0) *respace = true;
  }
  s->SetRotation(rotation);
  copy->SetRotation(ClampToInt32(kFullTurn - rotation));
  copy->SetZoom(CopyZoom(zoom));
}

// Letters of a font without an alpha plane are not painted; every letter
// is redrawn on every step.
void TextEffect::PixelStep(const TextStepFrame& f, int32_t i, int32_t* x) {
  Sprite* s = letters_[i];
  Sprite* copy = copies_[i];
  const bool paintable = HasAlphaPlane(s) && HasAlphaPlane(copy);
  int32_t angle = 0;
  if (FlagEnabled(f.flags, tf::LETTER_PIXEL_SINUS)) {
    if (paintable && WaveStep(params_, &states_[i], &angle)) {
      PaintWaveRows(s, copy, WaveHalfSwing(params_), params_.pixWaveFreq, angle);
      copy->SetAlpha(0);
    }
  } else if (FlagEnabled(f.flags, tf::LETTER_PIXEL_DISORT) && paintable) {
    const int32_t move = JitterStep(&states_[i]);
    if ((f.flags & tf::kLetterMoves) == 0) *x = ClampToInt32(int64_t(*x) + move);
  }
  s->Invalidate();
}

// Zoomed letters spaced again by their zoomed widths, centred on the
// text's x, on the last letter's row.
void TextEffect::RespaceLetters() {
  for (int32_t i = 0; i < letterCount_; ++i) {
    const int32_t own = ZoomedLetterHalfWidth(anim_.extraCharDist, font_->charDist, letters_[i]->w,
                                              uint32_t(letters_[i]->zoom));
    states_[i].zoomedHalf = own;
    states_[i].zoomedOffset = i == 0 ? 0 : NextLetterOffset(states_[i - 1].zoomedOffset, states_[i - 1].zoomedHalf, own);
  }
  const int32_t shift = states_[letterCount_ - 1].zoomedOffset / 2;
  const int32_t y = letters_[letterCount_ - 1]->y;
  for (int32_t i = 0; i < letterCount_; ++i) {
    Sprite* s = letters_[i];
    s->SetPos(ClampToInt32(int64_t(x_) + states_[i].zoomedOffset - shift), y, s->z);
  }
}

int32_t TextEffect::StepText(const TextStepFrame& f) {
  if (textSprite_ == nullptr) return 0;
  Sprite* s = textSprite_;
  s->SetAlpha(TextAlphaStep(f, &states_[0], s->alpha));
  if (s->alpha == 0) return 0;
  if (stepCounter_ != 0) return 1;
  int32_t x = s->x, y = s->y;
  TextMoveStep(f, &states_[0], &x, &y);
  s->SetPos(x, y, s->z);
  const int32_t rotation = TextRotationStep(f, s->rotation);
  const uint32_t zoom = TextZoomStep(f, uint32_t(s->zoom));
  s->SetRotation(rotation);
  s->SetZoom(int32_t(zoom));
  return kGoOn;
}
