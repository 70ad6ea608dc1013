// Tables of the XM replayer, computed on the build machine by
// tools/xm_tables (each entry its formula in double precision, truncated
// toward zero) so that the replayer runs on integers only. A test pins their
// checksums.
#pragma once

#include <cstdint>

// Linear frequencies: entry i is the 32.32 step of 8363 x 2^(i/768) Hz at the
// 22050 Hz output rate (one octave in 1/64 semitones).
constexpr int kXmLinearSteps = 768;
extern const uint32_t kXmLinearStepTable[kXmLinearSteps];

// Amiga periods of one octave in 1/128 semitones, from C-0 down: entry i is
// 1712 x 16 x 2^(4 - i/1536) x 256, the period at finetune resolution with
// four fraction bits and eight more for the octave shifts.
constexpr int kXmAmigaPeriods = 1536;
extern const uint32_t kXmAmigaPeriodTable[kXmAmigaPeriods];

// Vibrato and tremolo: a half sine wave 255 x sin(pi i / 32).
constexpr int kXmVibratoEntries = 32;
extern const uint8_t kXmVibratoTable[kXmVibratoEntries];

// Auto-vibrato: a whole sine wave 64 x sin(2 pi i / 256).
constexpr int kXmAutoVibratoEntries = 256;
extern const int8_t kXmAutoVibratoTable[kXmAutoVibratoEntries];
