// A session recorded in the window replays exactly: headless with
// varnolt-run's runner (twice, the same each time) and in the window again
// (where the player's keys and pen are ignored and a close ends it), to the
// same calls at the same clock, the same last picture and the same saved
// pool files; a recording holds events and the clock only. In process, a
// test application that paints what it is given (events and clock) makes
// every difference show; out of process, the real programs are driven by
// xdotool through the session files of tests/desktop/sessions/ (one xdotool
// command a line; kSessionSaves says what each saves). Needs a display
// (CTest runs these under Xvfb); without one they are skipped.
#include "host/desktop/desktop_app.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/application.h"
#include "engine/frame_step.h"
#include "engine/launcher.h"
#include "gfx/dirty_grid.h"
#include "gfx/vt_palm_surface.h"
#include "host/headless_runner.h"
#include "tests/support/demo_module.h"
#include "tests/support/recording_lines.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

using datatest::FirstStrangeLine;
using datatest::RunCommand;
using datatest::ShellQuoted;
using Log = std::vector<std::string>;

#define NEEDS_A_DISPLAY() \
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (CTest runs this under Xvfb)"

// Paints what it is given: each key and pen event a cell placed and coloured
// by the event and the clock, each frame a cell by its clock; a key pressed
// pauses 25 ms, so its command reads the ticks. Notes every call with the
// clock it saw.
class SessionApp : public Application {
 public:
  SessionApp(VTPALMSURFACE* surface, Log* log)
      : Application(surface, "Session"), surface_(surface), log_(log) {}

  void PreDraw() override {
    if (RenderBand != 1) return;
    Note("draw");
    Paint(ClockMs() % 32, 0, ClockMs());
    if (onFrame) onFrame(frames_);
    ++frames_;
  }
  int32_t OnKey(int32_t pressed, int32_t key, int32_t code) override {
    Note("key " + std::to_string(pressed) + " " + std::to_string(key) + " " + std::to_string(code));
    if (pressed == 1) DelayMs(25);
    Paint(uint32_t(key) % 32, 10 + uint32_t(pressed), ClockMs() * 31 + uint32_t(code));
    return 0;
  }
  int32_t OnPen(int32_t kind, int32_t x, int32_t y) override {
    Note("pen " + std::to_string(kind) + " " + std::to_string(x) + "," + std::to_string(y));
    Paint(uint32_t(x) / 10 % 32, uint32_t(y) / 10 % 32, ClockMs() + uint32_t(kind));
    return 0;
  }

  std::function<void(int frame)> onFrame;

 private:
  void Note(const std::string& what) { log_->push_back(what + " @" + std::to_string(ClockMs())); }
  void Paint(uint32_t cx, uint32_t cy, uint32_t seed) {
    uint16_t* back = surface_->GetBackBuffer();
    const uint16_t colour = uint16_t((seed * 2654435761u) >> 16);
    for (uint32_t y = cy * 10; y < cy * 10 + 10; ++y) {
      for (uint32_t x = cx * 10; x < cx * 10 + 10; ++x) back[y * 320 + x] = colour;
    }
    Grid().Mark(Rect{int32_t(cx * 10), int32_t(cy * 10), int32_t(cx * 10 + 9), int32_t(cy * 10 + 9)});
  }

  VTPALMSURFACE* surface_;
  Log* log_;
  int frames_ = 0;
};

SessionApp* InstallSessionApp(Log* log) {
  SessionApp* app = new SessionApp(new VTPALMSURFACE(1, 320, 320), log);
  gCurrentApp = app;
  return app;
}

void Push(Uint32 type, std::function<void(SDL_Event&)> fill) {
  SDL_Event e{};
  e.type = type;
  fill(e);
  SDL_PushEvent(&e);
}

// What a player does in the window, frame by frame: arrows, the action key,
// a drag of the pen, then closing the window.
void PlayInWindow(int frame) {
  auto key = [](SDL_Keycode sym, Uint8 state) {
    return [=](SDL_Event& e) {
      e.key.keysym.sym = sym;
      e.key.state = state;
    };
  };
  auto button = [](int x, int y) {
    return [=](SDL_Event& e) {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    };
  };
  switch (frame) {
    case 2: Push(SDL_KEYDOWN, key(SDLK_UP, SDL_PRESSED)); break;
    case 4: Push(SDL_KEYUP, key(SDLK_UP, SDL_RELEASED)); break;
    case 5: Push(SDL_KEYDOWN, key(SDLK_SPACE, SDL_PRESSED)); break;
    case 6: Push(SDL_KEYUP, key(SDLK_SPACE, SDL_RELEASED)); break;
    case 7: Push(SDL_MOUSEBUTTONDOWN, button(100, 120)); break;
    case 8: Push(SDL_MOUSEMOTION, [](SDL_Event& e) { e.motion.x = 130, e.motion.y = 150; }); break;
    case 9: Push(SDL_MOUSEBUTTONUP, button(130, 150)); break;
    case 12: Push(SDL_QUIT, [](SDL_Event&) {}); break;
    default: break;
  }
}

// The "frame N crc32 X" line a launcher printed.
std::string HashLine(const std::string& output) {
  const size_t at = output.find("frame ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

struct Session {
  Log log;
  std::string hash;
  std::vector<int16_t> sound;  // a headless replay's, in sound mode 1
};

// The test machine's X server now and then refuses a connection; a window
// that could not open (nothing of the game ran) is opened again.
constexpr int kDisplayTries = 3;

Session RunWindow(desktop::DesktopOptions o, std::function<void(int frame)> onFrame = nullptr) {
  Session s;
  o.hashes.last = true;
  int code = 1;
  for (int attempt = 0; attempt < kDisplayTries && code == 1 && s.log.empty(); ++attempt) {
    testing::internal::CaptureStdout();
    {
      desktop::DesktopApp app(o);
      app.SetAfterInit([&](host::Launcher&) { InstallSessionApp(&s.log)->onFrame = onFrame; });
      code = app.Run();
      gCurrentApp = nullptr;  // its heap goes with the launcher's arena
    }
    s.hash = HashLine(testing::internal::GetCapturedStdout());
  }
  EXPECT_EQ(code, 0);
  return s;
}

Session ReplayHeadless(const host::InputScript& script) {
  Session s;
  host::RunOptions o;
  o.launcher = DemoOptions();
  o.script = script;
  o.frames = script.end.frame + 1;
  o.hashes.last = true;
  o.quiet = true;
  o.launcher.soundMode = kSoundModePolled;
  host::HeadlessRunner runner(o);
  runner.SetAfterInit([&](host::Launcher&) { InstallSessionApp(&s.log); });
  testing::internal::CaptureStdout();
  runner.Run();
  s.hash = HashLine(testing::internal::GetCapturedStdout());
  s.sound = runner.audio()->Samples();
  gCurrentApp = nullptr;
  return s;
}

TEST(DesktopSession, ARecordingReplaysToTheSameCallsClockAndPicture) {
  NEEDS_A_DISPLAY();
  TempDir dir;
  desktop::DesktopOptions o;
  o.launcher.options = DemoOptions();
  o.launcher.options.saveDir = dir.path();
  o.sound = false;
  o.scale = 1;
  o.recordPath = dir.File("session.txt");
  const Session window = RunWindow(o, PlayInWindow);
  const host::ScriptResult script = host::LoadInputScript(o.recordPath);
  ASSERT_EQ(script.error, "");
  ASSERT_TRUE(script.ends);
  ASSERT_GE(script.events.size(), 7u) << "two keys down and up, the pen down, moved, up";
  ASSERT_FALSE(window.hash.empty());
  const std::string text = dir.Read("session.txt");
  EXPECT_EQ(text.find(dir.path()), std::string::npos) << "no path of the machine";
  EXPECT_NE(text.find("key down up clock"), std::string::npos) << "keys by name";
  EXPECT_NE(text.find("\nticks "), std::string::npos) << "the pause's tick reads";

  // The replay's sound spans the session as the window's clock ran it.
  const uint32_t lastMs = script.end.reads.empty() ? script.end.clockMs : script.end.reads.back();
  const size_t samples = size_t(uint64_t(lastMs - script.startMs) * 22050 / 1000);
  std::vector<int16_t> firstSound;
  for (int replay = 0; replay < 2; ++replay) {
    SCOPED_TRACE(testing::Message() << "headless replay " << replay + 1);
    const Session headless = ReplayHeadless(script);
    EXPECT_EQ(headless.log, window.log);
    EXPECT_EQ(headless.hash, window.hash);
    EXPECT_EQ(headless.sound.size(), samples);
    if (replay == 0) firstSound = headless.sound;
    EXPECT_TRUE(headless.sound == firstSound) << "the same sound every time";
  }

  desktop::DesktopOptions again = o;
  again.recordPath.clear();
  again.replayPath = o.recordPath;
  again.replay = script;
  const Session shown = RunWindow(again);
  EXPECT_EQ(shown.log, window.log) << "the window's replay";
  EXPECT_EQ(shown.hash, window.hash);

  // While it replays, the player's keys and pen do not reach the game, but
  // closing the window ends the replay after that frame.
  const Session played = RunWindow(again, PlayInWindow);
  EXPECT_EQ(played.log, window.log) << "the keys and the pen were ignored";
  const Session closed = RunWindow(again, [](int frame) {
    if (frame == 4) Push(SDL_QUIT, [](SDL_Event&) {});
  });
  const auto draws = [](const Log& log) {
    return std::count_if(log.begin(), log.end(), [](const std::string& call) { return call.rfind("draw", 0) == 0; });
  };
  EXPECT_EQ(draws(closed.log), 5) << "frames 0 to 4";
  ASSERT_LT(closed.log.size(), window.log.size());
  EXPECT_TRUE(std::equal(closed.log.begin(), closed.log.end(), window.log.begin())) << "the replay up to the close";
}

// --- The real programs, driven by xdotool. ---

// Runs a program in the background with its output into a file.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pool files of a save folder: name -> bytes.
std::map<std::string, std::string> PoolFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = Slurp(entry.path().string());
  }
  return files;
}

// One xdotool command a line, WINDOW standing for the game's window.
std::vector<std::string> SessionLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(Slurp(path));
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

bool MissedTheDisplay(const std::string& output) { return output.find("Can't open display") != std::string::npos; }

// A sleep is the test's own (it needs no display); an xdotool command that
// could not reach the display is sent again.
std::string Xdotool(const std::string& args, const std::string& window) {
  if (args.rfind("sleep ", 0) == 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(std::stod(args.substr(6))));
    return "";
  }
  std::string line = args;
  for (size_t at; (at = line.find("WINDOW")) != std::string::npos;) line.replace(at, 6, window);
  std::string output;
  for (int attempt = 0; attempt < kDisplayTries; ++attempt) {
    if (RunCommand("xdotool " + line, &output) == 0 || !MissedTheDisplay(output)) break;
  }
  return output;
}

bool HasExited(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// The game's window, once it is there; empty when it never came.
std::string FindWindow(pid_t pid) {
  std::string found;
  for (int attempt = 0; attempt < kDisplayTries && !HasExited(pid); ++attempt) {
    RunCommand("timeout 10 xdotool search --sync --name '^Varnolt'", &found);
    if (!found.empty() && !MissedTheDisplay(found)) return found.substr(0, found.find('\n'));
  }
  return "";
}

struct Recorded {
  std::string hash, output;
  int exitCode = -1;
};

Recorded RecordInWindow(const std::string& session, const TempDir& dir) {
  Recorded r;
  pid_t pid = -1;
  std::string window;
  for (int attempt = 0; attempt < kDisplayTries && window.empty(); ++attempt) {
    if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);  // it could not open its window
    pid = Spawn({VARNOLT_DESKTOP_BINARY, "--record", dir.File("session.txt"), "--save-dir", dir.File("window"),
                 "--hash", "last", "--mute", "--scale", "1"},
                dir.File("window.out"));
    if (pid < 0) return r;
    window = FindWindow(pid);
  }
  // Without a window manager the keyboard goes where the pointer is.
  Xdotool("mousemove --window WINDOW 160 160", window);
  for (const std::string& line : SessionLines(session)) Xdotool(line, window);
  kill(pid, SIGTERM);  // closing the window
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.output = Slurp(dir.File("window.out"));
  r.hash = HashLine(r.output);
  return r;
}

// What each session leaves in the save folder: the pool files, and a text
// one of them holds that shows the session got where it meant to.
struct SessionSaves {
  const char* session;
  std::vector<std::string> files;
  const char* file;
  const char* holds;
};

const std::vector<std::string> kGameInProgress = {"savegame~autoio.ini", "savegame~autosave.gam", "savegame~io.ini",
                                                  "savegame~newgame.gam", "savegame~save3.dat"};
const SessionSaves kSessionSaves[] = {
    {"startup_keys_and_pen.xdo", kGameInProgress, "savegame~autoio.ini", "\"Greenvale\", \"Autosave!\""},
    {"walk_into_the_cave.xdo", kGameInProgress, "savegame~autoio.ini", "\"Deepcave\", \"Autosave!\""},
};

const SessionSaves* SavesOf(const std::string& session) {
  for (const SessionSaves& s : kSessionSaves) {
    if (session == s.session) return &s;
  }
  return nullptr;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& files) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

TEST(DesktopSession, TheWindowsRecordingsReplayHeadlessToTheSameFramesAndSaves) {
  NEEDS_A_DISPLAY();
  std::string output;
  if (RunCommand("command -v xdotool", &output) != 0) GTEST_SKIP() << "no xdotool";
  size_t sessions = 0;
  for (const auto& file : std::filesystem::directory_iterator(VARNOLT_SOURCE_DIR "/tests/desktop/sessions")) {
    if (file.path().extension() != ".xdo") continue;
    ++sessions;
    const std::string name = file.path().filename().string();
    SCOPED_TRACE(name);
    const SessionSaves* expected = SavesOf(name);
    ASSERT_NE(expected, nullptr) << "each session names what it saves in kSessionSaves";
    TempDir dir;
    for (const char* saves : {"window", "replay1", "replay2"}) std::filesystem::create_directories(dir.File(saves));
    const Recorded window = RecordInWindow(file.path().string(), dir);
    ASSERT_EQ(window.exitCode, 0) << window.output;
    ASSERT_FALSE(window.hash.empty()) << window.output;
    const std::map<std::string, std::string> saved = PoolFiles(dir.File("window"));
    EXPECT_EQ(Names(saved), expected->files);
    EXPECT_NE(saved.count(expected->file) != 0 ? saved.at(expected->file).find(expected->holds) : std::string::npos,
              std::string::npos)
        << expected->file << " holds " << expected->holds;
    const std::string recording = Slurp(dir.File("session.txt"));
    EXPECT_EQ(FirstStrangeLine(recording), "") << "events and the clock only";
    EXPECT_EQ(recording.find(dir.path()), std::string::npos) << "no path of the machine";
    for (const char* saves : {"replay1", "replay2"}) {
      const int code = RunCommand(ShellQuoted(VARNOLT_RUN_BINARY) + " --quiet --hash last --script " +
                                      ShellQuoted(dir.File("session.txt")) + " --save-dir " +
                                      ShellQuoted(dir.File(saves)),
                                  &output);
      EXPECT_EQ(code, 0) << output;
      EXPECT_EQ(HashLine(output), window.hash) << saves;
      EXPECT_EQ(PoolFiles(dir.File(saves)), PoolFiles(dir.File("window"))) << saves;
    }
  }
  EXPECT_GE(sessions, 1u);
}

}  // namespace
