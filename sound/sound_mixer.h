// The mixer: voices reading SoundSamples, summed into one mono stream of
// signed 16-bit samples at 22050 Hz. Runs on the sound thread once output
// reaches the launcher, so it allocates nothing, calls no launcher routine and
// raises no error; callers hold the kit's lock around it.
//
// The arithmetic, exact (integers only, arithmetic shifts):
//   position  32.32 frames (index = position >> 32, fraction = low 32 bits);
//   step      floor(rate * 2^32 / 22050), in 64 bits (22050 Hz steps exactly 1);
//   per output sample, with a = data[index] and b the next frame played
//   (data[index + 1]; the loop start across a loop end; 0 past a one-shot end):
//     s = a + (((b - a) * (fraction >> 17)) >> 15)
//     the voice adds (s * gain) >> 12 to the sum; position += step;
//   output = clamp(sum, -32768, 32767).
// Gain is 0..4096 (4096 = unity): effects use 16 x volume (0..255), song
// channels 2048 at full volume. Gains and steps change only between mixed
// segments (no ramps). A one-shot voice frees itself as soon as its index
// reaches the sample's length; a looping voice wraps by the loop length when
// the index reaches the loop end. A paused voice neither sounds nor advances.
// Panning is kept by the kit but never mixed (the output is mono).
//
// Speed: between loop ends and sample ends every frame has its successor in
// the data, so each voice mixes in runs without per-sample tests; one 64-bit
// division per run finds where the run ends. Runs mix four samples at a time
// in SSE2 lanes where there are any (the same arithmetic, exact), and whole
// 22050 Hz frames skip the interpolation they would not change.
#pragma once

#include <cstdint>

#include "sound/sound_sample.h"

constexpr uint32_t kMixRate = 22050;
constexpr int32_t kUnityGain = 4096;

// The step of a sample played at rate Hz.
inline uint64_t StepForRate(uint32_t rate) { return (uint64_t(rate) << 32) / kMixRate; }

// One voice of the mixer. sample null = free.
struct SoundVoice {
  const SoundSample* sample;
  uint64_t position;  // 32.32 frames
  uint64_t step;      // 32.32 frames per output sample
  int32_t gain;       // 0..4096
  uint8_t looping;    // 1: wraps over the sample's loop
  uint8_t paused;
  uint8_t volume;     // 0..255, as the kit was told
  uint8_t pan;        // 0..255, kept, not mixed
  uint32_t generation;  // start count, from 1 (the kit's channel handles)
};

// Adds count output samples of the voice to sum and moves it on; a one-shot
// voice that ends is freed (sample = null).
void MixVoice(SoundVoice* voice, int32_t* sum, uint32_t count);
void MixVoices(SoundVoice* voices, int voiceCount, int32_t* sum, uint32_t count);
// out[i] = clamp(sum[i], -32768, 32767).
void SaturateMix(const int32_t* sum, int16_t* out, uint32_t count);
