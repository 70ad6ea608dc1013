// The launcher core's audio side: traps 60 and 61 as the audio lock, by
// default its own mutex, or the lock a launcher's audio system plugs in; and
// the sound-stream callback the query's answer names.
#include "host/launcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/host_addr.h"
#include "engine/launcher.h"

namespace {

host::LauncherOptions Small() {
  host::LauncherOptions o;
  o.arenaBytes = 8u << 20;
  o.heapRegions = {1u << 20};
  return o;
}

TEST(LauncherAudio, TheQueryNamesTheSoundCallback) {
  host::VirtualClock clock;
  host::Launcher launcher(Small(), clock);
  EXPECT_EQ(launcher.SoundCallback(), nullptr) << "before the query";
  launcher.Send(kCmdQuery);
  EXPECT_EQ(launcher.SoundCallback(), &SoundStreamCallback);
  EXPECT_EQ(host::SoundCallbackFor(ByteSwap32(kSoundCallbackToken)), &SoundStreamCallback);
  EXPECT_EQ(host::SoundCallbackFor(kSoundCallbackToken), nullptr) << "the token comes byte-swapped";
  EXPECT_EQ(host::SoundCallbackFor(0), nullptr);
}

TEST(LauncherAudio, TheTrapsHoldTheMutexTheAudioThreadTakes) {
  host::VirtualClock clock;
  host::Launcher launcher(Small(), clock);
  launcher.Send(kCmdQuery);  // binds the module
  HostLockReserve();
  EXPECT_EQ(launcher.LockDepth(), 1);
  std::atomic<bool> started{false}, taken{false};
  std::thread audio([&] {
    started = true;
    launcher.LockAudio();
    taken = true;
    launcher.UnlockAudio();
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(taken) << "the audio thread waits for the release";
  HostLockRelease();
  audio.join();
  EXPECT_TRUE(taken);
  EXPECT_EQ(launcher.LockDepth(), 0);
}

TEST(LauncherAudio, ALauncherMayPlugInItsOwnLock) {
  host::VirtualClock clock;
  host::Launcher launcher(Small(), clock);
  launcher.Send(kCmdQuery);
  std::string steps;
  launcher.SetAudioLock([&steps] { steps += "L"; }, [&steps] { steps += "U"; });
  HostLockReserve();
  HostLockRelease();
  launcher.LockAudio();
  launcher.UnlockAudio();
  EXPECT_EQ(steps, "LULU");
  launcher.SetAudioLock(nullptr, nullptr);  // back to the mutex
  HostLockReserve();
  HostLockRelease();
  EXPECT_EQ(steps, "LULU");
}

}  // namespace
