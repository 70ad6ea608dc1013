/*
 * Builds the memory the launcher shares with the module and carries calls both ways. The
 * constructor lays the host block and the globals in the arena; Send then fills the block's words,
 * enters the module and returns what it left in word 0. While that call runs, the module calls
 * back through Callback into Answer, for locks, ticks, archive routines and halts.
 */
#include "host/launcher.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/host_addr.h"
#include "host/program_name.h"

namespace host {

namespace {
// _Exit runs no destructors or exit handlers and need not flush streams, hence the explicit flush
// before it.
void DefaultHalt(int code, const char* line1, const char* line2) {
  fprintf(stderr, "%s: critical error #%d\n  %s\n  %s\n", ProgramName(), code,
          line1 ? line1 : "", line2 ? line2 : "");
  fflush(stderr);
  _Exit(3);
}
}  // namespace

Launcher::Launcher(const LauncherOptions& options, Clock& clock)
    : options_(options), clock_(clock), arena_(options.arenaBytes), halt_(DefaultHalt) {
  block_ = reinterpret_cast<uint32_t*>(arena_.Ptr(arena_.Alloc(kHostBlockWords * 4)));
  globalsAddr_ = arena_.Alloc(eg::kSize);
  globals_ = arena_.Ptr(globalsAddr_);
  block_[kHostWordGlobals] = globalsAddr_;
  FillGlobals();
  // The stores are handed the arena and globals_, so they are made once the globals have been
  // filled.
  archives_ = std::make_unique<ArchiveStore>(arena_, globals_, options_.dataPath,
                                             options_.modulePath, options_.archivePaging);
  pool_ = std::make_unique<PoolStore>(arena_, globals_, options_.saveDir);
  routines_[0] = [](Launcher& self) { self.archives().AnswerArchive(self.Globals()); };
  routines_[1] = [](Launcher& self) { self.archives().AnswerChunk(self.Globals()); };
}

void Launcher::FillGlobals() {
  stackBytes_ = options_.stackBytes;
  stackBase_ = arena_.Alloc(stackBytes_);
  SetGlobalU32(eg::kStackTop, StackTop());
  SetGlobalU32(eg::kSoundMode, options_.soundMode);

  const uint32_t pixels = options_.screenWidth * options_.screenHeight;
  // Pixels take two bytes, which also sets the steps below: a 240 by 320 screen needs 153600
  // bytes, with 2 from pixel to pixel and 480 from row to row.
  SetGlobalU32(eg::kFrameBuffer, arena_.Alloc(pixels * 2));
  SetGlobalU32(eg::kScreenWidth, options_.screenWidth);
  SetGlobalU32(eg::kScreenHeight, options_.screenHeight);
  SetGlobalU32(eg::kStepX, 2);
  SetGlobalU32(eg::kStepY, options_.screenWidth * 2);
  SetGlobalU32(eg::kRotation, options_.rotated ? 1 : 0);

  const uint32_t display = arena_.Alloc(32);
  arena_.Ptr(display)[eg::kDisplayModeByte] = uint8_t(options_.displayMode);
  SetGlobalU32(eg::kDisplayRecord, display);

  const size_t regions = options_.heapRegions.size();
  // The region words are stored big-endian, unlike the other globals set here.
  SetGlobalBE32(eg::kRegionCountBE, uint32_t(regions));
  for (size_t i = 0; i < regions && i < eg::kMaxRegions; ++i) {
    const uint32_t size = options_.heapRegions[i];
    SetGlobalBE32(eg::kRegionStartBE + eg::kRegionStride * uint32_t(i), arena_.Alloc(size));
    SetGlobalBE32(eg::kRegionSizeBE + eg::kRegionStride * uint32_t(i), size);
  }

  SetGlobalU32(eg::kRoutineArchive, kRoutineArchiveToken);
  SetGlobalU32(eg::kRoutineChunk, kRoutineChunkToken);
}

uint16_t* Launcher::FrameBuffer() const {
  return reinterpret_cast<uint16_t*>(arena_.Ptr(GlobalU32(eg::kFrameBuffer)));
}

uint32_t Launcher::GlobalU32(uint32_t offset) const { return LoadLE32(globals_ + offset); }
void Launcher::SetGlobalU32(uint32_t offset, uint32_t value) { StoreLE32(globals_ + offset, value); }
void Launcher::SetGlobalBE32(uint32_t offset, uint32_t value) { StoreBE32(globals_ + offset, value); }

uint32_t Launcher::Send(uint32_t command, uint32_t word1, uint32_t word2) {
  block_[kHostWordCommand] = command;
  block_[kHostWordEvent] = word1;
  block_[kHostWordPoint] = word2;
  // The module finds the command's start time in the globals; later tick reads inside the command
  // refresh it.
  SetGlobalU32(eg::kClockMs, clock_.NowMs());
  pool_->BeforeCommand(command);
  ModuleEntry(this, block_, &Launcher::Callback);
  // After a query word 2 holds the module's answer, which the next Send overwrites, so it is
  // turned into a callback at once.
  if (command == kCmdQuery) soundCallback_ = SoundCallbackFor(block_[kHostWordPoint]);
  // Whatever word 0 now holds: a request may have replaced 0x10002.
  pool_->AfterCommand(command);
  return block_[kHostWordCommand];
}

// With only one step given, both fall back to the mutex, so a lock is never paired with the wrong
// unlock. For the same reason the steps must not change while the lock is held.
void Launcher::SetAudioLock(AudioLockStep lock, AudioLockStep unlock) {
  const bool both = lock && unlock;
  audioLock_ = both ? std::move(lock) : nullptr;
  audioUnlock_ = both ? std::move(unlock) : nullptr;
}

void Launcher::LockAudio() {
  if (audioLock_) audioLock_();
  else audioMutex_.lock();
}

void Launcher::UnlockAudio() {
  if (audioUnlock_) audioUnlock_();
  else audioMutex_.unlock();
}

// The token is compared after a byte swap and never called as an address; any other value gives
// null, meaning no sound callback.
SoundStreamFn SoundCallbackFor(uint32_t word2) {
  return ByteSwap32(word2) == kSoundCallbackToken ? &SoundStreamCallback : nullptr;
}

// Static because the module gets a plain function; handle is the Launcher that Send passed in. The
// observer runs before the request is answered.
uint32_t Launcher::Callback(void* handle, uint32_t selector, const void* args, uint32_t) {
  Launcher* self = static_cast<Launcher*>(handle);
  if (self->observer_) self->observer_(selector);
  return self->Answer(selector, args);
}

uint32_t Launcher::Answer(uint32_t selector, const void* args) {
  switch (selector) {
    case kTrapMemSemaphoreReserve:
      LockAudio();
      // The depth changes only while the lock is held: raised after locking, lowered before
      // unlocking.
      ++lockDepth_;
      return 0;
    case kTrapMemSemaphoreRelease:
      --lockDepth_;
      UnlockAudio();
      return 0;
    case kTrapTimGetTicks:
      ++tickReads_;
      // The clock hears of the read before it is asked for the time, so it can move first. The
      // global gets milliseconds, the module units of ten: 100010 ms returns 10001.
      clock_.OnTickRead();
      SetGlobalU32(eg::kClockMs, clock_.NowMs());
      return clock_.NowMs() / 10;
    case kRoutineArchiveToken:
    case kRoutineChunkToken: {
      Routine& routine = routines_[selector == kRoutineArchiveToken ? 0 : 1];
      if (routine) routine(*this);
      return 0;
    }
    case kSelectorHalt: {
      const HaltArgs* halt = static_cast<const HaltArgs*>(args);
      // Must come before halt_, since the default one ends the process and does not return.
      pool_->OnHalt();  // a file may be half written
      halt_(halt->code, halt->line1, halt->line2);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace host
