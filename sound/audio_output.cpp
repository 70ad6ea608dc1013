// Audio output to the launcher: the driver's ring, the poll of sound mode 1
// and the stream callback of sound mode 2.
#include "sound/audio_output.h"

#include <cstring>

#include "engine/host_addr.h"
#include "engine/host_hooks.h"
#include "engine/launcher.h"
#include "sound/sound_kit.h"

namespace {

constexpr char kDriverName[] = "PalmQAL output";
// The time one block stands for, for the load figure: 2048 / 22050 s.
constexpr uint32_t kBlockMs = (PalmQalOutput::kBlockSamples * 1000 + sb::kRate / 2) / sb::kRate;

static_assert(PalmQalOutput::kBlockSamples == sb::kMaxSamples, "one block fills the sound block");
static_assert(PalmQalOutput::kBlockSamples == SoundKit::kMixBlock, "the kit mixes whole blocks");

PalmQalOutput gOutput;

int16_t* SamplesOf(uint8_t* block) { return reinterpret_cast<int16_t*>(block + sb::kSamples); }

uint32_t Smaller(uint32_t a, uint32_t b) { return a < b ? a : b; }

}  // namespace

PalmQalOutput& AudioOutput() { return gOutput; }

uint8_t* SoundBlockAt(uint32_t address) {
  if (address < kHostBlockOffset) return nullptr;
  if (uint64_t(address) + sb::kBytes > (uint64_t(1) << 32)) return nullptr;
  return static_cast<uint8_t*>(HostPtr(address));
}

// ---- the driver ------------------------------------------------------------------

PalmQalOutput::~PalmQalOutput() = default;

const char* PalmQalOutput::Name() const { return kDriverName; }

int PalmQalOutput::Init() {
  if (Running()) Close();
  const bool bound = Globals() != nullptr;
  uint8_t* block = bound ? SoundBlockAt(GlobalU32(eg::kSoundBlock)) : nullptr;
  const uint32_t mode = bound ? GlobalU32(eg::kSoundMode) : 0;
  AllocBuffer();
  readPos_ = 0;
  available_ = 0;
  timer_ = SoundTimer{0, kBlockMs, 0};
  Play();
  SoundKitLock lock;
  block_ = block;
  arena_ = ArenaBase();
  mode_.store(mode, std::memory_order_relaxed);
  running_.store(1, std::memory_order_relaxed);  // last: the rest is ready
  return 1;
}

void PalmQalOutput::Close() {
  {
    SoundKitLock lock;
    running_.store(0, std::memory_order_relaxed);  // first: the callback stays out
    mode_.store(0, std::memory_order_relaxed);
    block_ = nullptr;
  }
  Stop();
  FreeBuffer();
}

void PalmQalOutput::AllocBuffer() {
  FreeBuffer();
  ring_ = static_cast<int16_t*>(SoundKitAlloc(kRingSamples * sizeof(int16_t)));
  memset(ring_, 0, kRingSamples * sizeof(int16_t));
  for (uint32_t k = 0; k < kRingBlocks; ++k) blocks_[k] = ring_ + k * kBlockSamples;
}

void PalmQalOutput::FreeBuffer() {
  SoundKitFree(ring_);
  ring_ = nullptr;
  for (int16_t*& block : blocks_) block = nullptr;
}

PalmQalOutput::Regions PalmQalOutput::LockBuffer(uint32_t offset, uint32_t count) const {
  Regions r;
  if (ring_ == nullptr) return r;
  offset %= kRingSamples;
  count = Smaller(count, kRingSamples);
  r.first = ring_ + offset;
  r.firstCount = Smaller(count, kRingSamples - offset);
  if (r.firstCount < count) {
    r.second = ring_;
    r.secondCount = count - r.firstCount;
  }
  return r;
}

// ---- the stream --------------------------------------------------------------------

// Blocks are mixed whole and in turn, so the next one always starts right
// behind what is still to be handed out.
void PalmQalOutput::MixBlock() {
  const bool timed = SoundPortCurrentThread() == kSoundMainThread;
  if (timed) SoundPortTimerStart(&timer_);
  const uint32_t next = (readPos_ + available_) % kRingSamples / kBlockSamples;
  SoundKit::Mix(blocks_[next], kBlockSamples);
  available_ += kBlockSamples;
  if (timed) SoundPortTimerStopPercent(&timer_, kLoadKeep);
}

void PalmQalOutput::Take(int16_t* dest, uint32_t count) {
  const Regions r = LockBuffer(readPos_, count);
  memcpy(dest, r.first, r.firstCount * sizeof(int16_t));
  if (r.secondCount != 0) memcpy(dest + r.firstCount, r.second, r.secondCount * sizeof(int16_t));
  readPos_ = (readPos_ + count) % kRingSamples;
  available_ -= count;
}

void PalmQalOutput::Mix(int16_t* dest, uint32_t count) {
  if (ring_ == nullptr) {
    memset(dest, 0, count * sizeof(int16_t));
    return;
  }
  while (count > 0) {
    const uint32_t n = Smaller(count, kBlockSamples);
    if (available_ < n) MixBlock();
    Take(dest, n);
    dest += n;
    count -= n;
  }
}

// The output is open in that mode, the kit runs and there is a block to fill.
bool PalmQalOutput::Answers(uint32_t mode) const {
  return Running() && Mode() == mode && block_ != nullptr && SoundKit::Running();
}

// A block named by a launcher that has gone (tests run many) is no block.
void PalmQalOutput::Poll() {
  if (!Answers(kSoundModePolled) || arena_ != ArenaBase()) return;
  if (LoadLE32(block_ + sb::kRequest) == 0) return;
  Mix(SamplesOf(block_), Smaller(LoadBE32(block_ + sb::kCountBE), sb::kMaxSamples));
  StoreLE32(block_ + sb::kRequest, 0);
}

void PalmQalOutput::Stream(int16_t* out, uint32_t frames) {
  if (out == nullptr) return;
  if (!Answers(kSoundModeStream)) {
    memset(out, 0, size_t(frames) * sizeof(int16_t));
    return;
  }
  int16_t* samples = SamplesOf(block_);
  while (frames > 0) {
    const uint32_t n = Smaller(frames, sb::kMaxSamples);
    StoreLE32(block_ + sb::kRequest, 1);
    Mix(samples, n);
    memcpy(out, samples, n * sizeof(int16_t));
    out += n;
    frames -= n;
  }
}

// ---- the launcher's two ways in ------------------------------------------------------

void SoundPoll() { gOutput.Poll(); }

extern "C" int32_t SoundStreamCallback(void*, void*, void* buffer, uint32_t frameCount) {
  SoundCallbackScope inside;
  gOutput.Stream(static_cast<int16_t*>(buffer), frameCount);
  return 0;
}
