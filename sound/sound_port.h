// What the sound kit needs from the platform: the one lock that guards the
// kit's voices and songs against the mixer. Every change of kit state runs
// inside it; the mixer itself takes nothing (its caller holds the lock, or
// runs where the launcher already serialises it). Until the audio reaches the
// launcher the mixer runs only on the main context, and the lock is empty.
#pragma once

void SoundPortEnterLock();
void SoundPortLeaveLock();

// The lock for one scope.
class SoundKitLock {
 public:
  SoundKitLock() { SoundPortEnterLock(); }
  ~SoundKitLock() { SoundPortLeaveLock(); }
  SoundKitLock(const SoundKitLock&) = delete;
  SoundKitLock& operator=(const SoundKitLock&) = delete;
};
