/*
 * Works out the next alpha, position, rotation, zoom or pixel shift of a letter or text as plain
 * numbers, without touching a sprite. The caller passes in the sprite's current value and stores
 * the result, while waits, repeats, angles and directions persist in TextLetterState. A call
 * therefore uses up time: calling a step twice in one update would run its counters twice as fast.
 * Sums of state and effect parameters are made in 64 bits, then clamped or reduced before they are
 * stored.
 */
#include "ui/text_effect_steps.h"

#include "ui/text_effect_flags.h"
#include "ui/text_effect_layout.h"

namespace tf = TextEffectFlag;

namespace {

constexpr int32_t kMaxAlpha = 32;
constexpr int64_t kFullTurn = int64_t(360) << 16;
constexpr int32_t kMaxWaveHalf = 64;
constexpr int32_t kJitterReach = 5;  // the jitter turns beyond this offset
constexpr int32_t kTextSinusSpeed = 3;

// The order is the priority, as FirstOf stops at the first match: with WALK and FLY both set WALK
// wins, and LetterMoveStep then moves nothing.
constexpr uint32_t kLetterMoves[] = {tf::LETTER_MOVE_SINUS,     tf::LETTER_MOVE_WALK,
                                     tf::LETTER_MOVE_FLY,       tf::LETTER_MOVE_PARABOLIC,
                                     tf::LETTER_MOVE_COLLECT,   tf::LETTER_MOVE_THROW};
constexpr uint32_t kTextMoves[] = {tf::TEXT_MOVE_SINUS, tf::TEXT_MOVE_WALK, tf::TEXT_MOVE_FLY,
                                   tf::TEXT_MOVE_PARABOLIC};

// FLY_DIR 0 up, 1 down, 2 still, 3 left, 4 right.
struct FlyDirection {
  int8_t dx, dy;
};
constexpr FlyDirection kFlyDirections[] = {{0, -1}, {0, 1}, {0, 0}, {-1, 0}, {1, 0}};

int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }
int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }
int32_t ClampAlpha(int64_t a) { return int32_t(a < 0 ? 0 : a > kMaxAlpha ? kMaxAlpha : a); }
// A negative result becomes 0 here; a plain cast would wrap it to a huge zoom.
uint32_t ZoomOf(int64_t v) { return uint32_t(v < 0 ? 0 : v > int64_t(UINT32_MAX) ? UINT32_MAX : v); }
// A negative limit turns into a very large one: -1 reads as 4294967295, which as a maximum hardly
// limits growth at all.
uint32_t Unsigned(int32_t zoom) { return uint32_t(zoom); }

// Every ALPHA_SPEED-th call is due; the counter counts every call.
bool AlphaStepDue(int32_t speed, int32_t* counter) {
  // Tested before counting, so a counter starting at 0 is due at once: speed 3 gives calls 1, 4,
  // 7. Speed 0 is due on every call.
  const bool due = ModOrZero(*counter, speed) == 0;
  ++*counter;
  return due;
}

// The last step is cut to what is left: alpha 30 with step 5 and target 32 gives 32. The turn to
// fading out comes on the next due call, at the cost of one repeat; with no repeats left the
// letter stays at its alpha.
int32_t FadeIn(const TextStepFrame& f, TextLetterState* s, int32_t alpha) {
  if (alpha < f.targetAlpha) return ClampAlpha(alpha + Min(f.params->alphaStep, f.targetAlpha - alpha));
  if (s->alphaRepeat != 0) {
    --s->alphaRepeat;
    s->alphaDir = 2;
  }
  return alpha;
}

int32_t FadeOut(const TextStepFrame& f, int32_t alpha) {
  return ClampAlpha(alpha - Min(f.params->alphaStep, alpha));
}

// A faded-out letter turns at alpha 1, so it never counts as gone.
int32_t FadeLetterOut(const TextStepFrame& f, TextLetterState* s, int32_t alpha) {
  const int32_t a = FadeOut(f, alpha);
  if (a != 0) return a;
  s->alphaDir = 1;
  return 1;
}

// Letter i appears on update TYPEWRITER_SPEED x i + 1.
int32_t TypewriterAlpha(const TextStepFrame& f, TextLetterState* s, int32_t alpha) {
  // A count of 0 means the letter has already appeared; counting on would take it below 0.
  if (s->alphaCounter == 0) return alpha;
  return --s->alphaCounter == 0 ? f.targetAlpha : alpha;
}

void Fly(const TextEffectParams& p, int32_t* x, int32_t* y) {
  // A direction outside the table leaves the position as it is.
  if (p.flyDir < 0 || p.flyDir >= int32_t(sizeof kFlyDirections / sizeof kFlyDirections[0])) return;
  const FlyDirection d = kFlyDirections[p.flyDir];
  *x = ClampToInt32(*x + int64_t(p.flySpeed) * d.dx);
  *y = ClampToInt32(*y + int64_t(p.flySpeed) * d.dy);
}

// y is measured from the text's start, not from the last y, so rounding never adds up. Passing 360
// uses one repeat: angle 350 at speed 20 becomes 10. With the repeats used up the letter keeps its
// last y.
void SinusLetter(const TextStepFrame& f, TextLetterState* s, int32_t* y) {
  if (s->moveRepeat == 0) return;
  s->moveA = ClampToInt32(int64_t(s->moveA) + f.params->sinusWaveSpeed);
  if (s->moveA >= 360) {
    s->moveA %= 360;
    --s->moveRepeat;
  }
  *y = ClampToInt32(int64_t(f.textY) - ScaleByTrig(s->moveB, CosDegrees(s->moveA)));
}

void FlyLetter(const TextStepFrame& f, TextLetterState* s, int32_t* x, int32_t* y) {
  if (s->moveWait != 0) {
    --s->moveWait;
    return;
  }
  Fly(*f.params, x, y);
}

// Every letter swings again from the full radius, without the random part.
void RestartSwings(const TextEffectParams& p, TextLetterState* letters, int32_t n) {
  for (int32_t j = 0; j < n; ++j) {
    // The waits are staggered again: a followup of 4 and a wait of 10 give 10, 14, 18.
    letters[j].moveWait = PerLetter(p.moveFollowup, j, p.moveWait);
    letters[j].moveA = p.parabolicRadiusMax;
    letters[j].moveRepeat = p.moveRepeat;
    letters[j].moveB = p.parabolicStartMiddle != 0 ? 90 : 0;
  }
}

// The radius shrinks and the angle advances; a swing ends where the angle
// passes 90 degrees.
void Swing(const TextEffectParams& p, TextLetterState* letters, int32_t i, int32_t n) {
  TextLetterState* s = &letters[i];
  // The cut stops at the minimum: radius 10, decrement 8 and minimum 4 give 4. Once a radius is 0,
  // ParabolicLetter no longer calls Swing for that letter.
  s->moveA = ClampToInt32(s->moveA - Min(p.parabolicRadiusDec, int64_t(s->moveA) - p.parabolicRadiusMin));
  const int32_t before = s->moveB;
  s->moveB = int32_t((int64_t(s->moveB) + p.parabolicRadiusStep) % 360);
  // Only a step from below 90 to 90 or more ends a swing, so a letter started at 90 first has to
  // go round past 360.
  if (before >= 90 || s->moveB < 90) return;
  if (--s->moveRepeat != 0) return;
  // The last letter restarts all of them, even those still swinging; any other letter that is done
  // is parked at radius 0.
  if (i == n - 1) {
    RestartSwings(p, letters, n);
  } else {
    s->moveA = 0;
    s->moveB = 0;
  }
}

// Writes one axis only: x from baseX when horizontal, otherwise y from the text's start. The other
// coordinate stays as passed in.
void PlaceOnArc(const TextStepFrame& f, const TextLetterState& s, int32_t* x, int32_t* y) {
  const TextEffectParams& p = *f.params;
  const bool horizontal = p.parabolicHorizontal != 0;
  int64_t arc = s.moveA == 0 ? 0 : ScaleByTrig(s.moveA, CosDegrees(s.moveB));
  if (p.parabolicFall != 0) arc = -arc;
  if (horizontal) {
    *x = ClampToInt32(s.baseX + arc);
  } else {
    *y = ClampToInt32(f.textY + arc);
  }
}

void ParabolicLetter(const TextStepFrame& f, TextLetterState* letters, int32_t i, int32_t n, int32_t* x,
                     int32_t* y) {
  TextLetterState* s = &letters[i];
  if (s->moveWait != 0) {
    --s->moveWait;
    return;
  }
  if (s->moveA != 0) Swing(*f.params, letters, i, n);
  // Placed after Swing, so a letter parked in this step returns to its rest position at once.
  PlaceOnArc(f, *s, x, y);
}

uint32_t ShrinkLetter(const TextEffectParams& p, TextLetterState* s, uint32_t zoom) {
  if (s->zoomWait != 0) {
    --s->zoomWait;
    return zoom;
  }
  const uint32_t least = Unsigned(p.zoomMin);
  if (zoom <= least) return zoom;
  return ZoomOf(int64_t(zoom) - Min(p.zoomStep, int64_t(zoom) - least));
}

// Growing turns at ZOOM_MAX, shrinking ends a cycle at ZOOM_STOP with a
// pause of ZOOM_WAIT steps, a pause counts up to growing.
void TurnZoom(const TextEffectParams& p, TextLetterState* s, uint32_t zoom) {
  // The turn comes on the step after the limit was reached, and CycleZoom already shrinks in that
  // same step.
  if (s->zoomDir == 1 && zoom >= Unsigned(p.zoomMax)) {
    s->zoomDir = 2;
  } else if (s->zoomDir == 2 && zoom <= Unsigned(p.zoomStop)) {
    --s->zoomRepeat;
    // With a ZOOM_WAIT of 3 the direction runs -3, -2, -1, 0 while the zoom stands still, then 1,
    // and growth resumes in that step.
    s->zoomDir = ClampToInt32(-int64_t(p.zoomWait));
  } else if (s->zoomDir <= 0) {
    ++s->zoomDir;
  }
}

uint32_t CycleZoom(const TextEffectParams& p, TextLetterState* s, uint32_t zoom) {
  if (s->zoomRepeat == 0) return zoom;
  if (s->zoomWait != 0) {
    --s->zoomWait;
    return zoom;
  }
  TurnZoom(p, s, zoom);
  if (s->zoomDir == 1) return ZoomOf(Min(int64_t(zoom) + p.zoomStep, Unsigned(p.zoomMax)));
  if (s->zoomDir == 2) return ZoomOf(Max(int64_t(zoom) - p.zoomStep, Unsigned(p.zoomStop)));
  return zoom;
}

uint32_t FirstOf(const uint32_t* order, size_t n, uint32_t flags) {
  for (size_t i = 0; i < n; ++i) {
    if (FlagEnabled(flags, order[i])) return order[i];
  }
  return 0;
}

}  // namespace

// The 64-bit operand keeps INT32_MIN % -1 defined; it gives 0.
int32_t ModOrZero(int32_t a, int32_t b) { return b == 0 ? 0 : int32_t(int64_t(a) % b); }

int32_t ScaleByTrig(int32_t r, Fixed16 trig) {
  // For r = 3 and trig = 0.5 (32768) this is 3 x 256 x 128 / 65536 = 1.5, cut to 1; r = -3 gives
  // -1.
  return ClampToInt32(int64_t(r) * 256 * (trig / 256) / 65536);
}

// Reduced to one turn before scaling, so large angles still fit the fixed-point type.
Fixed16 SinDegrees(int64_t degrees) { return FixSin(Fixed16((degrees % 360) * kFixOne)); }
Fixed16 CosDegrees(int64_t degrees) { return FixCos(Fixed16((degrees % 360) * kFixOne)); }

int32_t PerLetter(int32_t step, int32_t index, int32_t wait) {
  return ClampToInt32(int64_t(step) * index + wait);
}

uint32_t FirstLetterMove(uint32_t flags) {
  return FirstOf(kLetterMoves, sizeof kLetterMoves / sizeof kLetterMoves[0], flags);
}

uint32_t FirstTextMove(uint32_t flags) {
  return FirstOf(kTextMoves, sizeof kTextMoves / sizeof kTextMoves[0], flags);
}

int32_t LetterAlphaStep(const TextStepFrame& f, TextLetterState* s, int32_t alpha) {
  if (!FlagEnabled(f.flags, tf::LETTER_ALPHA_FADEINOUT)) {
    // After the run every letter goes, typewriter or not: none would stay
    // on screen for ever.
    if (!f.running) return 0;
    if (FlagEnabled(f.flags, tf::LETTER_DRAW_TYPEWRITER)) return TypewriterAlpha(f, s, alpha);
    return f.targetAlpha;
  }
  // The wait is spent before AlphaStepDue counts, so the fade rhythm starts only after it.
  if (s->alphaWait != 0) {
    --s->alphaWait;
    return alpha;
  }
  if (!AlphaStepDue(f.params->alphaSpeed, &s->alphaCounter)) return alpha;
  // After the run the letter goes out in one step, since FadeLetterOut turns at 1 and would never
  // reach 0.
  if (!f.running) return 0;
  if (s->alphaDir == 1) return FadeIn(f, s, alpha);
  return FadeLetterOut(f, s, alpha);
}

int32_t TextAlphaStep(const TextStepFrame& f, TextLetterState* s, int32_t alpha) {
  if (!FlagEnabled(f.flags, tf::TEXT_ALPHA_FADEINOUT)) return f.running ? f.targetAlpha : 0;
  if (!AlphaStepDue(f.params->alphaSpeed, &s->alphaCounter)) return alpha;
  // Unlike a letter, the text fades out gradually after the run.
  if (!f.running) return FadeOut(f, alpha);
  if (s->alphaDir == 1) return FadeIn(f, s, alpha);
  // The first fade-out ends the text, whatever ALPHA_REPEAT says.
  const int32_t a = alpha != 0 ? FadeOut(f, alpha) : 0;
  if (a == 0) s->alphaDir = 1;
  return a;
}

void LetterMoveStep(const TextStepFrame& f, TextLetterState* letters, int32_t i, int32_t n,
                    int32_t* x, int32_t* y) {
  switch (FirstLetterMove(f.flags)) {
    case tf::LETTER_MOVE_SINUS: return SinusLetter(f, &letters[i], y);
    case tf::LETTER_MOVE_FLY: return FlyLetter(f, &letters[i], x, y);
    case tf::LETTER_MOVE_PARABOLIC: return ParabolicLetter(f, letters, i, n, x, y);
    default: return;  // walk, collect and throw only set up
  }
}

void TextMoveStep(const TextStepFrame& f, TextLetterState* s, int32_t* x, int32_t* y) {
  const uint32_t move = FirstTextMove(f.flags);
  if (move == tf::TEXT_MOVE_SINUS) {
    // Three degrees a step make a full swing in 120 steps, with no repeat count to end it.
    s->moveA = int32_t((int64_t(s->moveA) + kTextSinusSpeed) % 360);
    *y = ClampToInt32(int64_t(f.textY) - ScaleByTrig(s->moveB, CosDegrees(s->moveA)));
  } else if (move == tf::TEXT_MOVE_FLY) {
    Fly(*f.params, x, y);
  }
}

int32_t LetterRotationStep(const TextStepFrame& f, TextLetterState* s, int32_t rotation) {
  if (!FlagEnabled(f.flags, tf::LETTER_ROTATE) || s->rotRepeat == 0) return rotation;
  if (s->rotWait != 0) {
    --s->rotWait;
    return rotation;
  }
  const int64_t step = int64_t(f.params->rotationStep) * kFixOne;
  // The last step is cut to land on the full turn: 340 degrees with step 50 turns only 20, then
  // gives 0 and uses one repeat.
  const int64_t turned = rotation + Min(step, kFullTurn - rotation);
  if (turned < kFullTurn) return ClampToInt32(turned);
  --s->rotRepeat;
  return 0;
}

int32_t TextRotationStep(const TextStepFrame& f, int32_t rotation) {
  if (!FlagEnabled(f.flags, tf::TEXT_ROTATE)) return rotation;
  // Turns the opposite way to the letters and without end; the remainder keeps its sign, so step
  // 90 runs 0, -90, -180, -270, 0.
  return int32_t((rotation - int64_t(f.params->rotationStep) * kFixOne) % kFullTurn);
}

uint32_t LetterZoomStep(const TextStepFrame& f, TextLetterState* s, uint32_t zoom) {
  const TextEffectParams& p = *f.params;
  // The reduced zoom goes on into the branches below, so a LETTER_SHRINK letter can lose both
  // amounts in one step.
  if (FlagEnabled(f.flags, tf::LETTER_OUT_SHRINK) && !f.running) zoom = zoom > 20 ? zoom - 20 : 0;
  if (FlagEnabled(f.flags, tf::LETTER_SHRINK)) return ShrinkLetter(p, s, zoom);
  if (FlagEnabled(f.flags, tf::LETTER_ZOOM)) return CycleZoom(p, s, zoom);
  return zoom;
}

uint32_t TextZoomStep(const TextStepFrame& f, uint32_t zoom) {
  const TextEffectParams& p = *f.params;
  // With both flags set, growing comes first, and the shrink branch is reached only at ZOOM_MAX or
  // above.
  if (FlagEnabled(f.flags, tf::TEXT_ZOOM) && zoom < Unsigned(p.zoomMax)) {
    return ZoomOf(int64_t(zoom) + Min(p.zoomStep, int64_t(Unsigned(p.zoomMax)) - zoom));
  }
  if (FlagEnabled(f.flags, tf::TEXT_SHRINK) && zoom > Unsigned(p.zoomMin)) {
    return ZoomOf(int64_t(zoom) - Min(p.zoomStep, int64_t(zoom) - Unsigned(p.zoomMin)));
  }
  return zoom;
}

int32_t CopyZoom(uint32_t zoom) {
  constexpr uint32_t kLargest = 1024;
  // The result is either 0 or 1024: zoom 256 gives quotient 1, so 4096, capped to 1024; zoom 257
  // gives quotient 0.
  const uint32_t product = zoom * 65536u;
  if (product == 0) return 0;
  const uint32_t copy = (16777216u / product) * 4096u;
  return int32_t(copy < kLargest ? copy : kLargest);
}

bool WaveStep(const TextEffectParams& p, TextLetterState* s, int32_t* angle) {
  if (s->pixelRepeat == 0) return false;
  if (s->pixelWait != 0) {
    --s->pixelWait;
    return false;
  }
  *angle = s->pixelA;
  // The caller gets the angle from before this advance. pixelRepeat is not counted down here, so
  // any value but 0 keeps the wave going.
  s->pixelA = int32_t((int64_t(s->pixelA) + p.pixWaveSpeed) % 360);
  return true;
}

int32_t WaveHalfSwing(const TextEffectParams& p) {
  const int32_t a = p.pixWaveMax / 2;
  return a < 0 ? 0 : a > kMaxWaveHalf ? kMaxWaveHalf : a;
}

int32_t WaveRowShift(int32_t a, int32_t freq, int32_t angle, int32_t row) {
  // With a = 8 the shift is 8 at 0 degrees, 16 at 90 and 0 at 270.
  const int64_t shift = int64_t(a) + ScaleByTrig(a, SinDegrees(int64_t(freq) * row + angle));
  return int32_t(shift < 0 ? 0 : shift > 2 * int64_t(a) ? 2 * int64_t(a) : shift);
}

int32_t JitterStep(TextLetterState* s) {
  if (s->pixelRepeat == 0) return 0;
  if (s->pixelWait != 0) {
    --s->pixelWait;
    return 0;
  }
  const int32_t move = s->pixelA == 0 ? -1 : 1;
  s->pixelOffset += move;
  // Starting left from 0 the offset runs to -6, turns, and is back at 0 after 12 steps. That uses
  // one repeat, so the jitter stops with its moves cancelled out.
  if (s->pixelOffset > kJitterReach || s->pixelOffset < -kJitterReach) s->pixelA = s->pixelA == 0 ? 1 : 0;
  if (s->pixelOffset == 0) --s->pixelRepeat;
  return move;
}
