// The desktop launcher: one launcher core driving the module, one window
// showing its frame buffer, SDL input as the pen and keys, frames paced by the
// real clock, sound through SDL audio (mode 1: blocks the module mixes after
// a command are queued; mode 2: SDL's audio thread calls the module's
// sound-stream callback), and the module's requests (quit, hero hit)
// answered. A critical error keeps its screen up until the
// window is closed and then ends the program with status 3.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/audio_feed.h"
#include "host/desktop/audio_device.h"
#include "host/desktop/desktop_flags.h"
#include "host/desktop/frame_pacer.h"
#include "host/desktop/input_map.h"
#include "host/desktop/presenter.h"
#include "host/desktop/rumble.h"
#include "host/display_layout.h"
#include "host/launcher.h"

namespace desktop {

class DesktopApp {
 public:
  explicit DesktopApp(const DesktopOptions& options);
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;
  // Closes the audio device while the launcher's arena is still there.
  ~DesktopApp();

  // Runs after command 1, while the module is bound (tests install apps).
  void SetAfterInit(std::function<void(host::Launcher&)> hook) { afterInit_ = std::move(hook); }

  // Runs until the window is closed or the game ends; the exit status.
  int Run();

 private:
  bool Start();
  bool OpenWindow();
  bool StartModule();
  void OpenAudioStream();
  void CloseAudio();
  void WaitForInput();
  void Handle(const SDL_Event& e, std::vector<LauncherInput>* inputs);
  void HandleWindowEvent(const SDL_WindowEvent& w, std::vector<LauncherInput>* inputs);
  bool HandleWindowKey(const SDL_Event& e);
  void RunFrame();
  uint32_t Send(uint32_t command, uint32_t word1 = 0, uint32_t word2 = 0);
  void Shutdown();
  void TakeScreenshot();
  void ShowDuringCommand(uint32_t selector);
  [[noreturn]] void Halt(int code, const char* line1, const char* line2);
  uint64_t NowUs() const;

  // Declared first so that SDL closes after every SDL object below is gone.
  struct SdlSession {
    bool ready = false;
    ~SdlSession() {
      if (ready) SDL_Quit();
    }
  };

  SdlSession sdl_;
  DesktopOptions options_;
  host::DisplayLayout layout_;
  host::SteadyClock clock_;
  Presenter presenter_;
  InputMapper mapper_;
  FramePacer pacer_;
  PhaseMirror phase_;
  AudioDevice audio_;
  Rumble rumble_;
  std::unique_ptr<host::Launcher> launcher_;
  std::unique_ptr<host::AudioFeed> feed_;  // the sound block, modes 1 and 2
  bool polled_ = false;                    // sound mode 1
  std::function<void(host::Launcher&)> afterInit_;
  uint64_t lastShownUs_ = 0;
  uint64_t titleResetUs_ = 0;
  bool quit_ = false;
};

}  // namespace desktop
