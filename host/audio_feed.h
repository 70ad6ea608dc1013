// The launcher's side of the sound block. It lays the block in the
// launcher's arena (request flag, big-endian sample count, 2048 samples of
// 16-bit mono at 22050 Hz) and names it in EngineGlobals. Sound mode 1:
// before a command it raises a request for the samples wanted, and after the
// command it takes them if the module answered (cleared the flag); a request
// the module left unanswered can be withdrawn. Sound mode 2 uses the block
// only as the module's mixing place, with the count of each callback.
// Owned by a launcher program; lives as long as its launcher.
#pragma once

#include <cstdint>

#include "engine/launcher_abi.h"
#include "host/launcher.h"

namespace host {

class AudioFeed {
 public:
  static constexpr uint32_t kSampleRate = sb::kRate;
  static constexpr uint32_t kBlockSamples = sb::kMaxSamples;
  static constexpr uint32_t kHeaderBytes = sb::kSamples;

  // Make it before command 1: the module reads the block's address there.
  explicit AudioFeed(Launcher& launcher);

  // Raises a request for count samples (cut to a block; 0 asks for nothing)
  // unless one is pending.
  void BeforeCommand(uint32_t count);
  // The samples the module mixed for the pending request, in the block (valid
  // until the next command); 0 when it has not answered.
  uint32_t TakeSamples(const int16_t** samples);
  // Lowers a request left unanswered; the count it asked for, 0 when none
  // was pending.
  uint32_t Withdraw();
  // Sound mode 2: the count the next callback asks for.
  void SetCount(uint32_t count);

  bool pending() const { return pending_; }
  uint32_t asked() const { return asked_; }
  uint8_t* block() const { return block_; }

 private:
  uint8_t* block_ = nullptr;
  bool pending_ = false;
  uint32_t asked_ = 0;
};

}  // namespace host
