// The module's sound as varnolt-run captures it over the demo archive: an
// application installed after command 1 plays the button click in frame 3,
// and the WAV holds silence up to the first block mixed after that, then the
// click exactly as the plain reference mixer renders it; both sound modes
// give the same bytes, every run the same, as long as the run's virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/launcher.h"
#include "host/headless_runner.h"
#include "sound/vt_sound.h"
#include "tests/sound/demo_click.h"
#include "tests/support/recording_app.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint32_t kStartMs = 1000;
constexpr uint32_t kPlayFrame = 3;

struct Capture {
  std::vector<uint8_t> file;
  std::vector<int16_t> samples;
  uint32_t playClock = 0;
  uint32_t endClock = 0;
  int exitCode = -1;
};

Capture RunAndCapture(uint32_t soundMode, const std::string& path) {
  host::RunOptions o;
  o.launcher = DemoOptions();
  o.frames = 12;
  o.frameMs = 40;
  o.startMs = kStartMs;
  o.quiet = true;
  o.audioOut = path;
  o.launcher.soundMode = soundMode;
  Capture capture;
  VTPALMSURFACE* surface = nullptr;
  CallLog log;
  host::HeadlessRunner runner(o);
  runner.SetAfterInit([&](host::Launcher&) {
    gVtSound->StopMusic();  // the game's title music: only the click is heard
    surface = new VTPALMSURFACE(1, 320, 320);
    RecordingApp* app = new RecordingApp(surface, "App", &log);
    app->onPreDraw = [&capture, frame = 0u]() mutable {
      if (frame++ != kPlayFrame) return;
      capture.playClock = ClockMs();
      gVtSound->PlaySample("sfx\\switchon.wav", 190, -1, 0);
    };
    gCurrentApp = app;
  });
  capture.exitCode = runner.Run().exitCode;
  gCurrentApp = nullptr;  // its heap goes with the runner's arena
  capture.endClock = runner.clock().NowMs();
  capture.file = datatest::ReadFileBytes(path);
  capture.samples = CapturedSamples(capture.file);
  return capture;
}

class AudioCaptureTest : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(AudioCaptureTest, TheClickIsHeardFromTheFirstBlockMixedAfterIt) {
  const Capture c = RunAndCapture(kSoundModePolled, dir_.File("mode1.wav"));
  ASSERT_EQ(c.exitCode, 0);
  ASSERT_FALSE(c.samples.empty()) << "a 16-bit mono 22050 Hz WAV";
  EXPECT_EQ(c.samples.size(), uint64_t(c.endClock - kStartMs) * 22050 / 1000) << "the run's virtual time";
  // Everything due before the click's command was answered by then; the
  // click starts the block after the ones mixed for it.
  const uint32_t delivered = uint32_t(uint64_t(c.playClock - kStartMs) * 22050 / 1000);
  const uint32_t first = (delivered + 2047) / 2048 * 2048;
  ASSERT_LT(first, c.samples.size());
  for (uint32_t i = 0; i < first; ++i) ASSERT_EQ(c.samples[i], 0) << "silent at " << i;
  const std::vector<int16_t> click = ReferenceClick(uint32_t(c.samples.size()) - first);
  EXPECT_TRUE(std::equal(click.begin(), click.end(), c.samples.begin() + first));
  EXPECT_GT(Peak(click), 1000) << "the click is heard";
}

TEST_F(AudioCaptureTest, BothModesAndEveryRunGiveTheSameFile) {
  const Capture polled = RunAndCapture(kSoundModePolled, dir_.File("a.wav"));
  const Capture again = RunAndCapture(kSoundModePolled, dir_.File("b.wav"));
  const Capture streamed = RunAndCapture(kSoundModeStream, dir_.File("c.wav"));
  ASSERT_FALSE(polled.samples.empty());
  EXPECT_TRUE(polled.file == again.file);
  EXPECT_TRUE(polled.file == streamed.file);
}

TEST_F(AudioCaptureTest, WithoutSoundTheFileIsSilenceAsLongAsTheRun) {
  const Capture c = RunAndCapture(0, dir_.File("none.wav"));
  ASSERT_EQ(c.samples.size(), uint64_t(c.endClock - kStartMs) * 22050 / 1000);
  EXPECT_EQ(c.samples, std::vector<int16_t>(c.samples.size(), 0));
}

TEST(AudioFlags, SoundModeAndAudioOutAreParsed) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
    uint32_t mode;
    std::string out;
  };
  const Case cases[] = {
      {{"run", "--audio-out", "x.wav"}, "", 1, "x.wav"},
      {{"run", "--sound-mode", "2", "--audio-out=x.wav"}, "", 2, "x.wav"},
      {{"run", "--audio-out", "x.wav", "--sound-mode", "0"}, "", 0, "x.wav"},
      {{"run", "--sound-mode", "2"}, "", 2, ""},
      {{"run"}, "", 0, ""},
      {{"run", "--sound-mode", "3"}, "--sound-mode takes 0, 1 or 2", 0, ""},
      {{"run", "--audio-out"}, "--audio-out needs a value", 0, ""},
  };
  for (const Case& c : cases) {
    host::RunOptions o;
    bool help = false;
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(host::ParseRunFlags(int(argv.size()), argv.data(), &o, &help), c.error) << c.args.back();
    if (!c.error.empty()) continue;
    EXPECT_EQ(o.launcher.soundMode, c.mode) << c.args.back();
    EXPECT_EQ(o.audioOut, c.out) << c.args.back();
  }
}

}  // namespace
