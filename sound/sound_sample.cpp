#include "sound/sound_sample.h"

#include "engine/heap.h"

SoundSample* NewSoundSample(uint32_t frames, uint32_t rate) {
  if (frames == 0 || frames > kMaxSampleFrames) return nullptr;
  void* block = MemAlloc(sizeof(SoundSample) + size_t(frames) * sizeof(int16_t));
  SoundSample* sample = static_cast<SoundSample*>(block);
  *sample = SoundSample{};
  sample->data = reinterpret_cast<int16_t*>(sample + 1);
  sample->length = frames;
  sample->rate = rate;
  sample->loopStart = 0;
  sample->loopLength = frames;
  sample->loopMode = kLoopOff;
  sample->volume = 255;
  return sample;
}

void FreeSoundSample(SoundSample* sample) { MemFree(sample); }
