// The steps of a text effect as pure functions: one update's alpha, one
// step's move, turn, zoom and pixel jitter of a letter or of the whole text,
// over the letter's state record and the effect's parameters. TextEffect
// applies the results to its sprites. Angles in the state are whole degrees;
// sprite rotations are 16.16 degrees; zooms (1024 = 100 %) compare unsigned.
// Repeat counters count down to 0 and a negative start never gets there.
// Divisors from the file give 0 when they are 0 (as on the handheld).
#pragma once

#include <cstdint>

#include "engine/fixed_math.h"
#include "ui/text_effect_defs.h"

// The state of one letter (in text mode, of the text sprite).
struct TextLetterState {
  int32_t offset;  // from letter 0, laid out by the constructor
  int32_t moveA;   // sinus angle; parabolic radius; throw target x
  int32_t moveB;   // sinus amplitude; parabolic angle; throw target y
  int32_t baseX;   // x after the phase-0 layout
  int32_t moveWait, moveRepeat;
  int32_t rotWait, rotRepeat;
  int32_t zoomDir;  // 1 growing, 2 shrinking, 0 or less pausing
  int32_t zoomWait, zoomRepeat;
  int32_t alphaCounter;  // also the typewriter countdown
  int32_t alphaDir;      // 1 fading in, otherwise fading out
  int32_t alphaWait, alphaRepeat;
  int32_t pixelA;  // wave angle; jitter direction (0 left, 1 right)
  int32_t pixelOffset, pixelWait, pixelRepeat;
  int32_t zoomedHalf, zoomedOffset;  // scratch of the zoomed respacing
};

// What every step of one update sees.
struct TextStepFrame {
  const TextEffectParams* params;
  uint32_t flags;       // the current effect's TextEffectFlag value
  bool running;         // the run has not ended
  int32_t targetAlpha;  // 0..32
  int32_t textX, textY;  // where the text was started
};

// a mod b, and 0 for b = 0 (or a quotient that does not fit).
int32_t ModOrZero(int32_t a, int32_t b);
// r x trig with 8 fraction bits of trig dropped, truncating toward zero:
// (r x 256) x (trig / 256) / 65536.
int32_t ScaleByTrig(int32_t r, Fixed16 trig);
Fixed16 SinDegrees(int64_t degrees);
Fixed16 CosDegrees(int64_t degrees);
// A value plus a wait per letter index: step x index + wait, kept in int32.
int32_t PerLetter(int32_t step, int32_t index, int32_t wait);

// The first movement flag of the effect's mode that is set (checked in the
// order SINUS, WALK, FLY, PARABOLIC, COLLECT, THROW), or 0.
uint32_t FirstLetterMove(uint32_t flags);
uint32_t FirstTextMove(uint32_t flags);

// Alpha steps (every update): the new alpha from the current one (0..32).
int32_t LetterAlphaStep(const TextStepFrame& f, TextLetterState* s, int32_t alpha);
int32_t TextAlphaStep(const TextStepFrame& f, TextLetterState* s, int32_t alpha);

// Move steps: *x and *y start as the letter's position. The parabolic move
// of the last letter may restart every letter, so it sees all n of them.
void LetterMoveStep(const TextStepFrame& f, TextLetterState* letters, int32_t i, int32_t n,
                    int32_t* x, int32_t* y);
void TextMoveStep(const TextStepFrame& f, TextLetterState* s, int32_t* x, int32_t* y);

// Rotation steps, 16.16 degrees in and out.
int32_t LetterRotationStep(const TextStepFrame& f, TextLetterState* s, int32_t rotation);
int32_t TextRotationStep(const TextStepFrame& f, int32_t rotation);

// Zoom steps.
uint32_t LetterZoomStep(const TextStepFrame& f, TextLetterState* s, uint32_t zoom);
uint32_t TextZoomStep(const TextStepFrame& f, uint32_t zoom);

// The zoom of a letter's second copy: (2^24 / (zoom x 65536)) x 4096 in
// 32-bit unsigned arithmetic, 0 when the product is 0 (no division by
// zero), and never above 1024: for letter zooms of 256 and below the rule
// would blow the copy up to a thousand times its size, over the screen.
int32_t CopyZoom(uint32_t zoom);

// LETTER_PIXEL_SINUS: true when the rows are due for a rebuild at *angle
// (the wave then advances by PIX_WAVE_SPEED).
bool WaveStep(const TextEffectParams& p, TextLetterState* s, int32_t* angle);
// Half the wave's sideways swing: PIX_WAVE_MAX / 2 within 0..64.
int32_t WaveHalfSwing(const TextEffectParams& p);
// Columns row r of a wave letter is shifted by: a + a x sin(freq x r + angle),
// within 0..2a.
int32_t WaveRowShift(int32_t a, int32_t freq, int32_t angle, int32_t row);
// LETTER_PIXEL_DISORT: the jitter's move this step (-1, 0 or 1).
int32_t JitterStep(TextLetterState* s);
