#include "host/desktop/audio_feed.h"

#include <algorithm>

#include "engine/host_addr.h"

namespace desktop {

AudioFeed::AudioFeed(host::Launcher& launcher) {
  const uint32_t addr = launcher.arena().Alloc(kHeaderBytes + kBlockSamples * 2);
  block_ = launcher.arena().Ptr(addr);
  launcher.SetGlobalU32(eg::kSoundBlock, addr);
}

void AudioFeed::BeforeCommand(bool wantMore) {
  if (pending_ || !wantMore) return;
  StoreBE32(block_ + 4, kBlockSamples);
  StoreLE32(block_, 1);
  pending_ = true;
}

uint32_t AudioFeed::TakeSamples(const int16_t** samples) {
  if (!pending_ || LoadLE32(block_) != 0) return 0;
  pending_ = false;
  *samples = reinterpret_cast<const int16_t*>(block_ + kHeaderBytes);
  // The count is ours, but the block is shared memory: never trust it past
  // the block's end.
  return std::min(LoadBE32(block_ + 4), kBlockSamples);
}

}  // namespace desktop
