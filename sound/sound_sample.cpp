/*
 * Lays a sample out as one heap block: the record, optional cleared padding, the frames, then the
 * same padding again, so a single MemFree returns it all.
 */
#include "sound/sound_sample.h"

#include <cstring>

#include "engine/heap.h"

SoundSample* NewSoundSample(uint32_t frames, uint32_t rate) { return NewPaddedSoundSample(frames, rate, 0); }

SoundSample* NewPaddedSoundSample(uint32_t frames, uint32_t rate, uint32_t padFrames) {
  if (frames == 0 || frames > kMaxSampleFrames || padFrames > kMaxSampleFrames) return nullptr;
  void* block = MemAlloc(sizeof(SoundSample) + (size_t(frames) + 2 * size_t(padFrames)) * sizeof(int16_t));
  SoundSample* sample = static_cast<SoundSample*>(block);
  *sample = SoundSample{};
  int16_t* frames0 = reinterpret_cast<int16_t*>(sample + 1);
  memset(frames0, 0, padFrames * sizeof(int16_t));
  memset(frames0 + padFrames + frames, 0, padFrames * sizeof(int16_t));
  // With frames 100 and padFrames 4, the block holds 108 frames behind the record and data points
  // at the fifth.
  sample->data = frames0 + padFrames;
  sample->length = frames;
  sample->rate = rate;
  sample->loopStart = 0;
  sample->loopLength = frames;
  sample->loopMode = kLoopOff;
  sample->volume = 255;
  return sample;
}

void FreeSoundSample(SoundSample* sample) { MemFree(sample); }
