#include "host/desktop/desktop_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "host/desktop/screenshot.h"

namespace desktop {

namespace {

// The module's commands run on the launcher's stack, and so does whatever
// the launcher does inside a callback: here that includes drawing the window
// (during long commands and on a critical error), which wants more room than
// the module itself.
constexpr uint32_t kStackBytes = 1u << 20;
// Refresh the window during a long command (start-up fades, the exit
// picture) at most this often.
constexpr uint64_t kRefreshUs = 16000;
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

}  // namespace

DesktopApp::DesktopApp(const DesktopOptions& options)
    : options_(options),
      layout_(host::LayoutDisplay(options.launcher.options.displayMode,
                                  options.launcher.options.screenWidth,
                                  options.launcher.options.screenHeight,
                                  options.launcher.options.rotated)),
      clock_(ClockStartMs()),
      mapper_(options.launcher.options.displayMode, options.launcher.options.screenHeight,
              options.launcher.options.rotated),
      pacer_(options.framesPerSecond) {}

DesktopApp::~DesktopApp() { CloseAudio(); }

uint64_t DesktopApp::NowUs() const {
  const auto t = std::chrono::steady_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(t).count());
}

bool DesktopApp::Start() { return OpenWindow() && StartModule(); }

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
  return true;
}

bool DesktopApp::StartModule() {
  const host::LauncherOptions& lo = options_.launcher.options;
  launcher_ = std::make_unique<host::Launcher>(WithRoomyStack(lo), clock_);
  launcher_->SetHaltHandler(
      [this](int code, const char* l1, const char* l2) { Halt(code, l1, l2); });
  launcher_->SetCallObserver([this](uint32_t selector) { ShowDuringCommand(selector); });
  polled_ = lo.soundMode == kSoundModePolled;
  if (polled_ || lo.soundMode == kSoundModeStream) feed_ = std::make_unique<host::AudioFeed>(*launcher_);

  Send(kCmdQuery);
  if (lo.soundMode == kSoundModeStream) OpenAudioStream();
  Send(kCmdInit);
  if (afterInit_) afterInit_(*launcher_);
  presenter_.Show(launcher_->FrameBuffer());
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
  if (!Start()) return 1;
  while (!quit_) {
    WaitForInput();
    if (!quit_ && pacer_.Due(NowUs())) RunFrame();
  }
  Shutdown();
  return 0;
}

uint32_t DesktopApp::Send(uint32_t command, uint32_t word1, uint32_t word2) {
  if (polled_) feed_->BeforeCommand(audio_.WantsMore() ? host::AudioFeed::kBlockSamples : 0);
  const uint32_t word = launcher_->Send(command, word1, word2);
  if (polled_) {
    const int16_t* samples = nullptr;
    if (const uint32_t n = feed_->TakeSamples(&samples)) audio_.Play(samples, n);
  }
  if (word == kRequestQuit) quit_ = true;
  if (word == kRequestHeroHit) rumble_.Hit();
  return word;
}

void DesktopApp::RunFrame() {
  for (int n = phase_.StepsToFrameEnd(); n > 0 && !quit_; --n) {
    Send(kCmdFrameStep);
    phase_.AfterFrameStep();
  }
  const uint64_t now = NowUs();
  presenter_.Show(launcher_->FrameBuffer());
  lastShownUs_ = now;
  if (titleResetUs_ != 0 && now >= titleResetUs_) {
    presenter_.SetTitle("Varnolt");
    titleResetUs_ = 0;
  }
  pacer_.FrameRan(now);
}

void DesktopApp::WaitForInput() {
  std::vector<LauncherInput> inputs;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, int(pacer_.MsUntilDue(NowUs()))) != 0) {
    Handle(e, &inputs);
    while (SDL_PollEvent(&e) != 0) Handle(e, &inputs);
  }
  for (const LauncherInput& input : inputs) {
    if (quit_) break;
    phase_.AfterEvent(Send(kCmdEvent, input.event, input.point));
  }
}

void DesktopApp::Handle(const SDL_Event& e, std::vector<LauncherInput>* inputs) {
  if (e.type == SDL_QUIT) {
    quit_ = true;
    return;
  }
  if (e.type == SDL_WINDOWEVENT) return HandleWindowEvent(e.window, inputs);
  if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) {
    return rumble_.OnEvent(e);
  }
  if (HandleWindowKey(e)) return;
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
  presenter_.SetTitle("Varnolt - screenshot saved to " + path);
  titleResetUs_ = NowUs() + kTitleNoticeUs;
}

void DesktopApp::Shutdown() {
  // Closing the window ends the game as the handheld does: command 4 saves
  // the game in progress and shows the exit picture before we go.
  Send(kCmdShutdown);
  CloseAudio();
  printf("varnolt: game shut down\n");
  fflush(stdout);
}

void DesktopApp::ShowDuringCommand(uint32_t selector) {
  // A command that waits on the tick count (a fade, a pause) draws straight
  // into the frame buffer, which on the handheld is the screen.
  if (selector != kTrapTimGetTicks) return;
  const uint64_t now = NowUs();
  if (now - lastShownUs_ < kRefreshUs) return;
  lastShownUs_ = now;
  SDL_PumpEvents();  // stay responsive; the events wait in SDL's queue
  presenter_.Show(launcher_->FrameBuffer());
}

void DesktopApp::Halt(int code, const char* line1, const char* line2) {
  fprintf(stderr, "varnolt: critical error #%d\n  %s\n  %s\n", code, line1 ? line1 : "",
          line2 ? line2 : "");
  fflush(stderr);
  presenter_.SetTitle("Varnolt - critical error #" + std::to_string(code));
  presenter_.Show(launcher_->FrameBuffer());
  SDL_Event e;
  while (SDL_WaitEvent(&e) != 0 && e.type != SDL_QUIT) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      presenter_.OnResized();
    }
    if (WindowKeyFor(e) == WindowKey::kFullscreen) presenter_.ToggleFullscreen();
    if (e.type == SDL_WINDOWEVENT) presenter_.Redraw();
  }
  // The module stopped inside a command; nothing of it may run again.
  SDL_Quit();
  _Exit(3);
}

}  // namespace desktop
