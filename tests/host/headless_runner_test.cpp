/*
 * Checks the headless runner by playing runs of a few frames and looking at what they leave
 * behind: the call log, the run result, PNG files and printed lines. A run starts from small
 * options. An after-init hook then puts a recording application into the global gCurrentApp, and
 * Run drives it frame by frame while it writes to the fixture's log. The global must be cleared
 * after Run and before the runner is destroyed. The flag and file tests need no runner: they parse
 * argument lists and compare the error text, where an empty string means success.
 */
#include "host/headless_runner.h"

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/launcher.h"
#include "host/program_name.h"
#include "tests/support/png_reader.h"
#include "tests/support/recording_app.h"
#include "tests/support/temp_dir.h"

namespace {

// Frames count from 0, so SmallRun(4) runs frames 0 to 3. The arena is 16 << 20 = 16777216 bytes.
// Output is off by default; a test that reads the printed lines sets quiet back to false.
host::RunOptions SmallRun(uint32_t frames) {
  host::RunOptions o;
  o.launcher.arenaBytes = 16u << 20;
  o.launcher.heapRegions = {4u << 20};
  o.launcher.dataPath = VARNOLT_BINARY_DIR "/data.zip";  // start-up shows its pictures
  o.frames = frames;
  o.quiet = true;
  return o;
}

// Drives a recording application that the test installs after command 1.
class RunnerTest : public ::testing::Test {
 protected:
  // For tests that need nothing from the runner but its result. The runner is local and dies on
  // return, so the result is handed out by value and the command word is saved first. Tests that
  // set further hooks build their own runner and must clear gCurrentApp themselves.
  host::RunResult RunWith(host::RunOptions options) {
    host::HeadlessRunner runner(options);
    InstallApp(runner);
    host::RunResult result = runner.Run();
    // Read here because the launcher belongs to the runner and is out of reach once this method
    // returns.
    lastWord0_ = runner.launcher().Word(kHostWordCommand);
    gCurrentApp = nullptr;  // its heap goes with the runner's arena
    return result;
  }

  // The recording application, installed after command 1.
  void InstallApp(host::HeadlessRunner& runner) {
    // The hook runs inside Run, not here, so calling this only registers it. It captures the
    // fixture, whose log outlives the runner in every test.
    runner.SetAfterInit([this](host::Launcher&) {
      surface_ = new VTPALMSURFACE(1, 320, 320);
      gCurrentApp = new RecordingApp(surface_, "App", &log_);
    });
  }

  // Set by the after-init hook of each run and used only inside those hooks; what a test wants to
  // keep, it copies out there.
  VTPALMSURFACE* surface_ = nullptr;
  // GoogleTest builds a new fixture for each test, so the log starts empty. Within one test it
  // keeps growing, so a second run needs it emptied first.
  CallLog log_;
  // Filled by RunWith alone; a test that drives its own runner leaves it at 0.
  uint32_t lastWord0_ = 0;
};

TEST_F(RunnerTest, ScriptEventsReachTheApplicationBeforeTheirFrame) {
  host::RunOptions o = SmallRun(4);
  o.script = host::ParseInputScript("at 1 key down 2\nat 2 pen down 5,6\nat 2 pen up 5,6\n", "s");
  const host::RunResult r = RunWith(o);
  EXPECT_EQ(r.framesRun, 4u);
  std::vector<std::string> input;
  for (const std::string& call : log_) {
    // Keeps only the input callbacks, so the comparison does not depend on how often the
    // application is ticked or drawn.
    if (call.find(".On") != std::string::npos) input.push_back(call);
  }
  EXPECT_EQ(input, (std::vector<std::string>{"App.OnKey 1 3 2", "App.OnPen 4 5 6",
                                             "App.OnPen 5 5 6"}));
  // Command 4 unmounts the data archive, and every close reports itself.
  EXPECT_EQ(lastWord0_, uint32_t(kRequestFileClosed)) << "the run ends with command 4";
}

// The hook and the application write to one log, so the order of its entries is the order of the
// calls. In frame 1 the hook's "before 1" must stand ahead of the key from the script.
TEST_F(RunnerTest, TheBeforeFrameHookRunsBeforeEachFramesEvents) {
  host::RunOptions o = SmallRun(3);
  o.script = host::ParseInputScript("at 1 key down 2\n", "s");
  host::HeadlessRunner runner(o);
  InstallApp(runner);
  runner.SetBeforeFrame([this](host::Launcher&, uint32_t frame) { log_.push_back("before " + std::to_string(frame)); });
  runner.Run();
  gCurrentApp = nullptr;
  std::vector<std::string> seen;
  for (const std::string& call : log_) {
    if (call.rfind("before", 0) == 0 || call.find(".OnKey") != std::string::npos) seen.push_back(call);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"before 0", "before 1", "App.OnKey 1 3 2", "before 2"}));
}

// Events the hook posts take their place among the script's, and an end it
// sets stops the run in that frame, as the same lines in a script would.
TEST_F(RunnerTest, TheHookPostsEventsAndTheEndLikeScriptLines) {
  host::RunOptions o = SmallRun(20);
  o.script = host::ParseInputScript("at 1 key down 2\nat 3 key down 4\n", "s");
  host::HeadlessRunner runner(o);
  InstallApp(runner);
  // The hook is handed the launcher, not the runner, so the runner is captured by reference; it is
  // alive for as long as its own hook can run.
  runner.SetBeforeFrame([&runner](host::Launcher&, uint32_t frame) {
    const std::string line = "at " + std::to_string(frame) + " key down 3\n";
    // Builds the event with the script parser, so it has the same form as a scripted one. In frame
    // 1 the line is "at 1 key down 3", giving exactly one event for the current frame.
    if (frame == 1 || frame == 2) runner.Post(host::ParseInputScript(line, "p").events[0]);
    // Set in frame 3 for frame 5: frames 0 to 4 run, hence 5 frames out of the 20 allowed.
    if (frame == 3) runner.EndAt(5);
  });
  const host::RunResult posted = runner.Run();
  gCurrentApp = nullptr;
  CallLog byHook;
  // Takes the first run's log away and leaves log_ empty for the scripted run, which would
  // otherwise append to it and spoil the comparison.
  byHook.swap(log_);
  host::RunOptions same = SmallRun(20);
  same.script =
      host::ParseInputScript("at 1 key down 2\nat 1 key down 3\nat 2 key down 3\nat 3 key down 4\nat 5 end\n", "s");
  const host::RunResult scripted = RunWith(same);
  EXPECT_EQ(posted.framesRun, 5u);
  EXPECT_EQ(posted.framesRun, scripted.framesRun);
  // Compares the complete logs, ticks and drawing included, not only the keys picked out below.
  EXPECT_EQ(byHook, log_);
  std::vector<std::string> keys;
  for (const std::string& call : byHook) {
    if (call.find(".OnKey") != std::string::npos) keys.push_back(call);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"App.OnKey 1 3 2", "App.OnKey 1 0 3", "App.OnKey 1 0 3",
                                             "App.OnKey 1 1 4"}))
      << "the script's key 2, then key 3 in frames 1 and 2, then the script's key 4";
}

// The pen press in frame 3 reaches onPen, which asks to quit. That frame still counts, so the
// result is 4 frames although 50 were allowed.
TEST_F(RunnerTest, QuitRequestEndsTheRunEarly) {
  host::RunOptions o = SmallRun(50);
  o.script = host::ParseInputScript("at 3 pen down 1,1\n", "s");
  host::HeadlessRunner runner(o);
  RecordingApp* app = nullptr;
  runner.SetAfterInit([&](host::Launcher&) {
    surface_ = new VTPALMSURFACE(1, 320, 320);
    app = new RecordingApp(surface_, "App", &log_);
    app->onPen = [] { RequestQuit(); };
    gCurrentApp = app;
  });
  const host::RunResult r = runner.Run();
  gCurrentApp = nullptr;
  EXPECT_TRUE(r.quitRequested);
  EXPECT_EQ(r.framesRun, 4u) << "frames 0-3; frame 3 ends at the request";
  EXPECT_EQ(r.requests.at(kRequestQuit), 1u);
}

TEST_F(RunnerTest, ScreenshotIsAPngOfTheFrameBuffer) {
  const std::string path = testing::TempDir() + "/varnolt_shot.png";
  // The path is the same on every run of the test, so a picture left by an earlier one could hide
  // that nothing was written this time.
  std::remove(path.c_str());
  host::RunOptions o = SmallRun(2);
  o.screenshots.emplace(1, path);
  RunWith(o);
  png_image image{};
  // libpng's simplified API wants the structure zeroed and the version set before the first call,
  // and refuses it otherwise.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 320u);
  // Only the header was read. Without a finishing read, the memory held by the started one has to
  // be released by hand.
  png_image_free(&image);
}

// Both pictures are filed under the key 1, so the container must keep duplicates. In a plain map
// the second emplace would do nothing and b.png would be missing.
TEST_F(RunnerTest, TwoScreenshotsOfOneFrameAreBothWritten) {
  TempDir shots;
  host::RunOptions o = SmallRun(2);
  o.screenshots.emplace(1, shots.File("a.png"));
  o.screenshots.emplace(1, shots.File("b.png"));
  EXPECT_EQ(RunWith(o).exitCode, 0);
  EXPECT_TRUE(shots.Exists("a.png"));
  EXPECT_TRUE(shots.Exists("b.png"));
}

TEST_F(RunnerTest, ChangePicturesThatCannotBeWrittenAreNotCounted) {
  TempDir shots;
  // A regular file stands where a parent directory is needed, so creating the directory fails
  // whatever the user's permissions are.
  shots.Write("file", {'x'});
  host::RunOptions o = SmallRun(1);
  o.changesDir = shots.File("file/changes");  // under a file: nothing can be written
  const host::RunResult r = RunWith(o);
  EXPECT_EQ(r.changesWritten, 0u);
  EXPECT_EQ(r.exitCode, 1);
}

// Screens held sideways: the dump is the module's picture upright, not the
// frame buffer as it lies in memory.
TEST_F(RunnerTest, ScreenshotShowsThePictureUprightInEveryTurnedMode) {
  struct Case {
    char mode;
    bool rotated;
    uint32_t w, h;
  };
  // The screen is 320 wide and 480 high throughout. Mode L must give a 480 x 320 picture and mode
  // H a 320 x 320 one, and turning the other way must change neither size nor content.
  for (const Case& c : {Case{'L', false, 480, 320}, Case{'L', true, 480, 320},
                        Case{'H', false, 320, 320}, Case{'H', true, 320, 320}}) {
    SCOPED_TRACE(testing::Message() << c.mode << " rot " << c.rotated);
    const std::string path = testing::TempDir() + "/varnolt_turned.png";
    std::remove(path.c_str());
    host::RunOptions o = SmallRun(2);
    o.launcher.displayMode = c.mode;
    o.launcher.rotated = c.rotated;
    o.launcher.screenWidth = 320;
    o.launcher.screenHeight = 480;
    o.screenshots.emplace(1, path);
    std::vector<uint16_t> drawn;
    host::HeadlessRunner runner(o);
    runner.SetAfterInit([&](host::Launcher&) {
      surface_ = new VTPALMSURFACE(1, 320, 320);
      uint16_t* back = surface_->GetBackBuffer();
      // The size is asked of the surface, not taken from the 320 x 320 passed to its constructor:
      // in mode L the picture has 480 x 320 = 153600 pixels.
      const int32_t n = surface_->Width() * surface_->Height();
      // Gives neighbours different values, so a turned or mirrored picture cannot match: pixel 0
      // is 5, pixel 1 is 18. The values wrap at 16 bits and repeat only after 65536 pixels.
      for (int32_t i = 0; i < n; ++i) back[i] = uint16_t(i * 13 + 5);
      // Kept in the test's own vector, for the comparison after the run.
      drawn.assign(back, back + n);
      gCurrentApp = new RecordingApp(surface_, "App", &log_);  // all dirty at first
    });
    runner.Run();
    gCurrentApp = nullptr;
    uint32_t w = 0, h = 0;
    const std::vector<uint16_t> shown = ReadPng565(path, &w, &h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    // Compares size and every pixel. Being a plain bool, a failure prints no pixel values.
    EXPECT_TRUE(shown == drawn);
  }
}

TEST_F(RunnerTest, ChangedScreensAreWrittenInsideAndAfterCommands) {
  TempDir shots;
  host::RunOptions o = SmallRun(3);
  o.changesDir = shots.File("changes");
  host::HeadlessRunner runner(o);
  RecordingApp* app = nullptr;
  runner.SetAfterInit([&](host::Launcher& launcher) {
    surface_ = new VTPALMSURFACE(1, 320, 320);
    app = new RecordingApp(surface_, "App", &log_);
    // Once: a pixel, a call to the launcher mid-command, a second pixel.
    app->onTick = [&launcher, app] {
      launcher.FrameBuffer()[0] = 0xFFFF;
      TickCount();
      launcher.FrameBuffer()[1] = 0xFFFF;
      // Stays the last statement, since it lets go of the lambda being run and of the captures a
      // later line would need. From the next tick on nothing more is painted.
      app->onTick = nullptr;
    };
    gCurrentApp = app;
  });
  const host::RunResult r = runner.Run();
  gCurrentApp = nullptr;
  std::vector<std::string> frameShots;
  for (const auto& entry : std::filesystem::directory_iterator(o.changesDir)) {
    const std::string name = entry.path().filename().string();
    // The directory may hold other change pictures too, which is why the written count below is
    // only a lower bound.
    if (name.find("-frame.png") != std::string::npos) frameShots.push_back(entry.path().string());
  }
  // A directory is listed in no fixed order. The checks index the pictures by time, so they rely
  // on the file names sorting in the order of writing.
  std::sort(frameShots.begin(), frameShots.end());
  // One at the tick read, one after that logic step, one after the present
  // that copies the (black) picture of the new application's whole grid.
  ASSERT_EQ(frameShots.size(), 3u);
  EXPECT_GE(r.changesWritten, 3u);
  uint32_t w = 0, h = 0;
  const std::vector<uint16_t> inside = ReadPng565(frameShots[0], &w, &h);
  const std::vector<uint16_t> after = ReadPng565(frameShots[1], &w, &h);
  ASSERT_EQ(inside.size(), 320u * 320u);
  ASSERT_EQ(after.size(), inside.size());
  EXPECT_EQ(inside[0], 0xFFFF);
  EXPECT_NE(inside[1], 0xFFFF) << "the second pixel came after the call";
  EXPECT_EQ(after[1], 0xFFFF);
  EXPECT_EQ(ReadPng565(frameShots[2], &w, &h)[0], 0);
}

// Each case is one argument list, with "x" in the place of the program name, and the exact message
// it must give. Frame numbers are checked against the final frame count, so --frames may stand
// before or after the flag that names a frame.
TEST(RunFlags, ParseOwnAndSharedFlagsAndReportBadValues) {
  struct Case { std::vector<const char*> args; std::string error; };
  const Case cases[] = {
      {{"x", "--frames", "12", "--display", "L", "--screen", "320x480", "--save-dir", "/tmp/v"}, ""},
      {{"x", "--frames"}, "--frames needs a value"},
      {{"x", "--frames", "ten"}, "--frames needs a number"},
      {{"x", "--frame-ms=oops"}, "--frame-ms needs a number"},
      {{"x", "--screenshot", "5"}, "--screenshot needs FRAME:PATH"},
      {{"x", "--screenshot-every", "0", "d"}, "--screenshot-every needs N DIR"},
      {{"x", "--screenshot-changes="}, "--screenshot-changes needs a directory"},
      {{"x", "--heap", "0"}, "--heap takes megabytes, 1 to 1024"},
      {{"x", "--whatever", "1"}, "unknown option --whatever"},
      {{"x", "--data", ""}, "--data needs an archive file"},
      {{"x", "--script="}, "--script needs a file"},
      // A picture of a frame the run never reaches, wherever --frames stands.
      {{"x", "--screenshot", "9:a.png", "--frames", "10"}, ""},
      {{"x", "--screenshot", "10:a.png", "--frames", "10"},
       "--screenshot 10:a.png: frame 10 is never reached (the run has frames 0 to 9)"},
      {{"x", "--frames", "0", "--screenshot", "0:a.png"},
       "--screenshot 0:a.png: frame 0 is never reached (the run has no frames)"},
      {{"x", "--screenshot", "150:a.png"},  // the default run has 100 frames
       "--screenshot 150:a.png: frame 150 is never reached (the run has frames 0 to 99)"},
      {{"x", "--hash", "3,last", "--frames", "4"}, ""},
      {{"x", "--hash", "x"}, "--hash takes frames F[,F...] or last"},
      {{"x", "--hash", "3,"}, "--hash takes frames F[,F...] or last"},
      {{"x", "--hash", "4", "--frames", "4"},
       "--hash 4: frame 4 is never reached (the run has frames 0 to 3)"},
      {{"x", "--frames", "0", "--hash", "last"}, "--hash last: the run has no frames"},
      // A recording sets its own frames: checked once it is read.
      {{"x", "--script", "r.txt", "--screenshot", "500:a.png"}, ""},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so a frame count or picture from one cannot decide the next.
    host::RunOptions o;
    bool help = false;
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(host::ParseRunFlags(int(argv.size()), argv.data(), &o, &help), c.error)
        << c.args[1] << " " << (c.args.size() > 2 ? c.args[2] : "");
  }
  host::RunOptions o;
  bool help = false;
  // The count 11 passed below must match this list. It mixes the "--frames=12" and "--display L"
  // forms, and --help at the end must not undo the values before it.
  const char* argv[] = {"x", "--frames=12", "--display", "L", "--screen", "320x480",
                        "--save-dir", "/tmp/v", "--data", "d.zip", "--help"};
  EXPECT_EQ(host::ParseRunFlags(11, const_cast<char**>(argv), &o, &help), "");
  EXPECT_EQ(o.launcher.dataPath, "d.zip");
  EXPECT_TRUE(help);
  EXPECT_EQ(o.frames, 12u);
  EXPECT_EQ(o.launcher.displayMode, 'L');
  EXPECT_EQ(o.launcher.screenHeight, 480u);
  EXPECT_EQ(o.launcher.saveDir, "/tmp/v");
}

TEST_F(RunnerTest, HashesAreThePicturesCrcAtTheFramesAskedFor) {
  host::RunOptions o = SmallRun(4);
  o.quiet = false;
  // With 4 frames, "last" turns into frame 3, so the results are filed under 1 and 3.
  ASSERT_TRUE(host::ParseHashFrames("1,last", &o.hashes));
  // Capturing has to start before the run, and quiet must be off, or there is no hash line to
  // find.
  testing::internal::CaptureStdout();
  const host::RunResult r = RunWith(o);
  const std::string out = testing::internal::GetCapturedStdout();
  // Fatal checks, because at(3) below would throw if the entry were missing.
  ASSERT_EQ(r.hashes.size(), 2u);
  ASSERT_EQ(r.hashes.count(1), 1u);
  ASSERT_EQ(r.hashes.count(3), 1u) << "last: the last frame run";
  char line[64];
  snprintf(line, sizeof line, "frame 3 crc32 %08X\n", r.hashes.at(3));
  EXPECT_NE(out.find(line), std::string::npos) << out;
  // The recording application's black picture, 320 x 320.
  host::Picture black{std::vector<uint16_t>(320 * 320, 0), 320, 320};
  EXPECT_EQ(r.hashes.at(3), host::PictureCrc(black));
}

TEST_F(RunnerTest, RequestsArePrintedByName) {
  host::RunOptions o = SmallRun(5);
  o.quiet = false;
  host::HeadlessRunner runner(o);
  RecordingApp* app = nullptr;
  // Counts the calls of onPreDraw, one a frame: count 2 falls in frame 1 and count 4 in frame 3,
  // the frames named in the expected lines.
  int ticks = 0;
  runner.SetAfterInit([&](host::Launcher&) {
    surface_ = new VTPALMSURFACE(1, 320, 320);
    app = new RecordingApp(surface_, "App", &log_);
    app->onPreDraw = [&ticks] {
      // The increment sits in the first condition, so the second one must come after it to see the
      // new count.
      if (++ticks == 2) LeaveRequest(kRequestHeroHit);
      if (ticks == 4) RequestQuit();
    };
    gCurrentApp = app;
  });
  testing::internal::CaptureStdout();
  runner.Run();
  const std::string out = testing::internal::GetCapturedStdout();
  gCurrentApp = nullptr;
  // The printed lines begin with the program's name, which here is the test binary's, so it is
  // asked for and not written out.
  const std::string program = host::ProgramName();
  EXPECT_NE(out.find(program + ": frame 1: request 0x10003 (vibrate)\n"), std::string::npos) << out;
  EXPECT_NE(out.find(program + ": frame 3: request 0x10001 (quit)\n"), std::string::npos) << out;
  // Commands 1 (the game's start reads its files last) and 4 (the farewell).
  EXPECT_NE(out.find(", request 0x10002 (file closed) x2"), std::string::npos) << out;
}

TEST(RunFiles, ARecordingsEndSetsTheFramesUnlessTheyWereGiven) {
  TempDir dir;
  const std::string script = dir.Write("r.txt", {});
  // The unnamed stream closes at the end of this statement, so the text is on disk before a case
  // reads it. The end at frame 7 makes 8 frames, 0 to 7, unless --frames says otherwise.
  std::ofstream(script) << "start 100\nat 2 key down up clock 150\nat 7 end clock 300\n";
  struct Case {
    std::vector<const char*> args;
    uint32_t frames;
    std::string error;
  };
  const Case cases[] = {
      {{"--script", script.c_str()}, 8, ""},
      {{"--script", script.c_str(), "--frames", "3"}, 3, ""},
      {{"--script", script.c_str(), "--screenshot", "8:a.png"}, 8,
       "--screenshot 8:a.png: frame 8 is never reached (the run has frames 0 to 7)"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("x"), const_cast<char*>("--data"),
                               const_cast<char*>(VARNOLT_BINARY_DIR "/data.zip")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    host::RunOptions o;
    bool help = false;
    // Parsing must accept even the picture of frame 8, as the frame count is still open. The
    // complaint comes from LoadRunFiles, once the recording is read.
    ASSERT_EQ(host::ParseRunFlags(int(argv.size()), argv.data(), &o, &help), "");
    EXPECT_EQ(host::LoadRunFiles(&o), c.error);
    EXPECT_EQ(o.frames, c.frames) << c.args.size();
  }
}

}  // namespace
