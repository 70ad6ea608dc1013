// Pitch rules of the XM replayer, as pure functions on integers. Notes count
// from C-0 = 0 (C-4 = 48); finetune is -128..127 in 1/128 semitones.
//
// Linear periods are the published 7680 - note x 64 - finetune / 2 (1/64
// semitones, lower is higher); the frequency 8363 x 2^((4608 - period) / 768)
// Hz comes from one octave's table and a shift. Amiga periods are the
// published 8363 x 1712 / period Hz scale (C-4 = 1712) with four fraction
// bits (x 16, so C-4 = 27392): slides of the Amiga scale move them by 16
// per unit. Steps are the mixer's 32.32 frames per 22050 Hz output sample.
#pragma once

#include <cstdint>

constexpr int32_t kXmAmigaUnit = 16;     // Amiga period fraction: one FT unit
constexpr int32_t kXmSemitone = 64;      // linear period units per semitone
constexpr int32_t kXmMinPeriod = 1;
constexpr int32_t kXmMaxLinearPeriod = 7680 + 12 * kXmSemitone;
constexpr int32_t kXmMaxAmigaPeriod = 32000 * kXmAmigaUnit;

int32_t XmLinearPeriod(int32_t note, int32_t finetune);
int32_t XmAmigaPeriod(int32_t note, int32_t finetune);
int32_t XmPeriod(bool linear, int32_t note, int32_t finetune);

// The period `semitones` higher (arpeggio), on the same scale.
int32_t XmPeriodUp(bool linear, int32_t period, int32_t semitones);

// The mixer step for a period; 0 for periods below 1.
uint64_t XmLinearStep(int32_t period);
uint64_t XmAmigaStep(int32_t period);
uint64_t XmStep(bool linear, int32_t period);
// The same for a period with four more fraction bits (x 16), which
// auto-vibrato moves by less than a unit.
uint64_t XmFineStep(bool linear, int32_t period16);

// Clamps a period to what the scale can play.
int32_t XmClampPeriod(bool linear, int32_t period);
