// TextEffect::Start and the set-ups each effect flag needs when a phase
// begins. Letter set-ups run in the order alpha, movement, pixel, rotation,
// zoom, shrink, typewriter; the parts for phase 0 (fresh alphas, zooms and
// places) are skipped when a later phase restarts the letters. An effect
// of the other mode than the text's own is not set up at all.
#include "engine/random.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "ui/text_effect.h"
#include "ui/text_effect_flags.h"
#include "ui/text_effect_layout.h"
#include "ui/text_effect_pixels.h"

namespace tf = TextEffectFlag;
namespace sf = SpriteFlags;

namespace {

constexpr int32_t kWalkDivider = 4;
constexpr int32_t kFlyDivider = 3;
constexpr int32_t kSwingDivider = 4;
constexpr int32_t kPixelDivider = 4;
constexpr int32_t kOpaque = 32;
constexpr int32_t kParabolicStartY = 500;  // below the screen, until the swing places them
constexpr int32_t kThrowSpread = 50;
constexpr int32_t kThrowGap = 320;
constexpr int32_t kTextSwingRadius = 300;
constexpr int32_t kTextSwingAngle = 270;

// This and ZoomFlags keep the two drawing flags exclusive in either order: turning replaces the
// plain zoom flag, and zooming leaves a rotozoomed sprite as it is.
void TurnFlags(Sprite* s) {
  s->SetFlags(sf::GRAB_CENTER | sf::RZ_ROTOZOOMED);
  s->ClearFlags(sf::RZ_ZOOMED);
}

void ZoomFlags(Sprite* s) {
  s->SetFlags(sf::GRAB_CENTER);
  if ((s->flags & sf::RZ_ROTOZOOMED) == 0) s->SetFlags(sf::RZ_ZOOMED);
}

int32_t RandomBelow(int32_t n) { return ModOrZero(Rand(), n); }

}  // namespace

// phase_ must be set before the call, as the set-ups branch on it. Called without a phase, as for
// an echo, it skips the phase 0 parts and leaves the letters where they stand.
void TextEffect::Start(int32_t x, int32_t y) {
  SetState(kRunning);
  // Reset first because a phase without movement or pixel flags sets no divider and would keep the
  // last one. Later set-ups overwrite earlier ones: a fly sets 3, and a pixel flag with it then
  // makes it 4.
  stepDivider_ = 1;
  if (textMode_) {
    StartText(x, y);
  } else {
    StartLetters(x, y);
  }
}

// The text's mode is fixed while flags_ changes with the phase. Flags of 0 count as letter mode,
// and WAIT (0x8008) as text mode.
bool TextEffect::EffectFitsMode() const { return ((flags_ & tf::kTextMode) != 0) == textMode_; }

void TextEffect::StartLetters(int32_t x, int32_t y) {
  if (phase_ == 0) LayOutLetters(x, y);
  if (EffectFitsMode()) {
    SetUpLetterAlpha();
    SetUpLetterMove();
    SetUpLetterPixels();
    SetUpLetterRotation();
    SetUpLetterZoom();
    SetUpLetterShrink();
    SetUpTypewriter();
  }
  // Comes last because it records each letter's resting x, which must include the centring shift.
  if (phase_ == 0) CentreLetters();
}

// The copies keep the places they were given when put into the layer.
void TextEffect::LayOutLetters(int32_t x, int32_t y) {
  for (int32_t i = 0; i < letterCount_; ++i) {
    letters_[i]->SetPos(ClampToInt32(int64_t(x) + states_[i].offset), y, letters_[i]->z);
  }
}

void TextEffect::CentreLetters() {
  const int32_t last = LastOffset();
  for (int32_t i = 0; i < letterCount_; ++i) {
    Sprite* s = letters_[i];
    // With a last offset of 24, letters laid out at 100, 112 and 124 move to 88, 100 and 112. A
    // last offset of 0 needs no shift, but baseX is still recorded.
    if (last > 0) s->SetPos(s->x - last / 2, s->y, s->z);
    states_[i].baseX = s->x;
  }
}

void TextEffect::ForLetterAndCopy(int32_t i, void (*apply)(Sprite*)) {
  apply(letters_[i]);
  apply(copies_[i]);
}

void TextEffect::SetUpLetterAlpha() {
  const bool fade = FlagEnabled(flags_, tf::LETTER_ALPHA_FADEINOUT);
  const bool disort = FlagEnabled(flags_, tf::LETTER_PIXEL_DISORT);
  for (int32_t i = 0; i < letterCount_; ++i) {
    TextLetterState& s = states_[i];
    // ALPHA_REPEAT 1 is stored as 0. The subtraction is done in 64 bits so that the lowest int32
    // cannot overflow.
    s.alphaRepeat = ClampToInt32(int64_t(params_.alphaRepeat) - 1);
    if (!fade) {
      letters_[i]->SetAlpha(alpha_);
      // In this effect letter and copy each show half of the rows, so both need the alpha.
      // Otherwise the copy's alpha is left alone.
      if (disort) copies_[i]->SetAlpha(alpha_);
      continue;
    }
    if (phase_ == 0) {
      letters_[i]->SetAlpha(0);
      copies_[i]->SetAlpha(0);
    }
    s.alphaCounter = 0;
    // Read after the reset above. With alpha_ 32, a phase 0 letter at 0 gets direction 1; in a
    // later phase, a letter already at 32 gets 2. A later phase thus goes on from the alpha
    // reached.
    s.alphaDir = alpha_ <= letters_[i]->alpha ? 2 : 1;
    s.alphaWait = PerLetter(params_.alphaFollowup, i, params_.alphaWait);
  }
}

// The first movement flag decides the step divider and each letter's start.
struct TextEffect::MoveSetUp {
  uint32_t flag;
  int32_t divider;
  void (TextEffect::*letter)(int32_t i);  // null: nothing per letter
};

// A divider of 0 leaves the value from Start, and a null function leaves the letters untouched, so
// COLLECT needs no preparation here. Row order does not matter, since one flag is chosen
// beforehand.
const TextEffect::MoveSetUp TextEffect::kMoveSetUps[] = {
    {tf::LETTER_MOVE_SINUS, 1, &TextEffect::SetUpSinusLetter},
    {tf::LETTER_MOVE_WALK, kWalkDivider, &TextEffect::SetUpWaitingLetter},
    {tf::LETTER_MOVE_FLY, kFlyDivider, &TextEffect::SetUpWaitingLetter},
    {tf::LETTER_MOVE_PARABOLIC, kSwingDivider, &TextEffect::SetUpSwingingLetter},
    {tf::LETTER_MOVE_COLLECT, 0, nullptr},
    {tf::LETTER_MOVE_THROW, kSwingDivider, &TextEffect::SetUpThrownLetter},
};

void TextEffect::SetUpLetterMove() {
  const uint32_t move = FirstLetterMove(flags_);
  for (const MoveSetUp& m : kMoveSetUps) {
    if (m.flag != move) continue;
    if (m.divider != 0) stepDivider_ = m.divider;
    for (int32_t i = 0; i < letterCount_ && m.letter != nullptr; ++i) (this->*m.letter)(i);
  }
}

void TextEffect::SetUpSinusLetter(int32_t i) {
  TextLetterState& s = states_[i];
  // moveA and moveB change meaning with the movement: here moveB is the wave's maximum, while a
  // swing keeps its radius in moveA and its angle in moveB.
  s.moveB = params_.sinusWaveMax;
  s.moveA = PerLetter(params_.moveFollowup, i, 90);
  s.moveRepeat = params_.moveRepeat;
}

void TextEffect::SetUpWaitingLetter(int32_t i) {
  states_[i].moveWait = PerLetter(params_.moveFollowup, i, params_.moveWait);
}

// The shared generator takes one value per letter, in letter order.
void TextEffect::SetUpSwingingLetter(int32_t i) {
  TextLetterState& s = states_[i];
  // With PARABOLIC_RADIUSRND 0 nothing is drawn and the generator does not advance. With the
  // default maximum of 300, a draw of 20 gives a radius of 280.
  const int32_t less = params_.parabolicRadiusRnd != 0 ? RandomBelow(params_.parabolicRadiusRnd) : 0;
  s.moveA = ClampToInt32(int64_t(params_.parabolicRadiusMax) - less);
  s.moveB = params_.parabolicStartMiddle != 0 ? 90 : 0;
  SetUpWaitingLetter(i);
  s.moveRepeat = params_.moveRepeat;
  // A later phase swings the letters from where they are. In phase 0 only y is set, because x is
  // already laid out and CentreLetters still has to shift it.
  if (phase_ != 0) return;
  const int32_t startY = params_.parabolicHorizontal != 0 ? y_ : kParabolicStartY;
  letters_[i]->SetPos(letters_[i]->x, startY, letters_[i]->z);
  copies_[i]->SetPos(copies_[i]->x, startY, copies_[i]->z);
}

void TextEffect::SetUpThrownLetter(int32_t i) {
  TextLetterState& s = states_[i];
  const int32_t half = letterCount_ / 2;
  // A draw of 0 gives y_ + 300, and one of 599 gives y_ - 299.
  s.moveB = ClampToInt32(int64_t(y_) + 300 - RandomBelow(600));
  // The first half gets negative values and the rest starts at the gap: six letters get -150,
  // -100, -50, 320, 370 and 420.
  s.moveA = (i - half) * kThrowSpread + (i >= half ? kThrowGap : 0);
  SetUpWaitingLetter(i);
  s.moveRepeat = params_.moveRepeat;
}

void TextEffect::SetUpLetterPixels() {
  const bool wave = FlagEnabled(flags_, tf::LETTER_PIXEL_SINUS);
  if (!wave && !FlagEnabled(flags_, tf::LETTER_PIXEL_DISORT)) return;
  stepDivider_ = kPixelDivider;
  for (int32_t i = 0; i < letterCount_; ++i) {
    TextLetterState& s = states_[i];
    s.pixelWait = PerLetter(params_.pixelFollowup, i, params_.pixelWait);
    s.pixelRepeat = params_.pixelRepeat;
    // With both pixel flags set the wave wins and no rows are hidden.
    if (wave) {
      // Set before SetUpWave, which paints the first picture with it as the angle.
      s.pixelA = 1;
      SetUpWave(i);
    } else {
      s.pixelA = 0;
      s.pixelOffset = 0;
      // The letter shows the odd rows, its copy the even ones.
      HideAlternateRows(letters_[i], 0);
      // The rows are cleared in the bitmaps themselves; another such phase clears the same rows
      // again, with no further change.
      HideAlternateRows(copies_[i], 1);
      letters_[i]->Invalidate();
      copies_[i]->Invalidate();
    }
  }
}

// The letter becomes 2a wider, from the copy's width every time, so a later
// phase does not widen it again; the copy keeps the unchanged letter.
void TextEffect::SetUpWave(int32_t i) {
  Sprite* letter = letters_[i];
  Sprite* copy = copies_[i];
  if (!HasAlphaPlane(letter) || !HasAlphaPlane(copy)) return;
  const int32_t a = WaveHalfSwing(params_);
  // With a copy 10 wide and a = 4 the letter becomes 18 wide. The next call asks for 18 again and
  // WidenLetter returns at once.
  WidenLetter(letter, copy->w + 2 * a);
  PaintWaveRows(letter, copy, a, params_.pixWaveFreq, states_[i].pixelA);
  letter->Invalidate();
  // Hides the copy through its sprite alpha only; its bitmap stays intact as the source for later
  // repaints.
  copy->SetAlpha(0);
}

void TextEffect::SetUpLetterRotation() {
  if (!FlagEnabled(flags_, tf::LETTER_ROTATE)) return;
  for (int32_t i = 0; i < letterCount_; ++i) {
    // The angle is not reset here, so a later phase turns on from the one reached.
    states_[i].rotWait = PerLetter(params_.rotationFollowup, i, params_.rotationWait);
    states_[i].rotRepeat = params_.rotationRepeat;
    ForLetterAndCopy(i, TurnFlags);
  }
}

void TextEffect::SetUpLetterZoom() {
  if (!FlagEnabled(flags_, tf::LETTER_ZOOM)) return;
  for (int32_t i = 0; i < letterCount_; ++i) {
    TextLetterState& s = states_[i];
    s.zoomWait = PerLetter(params_.zoomFollowup, i, params_.zoomWait);
    s.zoomRepeat = params_.zoomRepeat;
    ForLetterAndCopy(i, ZoomFlags);
    if (phase_ == 0) letters_[i]->SetZoom(params_.zoomMin);
    // Uses the zoom just set, or the one reached in an earlier phase. With the defaults, 1024 is
    // below 3072 and gives 1; a letter at 3072 gives 2.
    s.zoomDir = uint32_t(params_.zoomMax) <= uint32_t(letters_[i]->zoom) ? 2 : 1;
  }
}

void TextEffect::SetUpLetterShrink() {
  if (!FlagEnabled(flags_, tf::LETTER_SHRINK)) return;
  for (int32_t i = 0; i < letterCount_; ++i) {
    states_[i].zoomWait = PerLetter(params_.zoomFollowup, i, params_.zoomWait);
    ForLetterAndCopy(i, ZoomFlags);
    // Runs after the zoom set-up, so with both flags phase 0 starts from ZOOM_MAX.
    if (phase_ == 0) letters_[i]->SetZoom(params_.zoomMax);
  }
}

void TextEffect::SetUpTypewriter() {
  if (!FlagEnabled(flags_, tf::LETTER_DRAW_TYPEWRITER)) return;
  for (int32_t i = 0; i < letterCount_; ++i) {
    // Replaces the counter and alphas left by SetUpLetterAlpha, so it has to run after it. The
    // letters are hidden again in every phase with this flag, not just in phase 0.
    states_[i].alphaCounter = PerLetter(params_.typewriterSpeed, i, 1);
    letters_[i]->SetAlpha(0);
    copies_[i]->SetAlpha(0);
  }
}

void TextEffect::StartText(int32_t x, int32_t y) {
  if (textSprite_ == nullptr) return;
  Sprite* s = textSprite_;
  // Centres the sprite: at x 160 a text 100 wide starts at 110. This comes before the mode check,
  // so a text whose effect does not fit is still placed.
  if (phase_ == 0) s->SetPos(ClampToInt32(int64_t(x) - s->w / 2), ClampToInt32(int64_t(y) - s->h / 2), s->z);
  if (!EffectFitsMode()) return;
  SetUpTextAlpha();
  SetUpTextMove();
  SetUpTextTurnAndZoom();
}

void TextEffect::SetUpTextAlpha() {
  // The whole text keeps its progress in the first state, so states_ needs an entry in text mode
  // too.
  TextLetterState& s = states_[0];
  s.alphaRepeat = ClampToInt32(int64_t(params_.alphaRepeat) - 1);
  if (!FlagEnabled(flags_, tf::TEXT_ALPHA_FADEINOUT)) {
    textSprite_->SetAlpha(kOpaque);
    return;
  }
  s.alphaCounter = 0;
  // Phase 0 starts from alpha 0 with direction 1, a later phase from alpha_ with direction 0.
  // Letters use 1 and 2 instead.
  s.alphaDir = phase_ == 0 ? 1 : 0;
  textSprite_->SetAlpha(phase_ == 0 ? 0 : alpha_);
}

void TextEffect::SetUpTextMove() {
  TextLetterState& s = states_[0];
  // TEXT_MOVE_WALK has no branch: it shares its value with WAIT, which counts as an idle phase.
  const uint32_t move = FirstTextMove(flags_);
  if (move == tf::TEXT_MOVE_SINUS) {
    stepDivider_ = 1;
    s.moveB = params_.sinusWaveMax;
    s.moveA = 0;
    s.moveRepeat = params_.moveRepeat;
  } else if (move == tf::TEXT_MOVE_FLY) {
    stepDivider_ = kFlyDivider;
    s.moveWait = params_.moveWait;
  } else if (move == tf::TEXT_MOVE_PARABOLIC) {
    stepDivider_ = kSwingDivider;
    s.moveA = kTextSwingRadius;
    s.moveB = kTextSwingAngle;
    // The cosine of 270 degrees is 0, so the swing begins at y_ itself, replacing the place set by
    // StartText.
    const int32_t arc = ScaleByTrig(kTextSwingRadius, CosDegrees(kTextSwingAngle));
    textSprite_->SetPos(x_, ClampToInt32(int64_t(y_) + arc), textSprite_->z);
  }
}

void TextEffect::SetUpTextTurnAndZoom() {
  TextLetterState& s = states_[0];
  if (FlagEnabled(flags_, tf::TEXT_ROTATE)) {
    s.rotRepeat = params_.rotationRepeat;
    TurnFlags(textSprite_);
  }
  // Zoom wins over shrink when both are set. It keeps the sprite's present zoom, whereas shrink
  // starts from ZOOM_MAX in any phase. After a turn, ZoomFlags leaves the rotozoom flag in force.
  if (FlagEnabled(flags_, tf::TEXT_ZOOM)) {
    s.zoomRepeat = params_.zoomRepeat;
    ZoomFlags(textSprite_);
  } else if (FlagEnabled(flags_, tf::TEXT_SHRINK)) {
    ZoomFlags(textSprite_);
    textSprite_->SetZoom(params_.zoomMax);
  }
}
