#include "host/desktop/desktop_app.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "host/desktop/screenshot.h"
#include "host/picture_hash.h"

namespace desktop {

namespace {

// The module's commands run on the launcher's stack, and so does whatever
// the launcher does inside a callback: here that includes drawing the window
// (during long commands and on a critical error), which wants more room than
// the module itself.
constexpr uint32_t kStackBytes = 1u << 20;
constexpr uint64_t kTitleNoticeUs = 3000000;

// The handheld's clock counts from its reset, not from our start: begin at
// the time of day so that every run seeds the game differently.
uint32_t ClockStartMs() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return uint32_t(uint64_t(ms) % 86400000u) + 100000u;
}

host::LauncherOptions WithRoomyStack(host::LauncherOptions o) {
  if (o.stackBytes < kStackBytes) o.stackBytes = kStackBytes;
  return o;
}

// The flags a replay needs to see the same display, for a recording's heading.
std::string DisplayFlags(const host::LauncherOptions& o) {
  std::string flags = std::string("--display ") + o.displayMode + " --screen " +
                      std::to_string(o.screenWidth) + "x" + std::to_string(o.screenHeight) + " ";
  if (o.rotated) flags += "--rotated ";
  const uint32_t heapMB = o.heapRegions.empty() ? 0 : o.heapRegions[0] >> 20;
  if (heapMB != 16) flags += "--heap " + std::to_string(heapMB) + " ";
  return flags;
}

// The lines of a critical error on one line, for the window's title.
std::string OneLine(const char* text) {
  std::string line = text != nullptr ? text : "";
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

// The last frame a script names; a replay without an end line stops there.
uint32_t LastFrame(const host::InputScript& script) {
  uint32_t last = script.ends ? script.end.frame : 0;
  if (!script.events.empty()) last = std::max(last, script.events.back().frame);
  if (!script.frameClocks.empty()) last = std::max(last, script.frameClocks.back().frame);
  return last;
}

}  // namespace

DesktopApp::DesktopApp(const DesktopOptions& options)
    : options_(options),
      layout_(host::LayoutDisplay(options.launcher.options.displayMode,
                                  options.launcher.options.screenWidth,
                                  options.launcher.options.screenHeight,
                                  options.launcher.options.rotated)),
      liveClock_(ClockStartMs()),
      mapper_(options.launcher.options.displayMode, options.launcher.options.screenHeight,
              options.launcher.options.rotated),
      pacer_(options.framesPerSecond) {
  if (!options.replayPath.empty()) {
    replayClock_ = std::make_unique<PacedClock>([this] { WhileReplayWaits(); });
    title_ = "Varnolt - replay of " + std::filesystem::path(options.replayPath).filename().string();
  }
  if (!options.recordPath.empty()) title_ = "Varnolt - recording";
}

DesktopApp::~DesktopApp() {
  CloseAudio();
  if (recordFile_ != nullptr) fclose(recordFile_);
}

uint64_t DesktopApp::NowUs() const {
  const auto t = std::chrono::steady_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(t).count());
}

host::Clock& DesktopApp::ModuleClock() {
  if (replayClock_) return *replayClock_;
  return liveClock_;
}

bool DesktopApp::Start() { return OpenRecording() && OpenWindow() && StartModule(); }

bool DesktopApp::OpenRecording() {
  if (options_.recordPath.empty()) return true;
  recordFile_ = fopen(options_.recordPath.c_str(), "w");
  if (recordFile_ == nullptr) {
    fprintf(stderr, "varnolt: cannot write the recording %s: %s\n", options_.recordPath.c_str(),
            strerror(errno));
    startFailure_ = 2;
    return false;
  }
  const host::LauncherOptions& o = options_.launcher.options;
  recorder_ = std::make_unique<host::SessionRecorder>(
      recordFile_, host::KeyLayout{o.displayMode, o.screenHeight, o.rotated}, DisplayFlags(o));
  liveClock_.SetReadObserver([this](uint32_t ms) { recorder_->Read(ms); });
  return true;
}

bool DesktopApp::OpenWindow() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    fprintf(stderr, "varnolt: no window: %s\n", SDL_GetError());
    return false;
  }
  sdl_.ready = true;
  // SDL falls back to drawing nowhere when there is no display; a player
  // would see nothing, so only take that when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && getenv("SDL_VIDEODRIVER") == nullptr) {
    fprintf(stderr, "varnolt: no display to open a window on (DISPLAY is not set)\n");
    return false;
  }
  SDL_StopTextInput();  // keys only; no input-method popups

  const host::LauncherOptions& lo = options_.launcher.options;
  PresenterOptions po;
  po.fbWidth = lo.screenWidth;
  po.fbHeight = lo.screenHeight;
  po.turn = layout_.turn;
  po.scale = options_.scale;
  po.fullscreen = options_.fullscreen;
  std::string error;
  if (!presenter_.Open(po, &error)) {
    fprintf(stderr, "varnolt: no window: %s\n", error.c_str());
    return false;
  }
  presenter_.SetTitle(title_);
  refreshUs_ = presenter_.RefreshUs();
  return true;
}

bool DesktopApp::StartModule() {
  const host::LauncherOptions& lo = options_.launcher.options;
  launcher_ = std::make_unique<host::Launcher>(WithRoomyStack(lo), ModuleClock());
  launcher_->SetHaltHandler(
      [this](int code, const char* l1, const char* l2) { Halt(code, l1, l2); });
  launcher_->SetCallObserver([this](uint32_t selector) { OnModuleCall(selector); });
  polled_ = lo.soundMode == kSoundModePolled;
  if (polled_ || lo.soundMode == kSoundModeStream) feed_ = std::make_unique<host::AudioFeed>(*launcher_);
  if (replaying()) {
    player_ = std::make_unique<host::ScriptPlayer>(options_.replay, *replayClock_, *this);
    player_->BeforeStart();
  }

  Send(kCmdQuery);
  if (lo.soundMode == kSoundModeStream) OpenAudioStream();
  Send(kCmdInit);
  if (afterInit_) afterInit_(*launcher_);
  ShowNow();
  pacer_.Start(NowUs());
  return true;
}

// From now on SDL's audio thread may call the module at any time; the
// module's lock is SDL's lock of the device.
void DesktopApp::OpenAudioStream() {
  if (!audio_.OpenStream(launcher_->SoundCallback(), feed_->block())) return;
  launcher_->SetAudioLock([this] { audio_.Lock(); }, [this] { audio_.Unlock(); });
}

void DesktopApp::CloseAudio() {
  audio_.Close();
  if (launcher_) launcher_->SetAudioLock(nullptr, nullptr);
}

int DesktopApp::Run() {
  if (!Start()) return startFailure_;
  if (replaying()) RunReplay();
  else RunLive();
  Shutdown();
  return 0;
}

void DesktopApp::RunLive() {
  while (!Stopped()) {
    WaitForInput();
    if (!Stopped() && pacer_.Due(NowUs())) RunFrame();
  }
}

void DesktopApp::RunReplay() {
  const uint32_t last = LastFrame(options_.replay);
  for (uint32_t frame = 0; frame <= last; ++frame) {
    bool entered = false;
    const bool more = player_->RunFrame(frame, &entered);
    frameEntered_ = false;
    if (entered) {
      framesDone_ = frame + 1;
      AfterFrame(frame);
    }
    if (!more) break;
    PumpReplayWindow();
  }
}

uint32_t DesktopApp::SendCommand(uint32_t command, uint32_t word1, uint32_t word2) {
  return Send(command, word1, word2);
}

uint32_t DesktopApp::Send(uint32_t command, uint32_t word1, uint32_t word2) {
  // Commands 0 and 1 see one clock, as a recording's start line says.
  if (!replaying() && command != kCmdInit) liveClock_.BeginCommand();
  Record(command, word1, word2);
  if (polled_) feed_->BeforeCommand(audio_.WantsMore() ? host::AudioFeed::kBlockSamples : 0);
  inCommand_ = true;
  const uint32_t word = launcher_->Send(command, word1, word2);
  inCommand_ = false;
  if (polled_) {
    const int16_t* samples = nullptr;
    if (const uint32_t n = feed_->TakeSamples(&samples)) audio_.Play(samples, n);
  }
  if (command == kCmdEvent || command == kCmdFrameStep) frameEntered_ = true;
  if (word == kRequestQuit) quit_ = true;
  if (word == kRequestHeroHit) rumble_.Hit();
  return word;
}

void DesktopApp::Record(uint32_t command, uint32_t word1, uint32_t word2) {
  if (!recorder_) return;
  const uint32_t ms = liveClock_.NowMs();
  switch (command) {
    case kCmdInit: recorder_->Start(ms); break;
    case kCmdEvent: recorder_->Event(framesDone_, word1, word2, ms); break;
    case kCmdFrameStep: recorder_->Step(framesDone_, ms); break;
    case kCmdShutdown: recorder_->End(framesDone_, ms); break;
    default: break;
  }
}

void DesktopApp::RunFrame() {
  // Only the module's quit cuts a frame short: a recording's frames are whole.
  for (int n = phase_.StepsToFrameEnd(); n > 0 && !quit_; --n) {
    Send(kCmdFrameStep);
    phase_.AfterFrameStep();
  }
  frameEntered_ = false;
  AfterFrame(framesDone_++);
  pacer_.FrameRan(NowUs());
}

void DesktopApp::AfterFrame(uint32_t frame) {
  ShowNow();
  if (options_.hashes.frames.count(frame) != 0) PrintHash(frame);
  if (titleResetUs_ != 0 && NowUs() >= titleResetUs_) {
    presenter_.SetTitle(title_);
    titleResetUs_ = 0;
  }
}

void DesktopApp::WaitForInput() {
  std::vector<LauncherInput> inputs;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, int(pacer_.MsUntilDue(NowUs()))) != 0) {
    Handle(e, &inputs);
    while (SDL_PollEvent(&e) != 0) Handle(e, &inputs);
  }
  for (const LauncherInput& input : inputs) {
    if (Stopped()) break;
    phase_.AfterEvent(Send(kCmdEvent, input.event, input.point));
  }
}

void DesktopApp::Handle(const SDL_Event& e, std::vector<LauncherInput>* inputs) {
  if (e.type == SDL_QUIT) {
    closeRequested_ = true;
    return;
  }
  if (e.type == SDL_WINDOWEVENT) return HandleWindowEvent(e.window, inputs);
  if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
    return rumble_.OnEvent(e);
  }
  if (HandleWindowKey(e) || inputs == nullptr) return;
  LauncherInput input;
  if (mapper_.Translate(e, presenter_.view(), &input)) QueueInput(inputs, input);
}

void DesktopApp::HandleWindowEvent(const SDL_WindowEvent& w, std::vector<LauncherInput>* inputs) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      presenter_.OnResized();
      presenter_.Redraw();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      presenter_.Redraw();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The key-ups will go to another window; let go of everything now.
      if (inputs == nullptr) break;
      for (const LauncherInput& release : mapper_.ReleaseAll()) QueueInput(inputs, release);
      break;
    default:
      break;
  }
}

bool DesktopApp::HandleWindowKey(const SDL_Event& e) {
  switch (WindowKeyFor(e)) {
    case WindowKey::kFullscreen: presenter_.ToggleFullscreen(); return true;
    case WindowKey::kBigger: presenter_.StepScale(+1); return true;
    case WindowKey::kSmaller: presenter_.StepScale(-1); return true;
    case WindowKey::kScreenshot: TakeScreenshot(); return true;
    case WindowKey::kNone: return false;
  }
  return false;
}

// Between the frames of a replay: the window's own keys and a close; the
// pen and the keys do not reach the module.
void DesktopApp::PumpReplayWindow() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) Handle(e, nullptr);
}

void DesktopApp::WhileReplayWaits() {
  if (inCommand_ && launcher_->LockDepth() > 0) return;
  if (inCommand_) PumpDuringCommand();
  else PumpReplayWindow();
  if (NowUs() - lastPresentUs_ >= refreshUs_) ShowNow();
}

void DesktopApp::TakeScreenshot() {
  const host::LauncherOptions& lo = options_.launcher.options;
  std::string error;
  const std::string path =
      SaveScreenshot(lo.saveDir, launcher_->FrameBuffer(),
                     size_t(lo.screenWidth) * lo.screenHeight, layout_, &error);
  if (path.empty()) {
    fprintf(stderr, "varnolt: screenshot failed: %s\n", error.c_str());
    return;
  }
  printf("varnolt: screenshot saved to %s\n", path.c_str());
  fflush(stdout);
  presenter_.SetTitle(title_ + " - screenshot saved to " + path);
  titleResetUs_ = NowUs() + kTitleNoticeUs;
}

void DesktopApp::Shutdown() {
  const uint32_t framesRun = framesDone_ + (frameEntered_ ? 1 : 0);
  if (options_.hashes.last && framesRun > 0) PrintHash(framesRun - 1);
  // Closing the window ends the game as the handheld does: command 4 saves
  // the game in progress and shows the exit picture before we go.
  if (player_) player_->BeforeShutdown();
  Send(kCmdShutdown);
  if (recorder_) recorder_->Flush();
  CloseAudio();
  printf("varnolt: game shut down\n");
  fflush(stdout);
}

void DesktopApp::PrintHash(uint32_t frame) {
  printf("%s\n", host::HashLine(frame, host::PictureCrc(host::LauncherPicture(*launcher_))).c_str());
  fflush(stdout);
}

// Every call the module makes to the launcher inside a command. On the
// handheld the frame buffer is the screen: what the module draws there is
// seen at once.
void DesktopApp::OnModuleCall(uint32_t selector) {
  // Inside the module's lock SDL's audio thread waits for us.
  if (launcher_->LockDepth() > 0) return;
  if (selector == kSelectorPictureShown) {
    WaitForRefresh();
    ShowNow();
    return;
  }
  const uint64_t now = NowUs();
  if (now - lastPumpUs_ < refreshUs_) return;
  lastPumpUs_ = now;
  PumpDuringCommand();
  if (now - lastPresentUs_ >= refreshUs_) ShowNow();
}

// The window stays responsive; the events wait in SDL's queue for the end of
// the command, but a close request is taken out and kept.
void DesktopApp::PumpDuringCommand() {
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) closeRequested_ = true;
}

void DesktopApp::ShowNow() {
  const uint64_t now = NowUs();
  if (!presenter_.Show(launcher_->FrameBuffer())) return;
  lastPresentUs_ = now;
  if (presented_) presented_(presenter_);
}

// Each picture the module presents stays up for at least one refresh, so a
// fade drawn inside one command is seen step by step.
void DesktopApp::WaitForRefresh() {
  if (!presenter_.Changed(launcher_->FrameBuffer())) return;
  const uint64_t due = lastPresentUs_ + refreshUs_;
  for (uint64_t now = NowUs(); now < due; now = NowUs()) {
    std::this_thread::sleep_for(std::chrono::microseconds(due - now));
  }
}

void DesktopApp::Halt(int code, const char* line1, const char* line2) {
  fprintf(stderr, "varnolt: critical error #%d\n  %s\n  %s\n", code, line1 ? line1 : "",
          line2 ? line2 : "");
  fflush(stderr);
  if (recorder_) recorder_->Flush();  // the replay stops at the same place
  std::string title = "Varnolt - critical error #" + std::to_string(code) + ": " + OneLine(line1);
  if (line2 != nullptr) title += " " + OneLine(line2);
  presenter_.SetTitle(title);
  presenter_.Show(launcher_->FrameBuffer());
  if (presented_) presented_(presenter_);
  SDL_Event e;
  while (SDL_WaitEvent(&e) != 0 && e.type != SDL_QUIT) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      presenter_.OnResized();
    }
    if (WindowKeyFor(e) == WindowKey::kFullscreen) presenter_.ToggleFullscreen();
    if (e.type == SDL_WINDOWEVENT) presenter_.Redraw();
  }
  // The module stopped inside a command; nothing of it may run again.
  if (recordFile_ != nullptr) fclose(recordFile_);
  SDL_Quit();
  _Exit(3);
}

}  // namespace desktop
