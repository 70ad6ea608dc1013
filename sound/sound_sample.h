// SoundSample: a sound the kit's mixer plays, as signed 16-bit mono frames at
// its own rate, with the loop a voice may use. One heap block holds the
// record and its frames, so a sample is made with one allocation and freed
// with one MemFree (SoundKit::SampleFree, or its song for song samples).
#pragma once

#include <cstdint>

// Loop modes of a voice (the kit's numbering).
constexpr uint8_t kLoopOff = 1;     // one shot: the voice frees itself at the end
constexpr uint8_t kLoopNormal = 2;  // forward loop over loopStart .. loopStart + loopLength
// (XM ping-pong loops are laid out forwards and then backwards by their
// loader, so the mixer only ever loops forwards.)

struct SoundSample {
  int16_t* data;        // length frames, right behind the record
  uint32_t length;      // frames, at least 1
  uint32_t rate;        // Hz at which a voice plays it
  uint32_t loopStart;   // frames; the loop lies inside the sample
  uint32_t loopLength;  // frames, at least 1
  uint8_t loopMode;     // what a voice started on it begins with
  uint8_t volume;       // 0..255, what a voice started on it begins with
  uint8_t reserved[6];
};
static_assert(sizeof(SoundSample) % 8 == 0, "frames stay 8-byte aligned");

// Frames any sample may hold (far beyond any heap; keeps sizes from wrapping).
constexpr uint32_t kMaxSampleFrames = 1u << 26;

// A sample of `frames` frames (1..kMaxSampleFrames, else null) whose data is left
// uninitialised, playing at `rate`, one-shot, looping over the whole sample
// when looped, at volume 255.
SoundSample* NewSoundSample(uint32_t frames, uint32_t rate);
// The same with padFrames cleared frames before and after the data (the
// block still starts at the record, so FreeSoundSample frees it).
SoundSample* NewPaddedSoundSample(uint32_t frames, uint32_t rate, uint32_t padFrames);
// Frees the block; null is ignored. Voices must no longer read it.
void FreeSoundSample(SoundSample* sample);
