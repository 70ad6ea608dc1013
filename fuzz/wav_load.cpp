// Feeds arbitrary bytes to the kit's WAV loader: it must refuse or decode
// without touching memory outside the image, and a loaded sample must play
// through the mixer and give back everything it took.
// Seeds: fuzz/corpus/fuzz_wav_load/: the demo effects (build/data.zip's
// sfx/) and the stereo files tools/wav's varnolt_wav_seeds writes.
#include <cstddef>
#include <cstdint>

#include "engine/heap.h"
#include "host/bound_module.h"
#include "sound/sound_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(32u << 20);
  static const bool started = SoundKit::Init(22050, SoundKit::kChannels, 0);
  if (!started || size > 0x7FFFFFFF) return 0;
  if (SoundSample* s = SoundKit::SampleLoad(SoundKit::kFreeSample, data, 0x8130, 0, int(size))) {
    const int channel = SoundKit::PlaySoundEx(SoundKit::kFreeChannel, s, nullptr, false);
    SoundKit::SetLoopMode(channel, size & 1 ? kLoopNormal : kLoopOff);
    int16_t out[1024];
    SoundKit::Mix(out, 1024);
    int32_t sum = 0;
    for (int16_t v : out) sum += v;
    if (sum == 0x7FFFFFFF) __builtin_trap();  // keeps the mix
    SoundKit::SampleFree(s);
    if (SoundKit::IsPlaying(channel)) __builtin_trap();
  }
  if (HeapAllocated() != 0 || HeapVerify() != 0) __builtin_trap();
  return 0;
}
