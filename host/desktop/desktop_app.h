// The desktop launcher: one launcher core driving the module, one window
// showing its frame buffer, SDL input as the pen and keys, frames paced by the
// real clock, sound through SDL audio (mode 1: blocks the module mixes after
// a command are queued; mode 2: SDL's audio thread calls the module's
// sound-stream callback), and the module's requests (quit, hero hit)
// answered.
//
// The frame buffer is the handheld's screen, so the window also shows what
// the module draws inside a command (the start-up and farewell fades): at
// each new picture the module presents, no sooner than one display refresh
// after the last, and at its other calls (tick reads, routines) when the
// picture changed and a refresh has passed; never inside the module's own
// lock. Window events are pumped there too; a close request is kept and
// honoured after the command (after the frame, during a frame's steps).
//
// --record writes the session as a clocked input script; --replay plays one
// at its recorded pace through host::ScriptPlayer, ignoring all input but a
// close. A critical error keeps its screen up, names itself in the title
// until the window is closed and then ends the program with status 3.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_feed.h"
#include "host/desktop/audio_device.h"
#include "host/desktop/desktop_clock.h"
#include "host/desktop/desktop_flags.h"
#include "host/desktop/frame_pacer.h"
#include "host/desktop/input_map.h"
#include "host/desktop/presenter.h"
#include "host/desktop/rumble.h"
#include "host/display_layout.h"
#include "host/launcher.h"
#include "host/phase_mirror.h"
#include "host/script_player.h"
#include "host/session_recorder.h"

namespace desktop {

class DesktopApp : public host::CommandSink {
 public:
  explicit DesktopApp(const DesktopOptions& options);
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;
  // Closes the audio device while the launcher's arena is still there.
  ~DesktopApp() override;

  // Runs after command 1, while the module is bound (tests install apps).
  void SetAfterInit(std::function<void(host::Launcher&)> hook) { afterInit_ = std::move(hook); }
  // Runs each time the window has shown a new picture (tests read it back).
  void SetPresentObserver(std::function<void(Presenter&)> hook) { presented_ = std::move(hook); }

  // Runs until the window is closed or the game ends; the exit status.
  int Run();

  // The replay's way into the module.
  uint32_t SendCommand(uint32_t command, uint32_t word1, uint32_t word2) override;
  bool Stopped() const override { return quit_ || closeRequested_; }

 private:
  bool Start();
  bool OpenRecording();
  bool OpenWindow();
  bool StartModule();
  void OpenAudioStream();
  void CloseAudio();
  bool replaying() const { return replayClock_ != nullptr; }
  host::Clock& ModuleClock();

  void RunLive();
  void RunReplay();
  void WaitForInput();
  void Handle(const SDL_Event& e, std::vector<LauncherInput>* inputs);
  void HandleWindowEvent(const SDL_WindowEvent& w, std::vector<LauncherInput>* inputs);
  bool HandleWindowKey(const SDL_Event& e);
  void PumpReplayWindow();
  void WhileReplayWaits();
  void RunFrame();
  void AfterFrame(uint32_t frame);
  uint32_t Send(uint32_t command, uint32_t word1 = 0, uint32_t word2 = 0);
  void Record(uint32_t command, uint32_t word1, uint32_t word2);
  void Shutdown();
  void TakeScreenshot();

  void OnModuleCall(uint32_t selector);
  void PumpDuringCommand();
  void ShowNow();
  void WaitForRefresh();
  void PrintHash(uint32_t frame);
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
  DesktopClock liveClock_;
  std::unique_ptr<PacedClock> replayClock_;  // --replay
  Presenter presenter_;
  InputMapper mapper_;
  FramePacer pacer_;
  host::PhaseMirror phase_;
  AudioDevice audio_;
  Rumble rumble_;
  std::unique_ptr<host::Launcher> launcher_;
  std::unique_ptr<host::AudioFeed> feed_;  // the sound block, modes 1 and 2
  std::unique_ptr<host::ScriptPlayer> player_;  // --replay
  std::FILE* recordFile_ = nullptr;             // --record
  std::unique_ptr<host::SessionRecorder> recorder_;
  bool polled_ = false;                    // sound mode 1
  std::function<void(host::Launcher&)> afterInit_;
  std::function<void(Presenter&)> presented_;
  std::string title_ = "Varnolt";
  uint32_t refreshUs_ = 16667;
  uint64_t lastPresentUs_ = 0;  // when the last new picture went up
  uint64_t lastPumpUs_ = 0;
  uint64_t titleResetUs_ = 0;
  uint32_t framesDone_ = 0;     // frames whose steps were all sent
  bool frameEntered_ = false;   // a command of frame framesDone_ was sent
  bool inCommand_ = false;
  bool quit_ = false;            // the module asked to quit
  bool closeRequested_ = false;  // the window was closed
  int startFailure_ = 1;
};

}  // namespace desktop
