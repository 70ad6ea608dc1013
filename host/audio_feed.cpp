/*
 * Runs the launcher's half of a handshake that carries one request at a time: raise the flag with
 * a count, let the command run, then take the samples or withdraw.
 */
#include "host/audio_feed.h"

#include <algorithm>

#include "engine/host_addr.h"

namespace host {

AudioFeed::AudioFeed(Launcher& launcher) {
  const uint32_t addr = launcher.arena().Alloc(sb::kBytes);
  block_ = launcher.arena().Ptr(addr);
  launcher.SetGlobalU32(eg::kSoundBlock, addr);
}

void AudioFeed::BeforeCommand(uint32_t count) {
  if (pending_ || count == 0) return;
  // The count goes in before the flag, so a raised request already carries its own count.
  SetCount(count);
  StoreLE32(block_ + sb::kRequest, 1);
  pending_ = true;
}

void AudioFeed::SetCount(uint32_t count) {
  asked_ = std::min(count, kBlockSamples);
  StoreBE32(block_ + sb::kCountBE, asked_);
}

uint32_t AudioFeed::TakeSamples(const int16_t** samples) {
  // An unanswered request stays pending, so the next BeforeCommand leaves it and its count alone.
  if (!pending_ || LoadLE32(block_ + sb::kRequest) != 0) return 0;
  pending_ = false;
  *samples = reinterpret_cast<const int16_t*>(block_ + sb::kSamples);
  // The count is ours, but the block is shared memory: never trust it past
  // the block's end.
  return std::min(LoadBE32(block_ + sb::kCountBE), kBlockSamples);
}

uint32_t AudioFeed::Withdraw() {
  if (!pending_) return 0;
  pending_ = false;
  StoreLE32(block_ + sb::kRequest, 0);
  return asked_;
}

}  // namespace host
