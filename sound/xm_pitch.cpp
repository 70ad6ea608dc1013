/*
 * Turns notes into periods and periods into mixer steps with integers alone. Amiga periods and
 * linear steps split a pitch by floored division into an octave and a place inside it: the place
 * picks a table entry, the octave becomes a shift. Linear periods and Amiga steps need no table,
 * just a sum or a division.
 */
#include "sound/xm_pitch.h"

#include "sound/xm_tables.h"

namespace {

constexpr int32_t kLinearC4 = 4608;  // the period of 8363 Hz
constexpr int32_t kOctave = 768;
constexpr int32_t kFineOctave = 1536;  // 1/128 semitones
constexpr int32_t kAmigaExtraBits = 8;
// 8363 x 1712 x 16 Hz, over the period with four fraction bits.
constexpr uint64_t kAmigaClock = 8363ull * 1712ull * uint64_t(kXmAmigaUnit);

// Rounds towards minus infinity, so the remainder stays in 0..b-1 and can index a table: -1 over
// 768 gives -1 and remainder 767, where plain division would give index -1.
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int32_t XmLinearPeriod(int32_t note, int32_t finetune) { return 7680 - note * kXmSemitone - finetune / 2; }

int32_t XmAmigaPeriod(int32_t note, int32_t finetune) {
  const int32_t t = note * 128 + finetune;
  const int32_t octave = FloorDiv(t, kFineOctave);
  const int32_t index = t - octave * kFineOctave;
  // C-4 without finetune has t = 6144, octave 4, index 0 and shift 12: 112197632 >> 12 = 27392.
  const int32_t shift = octave + kAmigaExtraBits;
  const uint32_t entry = kXmAmigaPeriodTable[index];
  // Four is the largest left shift at which entry 0 still fits int32_t.
  if (shift <= 0) return int32_t(entry << (-shift < 4 ? -shift : 4));
  return shift >= 32 ? 0 : int32_t(entry >> shift);
}

int32_t XmPeriod(bool linear, int32_t note, int32_t finetune) {
  return linear ? XmLinearPeriod(note, finetune) : XmAmigaPeriod(note, finetune);
}

int32_t XmPeriodUp(bool linear, int32_t period, int32_t semitones) {
  if (linear) return period - semitones * kXmSemitone;
  const int32_t t = semitones * 128;
  // Entry t over entry 0 is the ratio of t/128 semitones; 12 semitones give entry 0 and a shift of
  // 1, half the period. Negative semitones would index before the table.
  const uint64_t ratio = kXmAmigaPeriodTable[t % kFineOctave];
  return int32_t((uint64_t(period) * ratio / kXmAmigaPeriodTable[0]) >> (t / kFineOctave));
}

uint64_t XmLinearStep(int32_t period) {
  const int32_t d = kLinearC4 - period;
  const int32_t octave = FloorDiv(d, kOctave);
  const uint64_t entry = kXmLinearStepTable[d - octave * kOctave];
  if (octave >= 0) return octave > 20 ? 0 : entry << octave;
  return octave < -40 ? 0 : entry >> -octave;
}

uint64_t XmAmigaStep(int32_t period) {
  if (period < kXmMinPeriod) return 0;
  return (kAmigaClock << 32) / (uint64_t(period) * 22050u);
}

uint64_t XmStep(bool linear, int32_t period) { return linear ? XmLinearStep(period) : XmAmigaStep(period); }

// Between two entries of the table the step is interpolated linearly
// (exact to a few parts in 10^9 over 1/64 semitone).
uint64_t LinearFineStep(int32_t period16) {
  const int32_t d = kLinearC4 * 16 - period16;
  const int32_t octave = FloorDiv(d, kOctave * 16);
  const int32_t at = d - octave * kOctave * 16;
  const int32_t i = at >> 4;
  const uint64_t a = kXmLinearStepTable[i];
  // Past the last entry comes the next octave's first, twice entry 0.
  const uint64_t b = i + 1 < kXmLinearSteps ? kXmLinearStepTable[i + 1] : 2 * uint64_t(kXmLinearStepTable[0]);
  const uint64_t entry = a + ((b - a) * uint64_t(at & 15) >> 4);
  if (octave >= 0) return octave > 20 ? 0 : entry << octave;
  return octave < -40 ? 0 : entry >> -octave;
}

uint64_t XmFineStep(bool linear, int32_t period16) {
  if (linear) return LinearFineStep(period16);
  if (period16 < kXmMinPeriod * 16) return 0;
  // The clock is below 2^28, so the shift by 36 fits 64 bits; its four extra bits cancel the x 16
  // of period16.
  return (kAmigaClock << 36) / (uint64_t(period16) * 22050u);
}

int32_t XmClampPeriod(bool linear, int32_t period) {
  const int32_t high = linear ? kXmMaxLinearPeriod : kXmMaxAmigaPeriod;
  return period < kXmMinPeriod ? kXmMinPeriod : period > high ? high : period;
}
