// The launcher's side of sound mode 1. It lays the sound block in the
// launcher's arena (request flag, big-endian sample count, 2048 samples of
// 16-bit mono at 22050 Hz) and names it in EngineGlobals; before a command
// it raises the request when the output wants more, and after the command it
// takes the samples if the module answered (cleared the flag). A module that
// never answers is simply never heard. Owned by the desktop launcher.
#pragma once

#include <cstdint>

#include "host/launcher.h"

namespace desktop {

class AudioFeed {
 public:
  static constexpr uint32_t kSampleRate = 22050;
  static constexpr uint32_t kBlockSamples = 2048;
  static constexpr uint32_t kHeaderBytes = 12;

  // Call before the query: the module may read the block from then on.
  explicit AudioFeed(host::Launcher& launcher);

  void BeforeCommand(bool wantMore);
  // The samples the module mixed for the pending request, in the block (valid
  // until the next command); 0 when it has not answered.
  uint32_t TakeSamples(const int16_t** samples);

  bool pending() const { return pending_; }
  uint8_t* block() const { return block_; }

 private:
  uint8_t* block_ = nullptr;
  bool pending_ = false;
};

}  // namespace desktop
