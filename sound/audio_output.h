// PalmQalOutput: the kit's output driver "PalmQAL output", the way from the
// kit's mix to the launcher's sound block. The kit opens it in Init and
// closes it in Close; the one instance lives as long as the module. It keeps
// a ring of two 2048-sample blocks and hands out the kit's stream first in,
// first out: a request mixes the next whole block only when fewer samples
// than it wants remain, so the stream is the same however the launcher
// splits its requests.
//
// What the sound-stream callback may touch is published by Init under the
// kit's lock and withdrawn by Close under it, running flag last in and first
// out: the block's address (0 or outside the launcher's address space means
// no output), the sound mode and the ring. The callback reads nothing else of
// the launcher's.
//
// Sound mode 1: SoundPoll, after every command, answers a raised request
// with the block's count of samples (at most 2048) and clears the request.
// Sound mode 2: SoundStreamCallback (engine/launcher_abi.h) writes exactly
// the samples asked for, through the block in pieces of at most 2048.
#pragma once

#include <atomic>
#include <cstdint>

#include "sound/sound_output.h"
#include "sound/sound_port.h"

class PalmQalOutput : public SoundOutput {
 public:
  static constexpr uint32_t kBlockSamples = 2048;
  static constexpr uint32_t kRingBlocks = 2;
  static constexpr uint32_t kRingSamples = kBlockSamples * kRingBlocks;
  static constexpr int32_t kLoadKeep = 90;  // percent of the old load figure kept

  // A stretch of the ring: up to two regions, the second from the ring's start.
  struct Regions {
    int16_t* first = nullptr;
    uint32_t firstCount = 0;
    int16_t* second = nullptr;
    uint32_t secondCount = 0;
  };

  PalmQalOutput() = default;
  ~PalmQalOutput() override;

  // Virtual operations, in the order of SoundOutput.
  const char* Name() const override;  // "PalmQAL output": the one driver there is
  // Reads the block's address and the sound mode, sets up the ring and
  // publishes them: result 1 (the ring comes from the engine heap).
  int Init() override;
  void Close() override;

  // The next count samples of the kit's stream.
  void Mix(int16_t* dest, uint32_t count);
  // Mode 1, after a command: answers a raised request.
  void Poll();
  // Mode 2, inside the callback: frames samples into out.
  void Stream(int16_t* out, uint32_t frames);

  // The driver's own steps, which Init and Close run.
  void AllocBuffer();  // the ring, cleared, and the block table
  void FreeBuffer();
  // The ring from sample offset for count samples, split at the wrap.
  Regions LockBuffer(uint32_t offset, uint32_t count) const;
  void Play() { playing_ = 1; }
  void Stop() { playing_ = 0; }

  bool Running() const { return running_.load(std::memory_order_relaxed) != 0; }
  bool Playing() const { return playing_ != 0; }
  uint32_t Mode() const { return mode_.load(std::memory_order_relaxed); }
  uint8_t* Block() const { return block_; }
  uint32_t Available() const { return available_; }  // mixed, not yet handed out
  int32_t Load() const { return timer_.load; }        // percent, main-context mixes only

 private:
  void MixBlock();
  void Take(int16_t* dest, uint32_t count);
  bool Answers(uint32_t mode) const;

  int16_t* ring_ = nullptr;
  int16_t* blocks_[kRingBlocks] = {};  // block k starts at k x kBlockSamples
  uint32_t readPos_ = 0;               // samples into the ring
  uint32_t available_ = 0;             // samples from readPos_ still to hand out
  uint32_t playing_ = 0;
  SoundTimer timer_;
  // Published for the callback; the flags may be read without the lock, the
  // rest only with it (mode 2) or on the main context.
  uint8_t* block_ = nullptr;
  uint8_t* arena_ = nullptr;  // the launcher's that named the block
  std::atomic<uint32_t> mode_{0};
  std::atomic<uint32_t> running_{0};
};

// The module's output; the sound manager registers it with the kit.
PalmQalOutput& AudioOutput();
// The sound block at a launcher address, or null when there is none there:
// 0, inside the unreadable page below the HostBlock, or running past the
// launcher's 32-bit address space.
uint8_t* SoundBlockAt(uint32_t address);
