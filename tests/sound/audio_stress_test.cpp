// Sound mode 2 under load: a free-running audio thread calls the module's
// callback, inside the launcher's audio lock, as fast as it can, while the
// module's commands play and stop effects, empty the cache, start and stop
// music, restart the kit and finally shut down. Run in every build (the
// thread sanitizer's too): nothing may be reported, every callback writes
// exactly its frames, and after the shutdown there is only silence.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "host/audio_feed.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "tests/sound/fake_song.h"
#include "tests/support/demo_module.h"
#include "tests/support/recording_app.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int16_t kGuard = 0x5A5A;

// What the audio thread saw.
struct Heard {
  std::atomic<uint64_t> calls{0};
  std::atomic<uint64_t> loud{0};            // samples not 0
  std::atomic<uint64_t> loudAfterEnd{0};    // samples not 0 once the module had shut down
  std::atomic<uint64_t> overruns{0};        // writes past the frames asked for
};

class AudioThread {
 public:
  AudioThread(host::Launcher& launcher, Heard& heard, const std::atomic<bool>& ended)
      : thread_([&launcher, &heard, &ended, this] { Run(launcher, heard, ended); }) {}
  ~AudioThread() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run(host::Launcher& launcher, Heard& heard, const std::atomic<bool>& ended) {
    std::vector<int16_t> buffer(3000 + 16);
    uint32_t x = 7;
    while (!stop_) {
      x = x * 1103515245u + 12345u;
      const uint32_t frames = 1 + (x >> 16) % 3000;
      const bool afterEnd = ended;
      std::fill(buffer.begin(), buffer.end(), kGuard);
      launcher.LockAudio();
      SoundStreamCallback(nullptr, nullptr, buffer.data(), frames);
      launcher.UnlockAudio();
      uint64_t loud = 0;
      for (uint32_t i = 0; i < frames; ++i) loud += buffer[i] != 0;
      for (uint32_t i = frames; i < buffer.size(); ++i) heard.overruns += buffer[i] != kGuard;
      heard.loud += loud;
      if (afterEnd) heard.loudAfterEnd += loud;
      ++heard.calls;
      std::this_thread::yield();  // let the commands have the lock too
    }
  }

  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: starts once the rest is ready
};

// Polls until done() holds; false after ten seconds.
template <class Done>
bool WaitFor(Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(AudioStress, CommandsChangeTheKitWhileTheAudioThreadMixes) {
  TempDir saves;
  saves.Write("music~song.xm", std::vector<uint8_t>{'S', 'O', 'N', 'G', SoundSong::kTypeXm, 4});
  host::LauncherOptions o = DemoOptions();
  o.soundMode = kSoundModeStream;
  o.saveDir = saves.path();
  host::VirtualClock clock(1000);
  host::Launcher launcher(o, clock);
  host::AudioFeed feed(launcher);
  Heard heard;
  std::atomic<bool> ended{false};
  {
    AudioThread audio(launcher, heard, ended);  // from before the query
    launcher.Send(kCmdQuery);
    launcher.Send(kCmdInit);
    FakeSong::Reset();
    SoundKit::SetSongLoader(LoadFakeSong);
    // A loop the audio thread must come to hear before the churn begins.
    const int loop = gVtSound->PlaySample("sfx\\getitem.wav", 255, -1, 1);
    ASSERT_TRUE(WaitFor([&heard] { return heard.loud > 0; })) << "the loop is heard";
    gVtSound->StopSound(loop);

    int loopHandle = -1;
    const std::function<void()> ops[] = {
        [] { gVtSound->PlaySample("sfx\\switchon.wav", 190, -1, 0); },
        [&loopHandle] { loopHandle = gVtSound->PlaySample("sfx\\getitem.wav", 255, -1, 1); },
        [&loopHandle] { gVtSound->StopSound(loopHandle); },
        [] { gVtSound->FreeSamples(); },
        [] { gVtSound->PlayMusic("music\\song.xm", 200); },
        [] { gVtSound->StopMusic(); },
        [] { gVtSound->SetQuality(1); },  // the kit restarts
        [] {
          gVtSound->SetMusicOrder(2);
          gVtSound->GetMusicOrder();
        },
        [] {
          gVtSound->SetSoundVolume(64);
          gVtSound->SetMusicVolume(200);
        },
    };
    std::mt19937 rng(26);
    CallLog log;
    VTPALMSURFACE* surface = new VTPALMSURFACE(1, 320, 320);
    RecordingApp* app = new RecordingApp(surface, "App", &log);
    app->onPreDraw = [&] {
      for (int i = 0; i < 3; ++i) ops[rng() % std::size(ops)]();
    };
    gCurrentApp = app;
    for (int frame = 0; frame < 80; ++frame) {
      clock.Advance(40);
      for (uint32_t step = 0; step < kFramePhases; ++step) launcher.Send(kCmdFrameStep);
      const uint64_t at = heard.calls;
      WaitFor([&] { return heard.calls > at; });  // the two take turns, however loaded the machine
    }
    launcher.Send(kCmdShutdown);
    gCurrentApp = nullptr;  // its heap goes with the launcher's arena
    ended = true;
    const uint64_t at = heard.calls;
    EXPECT_TRUE(WaitFor([&] { return heard.calls >= at + 50; }));
  }
  SoundKit::SetSongLoader(nullptr);
  EXPECT_GT(FakeSong::loads, 0) << "music was started";
  EXPECT_EQ(FakeSong::live, 0) << "and freed";
  EXPECT_EQ(heard.loudAfterEnd, 0u) << "silence after the shutdown";
  EXPECT_EQ(heard.overruns, 0u);
}

}  // namespace
