// Feeds arbitrary bytes to the kit's XM loader: it must refuse (error 11 or
// 12) or load without touching memory outside the image; a loaded song must
// play eight blocks through the mixer and give back everything it took.
// Seeds: fuzz/corpus/fuzz_xm_load/: the demo tune (build/data.zip's
// music/title-ending.xm) and the songs tools/xm_builder's varnolt_xm_seeds
// writes.
#include <cstddef>
#include <cstdint>

#include "engine/heap.h"
#include "host/bound_module.h"
#include "sound/sound_kit.h"
#include "sound/xm_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(32u << 20);
  static const bool started = SoundKit::Init(22050, SoundKit::kChannels, 0);
  if (!started || size > 0x7FFFFFFF) return 0;
  SoundKit::SetSongLoader(LoadXmSong);
  const uint32_t before = HeapAllocated();
  if (SoundSong* song = SoundKit::LoadSongEx(data, 0, int(size), SoundKit::kLoadMemory, nullptr, 0)) {
    SoundKit::PlaySong(song);
    int16_t out[SoundKit::kMixBlock];
    int32_t sum = 0;
    for (int block = 0; block < 8; ++block) {
      SoundKit::Mix(out, SoundKit::kMixBlock);
      for (int16_t v : out) sum += v;
    }
    if (sum == 0x7FFFFFFF) __builtin_trap();  // keeps the mix
    SoundKit::FreeSong(song);
  } else if (SoundKit::GetError() != SoundKit::kErrorBadFile && SoundKit::GetError() != SoundKit::kErrorMemory) {
    __builtin_trap();
  }
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  return 0;
}
