// What the sound kit needs from the platform: which context runs (the main
// context of the launcher's commands, or the sound-stream callback), the one
// lock that guards the kit's voices and songs against the mixer, a clock for
// the kit's load figure, and memory. Threads and events are dummies: the
// kit's own threads are never started.
//
// The lock: in sound mode 2 the main context's outermost entry takes the
// launcher's memory semaphore (trap 60) and the matching leave gives it back
// (trap 61); the callback takes nothing, as the launcher already holds that
// semaphore around it. In any other mode the lock is empty. Every change of
// kit state runs inside it; the mixer itself takes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// SoundPortCurrentThread's answers. The flag is per thread, so the main
// context never sees the callback's 2.
constexpr uint32_t kSoundMainThread = 1;
constexpr uint32_t kSoundCallbackThread = 2;

uint32_t SoundPortCurrentThread();
// Marks the calling thread as inside the sound-stream callback for one scope.
class SoundCallbackScope {
 public:
  SoundCallbackScope();
  ~SoundCallbackScope();
  SoundCallbackScope(const SoundCallbackScope&) = delete;
  SoundCallbackScope& operator=(const SoundCallbackScope&) = delete;
};

// The kit's threads never run: a dummy handle, and the function is not called.
uint32_t SoundPortCreateThread(void (*function)(void*), void* argument);
void SoundPortCloseThread(uint32_t thread);

uint32_t SoundPortCreateLock();  // a dummy handle: there is one lock
void SoundPortDeleteLock(uint32_t lock);
void SoundPortEnterLock();
void SoundPortLeaveLock();
// Nesting depth of the main context's lock (0 outside it).
uint32_t SoundPortLockDepth();

// Events: nothing waits, so every call returns at once.
uint32_t SoundPortCreateEvent();
void SoundPortCloseEvent(uint32_t event);
void SoundPortWaitEvent(uint32_t event);
void SoundPortSignalEvent(uint32_t event);
void SoundPortSleep(uint32_t ms);

// The launcher's millisecond clock (EngineGlobals offset 44), main context
// only: the callback never reads the launcher's blocks.
uint32_t SoundPortGetTicks();
uint32_t SoundPortGetSeconds();

// A timing record for the kit's load figure: periodMs is the time the timed
// work stands for, load the smoothed busy share in percent (0..100).
struct SoundTimer {
  uint32_t startMs = 0;
  uint32_t periodMs = 1;
  int32_t load = 0;
};
void SoundPortTimerStart(SoundTimer* timer);
// Busy percent = elapsed x 100 / period (at most 100); the load becomes
// (load x keep + busy x (100 - keep)) / 100, which is returned.
int32_t SoundPortTimerStopPercent(SoundTimer* timer, int32_t keep);

// The kit's memory is the engine heap's.
void* SoundKitAlloc(size_t n);
void* SoundKitRealloc(void* p, size_t n);
void SoundKitFree(void* p);

// The lock for one scope.
class SoundKitLock {
 public:
  SoundKitLock() { SoundPortEnterLock(); }
  ~SoundKitLock() { SoundPortLeaveLock(); }
  SoundKitLock(const SoundKitLock&) = delete;
  SoundKitLock& operator=(const SoundKitLock&) = delete;
};
