#include "sound/sound_port.h"

#include "engine/heap.h"
#include "engine/launcher.h"

namespace {

constexpr uint32_t kDummyThread = 1234;
constexpr uint32_t kDummyLock = 12;

// Per thread: the callback's 2 must never be seen by the main context, or
// its lock would take nothing while the mixer runs.
thread_local uint32_t tThreadFlag = kSoundMainThread;

// Touched by the main context only (the callback never locks).
uint32_t gLockDepth = 0;

bool StreamMode() { return Globals() != nullptr && GlobalU32(eg::kSoundMode) == kSoundModeStream; }

}  // namespace

uint32_t SoundPortCurrentThread() { return tThreadFlag; }

SoundCallbackScope::SoundCallbackScope() { tThreadFlag = kSoundCallbackThread; }
SoundCallbackScope::~SoundCallbackScope() { tThreadFlag = kSoundMainThread; }

uint32_t SoundPortCreateThread(void (*)(void*), void*) { return kDummyThread; }
void SoundPortCloseThread(uint32_t) {}

uint32_t SoundPortCreateLock() { return kDummyLock; }
void SoundPortDeleteLock(uint32_t) {}

void SoundPortEnterLock() {
  if (tThreadFlag == kSoundCallbackThread || !StreamMode()) return;
  if (++gLockDepth == 1) HostLockReserve();
}

// Gives back only what an entry took, so a launcher that changes the sound
// mode between the two cannot unbalance the semaphore.
void SoundPortLeaveLock() {
  if (tThreadFlag == kSoundCallbackThread || gLockDepth == 0) return;
  if (--gLockDepth == 0) HostLockRelease();
}

uint32_t SoundPortLockDepth() { return gLockDepth; }

uint32_t SoundPortCreateEvent() { return 0; }
void SoundPortCloseEvent(uint32_t) {}
void SoundPortWaitEvent(uint32_t) {}
void SoundPortSignalEvent(uint32_t) {}
void SoundPortSleep(uint32_t) {}

uint32_t SoundPortGetTicks() { return Globals() != nullptr ? ClockMs() : 0; }
uint32_t SoundPortGetSeconds() { return SoundPortGetTicks() / 1000; }

void SoundPortTimerStart(SoundTimer* timer) { timer->startMs = SoundPortGetTicks(); }

int32_t SoundPortTimerStopPercent(SoundTimer* timer, int32_t keep) {
  const uint64_t elapsed = SoundPortGetTicks() - timer->startMs;  // wraps with the clock
  const uint64_t period = timer->periodMs != 0 ? timer->periodMs : 1;
  const int64_t busy = elapsed >= period ? 100 : int64_t(elapsed * 100 / period);
  const int64_t kept = keep < 0 ? 0 : keep > 100 ? 100 : keep;
  timer->load = int32_t((int64_t(timer->load) * kept + busy * (100 - kept)) / 100);
  return timer->load;
}

void* SoundKitAlloc(size_t n) { return MemAlloc(n); }
void* SoundKitRealloc(void* p, size_t n) { return MemRealloc(p, n); }
void SoundKitFree(void* p) { MemFree(p); }
