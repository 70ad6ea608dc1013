#include "host/script_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/launcher_abi.h"
#include "engine/launcher.h"
#include "host/headless_runner.h"
#include "tests/support/recording_app.h"

namespace {

// Takes the commands as a launcher would send them: each with the clock it
// was sent at and, for the commands told to, the values of a few tick reads.
class FakeSink : public host::CommandSink {
 public:
  explicit FakeSink(host::VirtualClock& clock) : clock_(clock) {}
  uint32_t SendCommand(uint32_t command, uint32_t word1, uint32_t) override {
    std::string line = (command == kCmdEvent ? "event " : "step ") + std::to_string(clock_.NowMs());
    for (int i = 0; i < readsPerCommand; ++i) {
      clock_.OnTickRead();
      line += " read " + std::to_string(clock_.NowMs());
    }
    log.push_back(line);
    if (command != kCmdEvent || word1 != quitEvent) return command;
    stopped = true;
    return kRequestQuit;
  }
  bool Stopped() const override { return stopped; }

  std::vector<std::string> log;
  int readsPerCommand = 0;
  uint32_t quitEvent = 0;
  bool stopped = false;

 private:
  host::VirtualClock& clock_;
};

struct Played {
  std::vector<std::string> log;
  uint32_t framesEntered = 0;
};

Played Play(const std::string& text, uint32_t frames, FakeSink* sink, host::VirtualClock* clock,
            host::ClockPace pace = host::ClockPace()) {
  const host::ScriptResult script = host::ParseInputScript(text, "s");
  EXPECT_EQ(script.error, "");
  host::ScriptPlayer player(script, *clock, *sink, pace);
  player.BeforeStart();
  Played played;
  for (uint32_t frame = 0; frame < frames; ++frame) {
    bool entered = false;
    const bool more = player.RunFrame(frame, &entered);
    if (entered) played.framesEntered = frame + 1;
    sink->log.push_back("--");
    if (!more) break;
  }
  player.BeforeShutdown();
  played.log = sink->log;
  return played;
}

using Log = std::vector<std::string>;

// Without clock lines the clock gains --frame-ms before a frame and
// --step-ms after each step; a frame after an event has the steps up to the
// present only; the end line stops the run after its frame's events.
TEST(ScriptPlayer, AnUnclockedScriptStepsTheClockAndEndsWhereItSays) {
  host::VirtualClock clock(1000);
  FakeSink sink(clock);
  const Played p = Play("at 1 key down 3\nat 2 redraw\nat 2 end\n", 10, &sink, &clock,
                        host::ClockPace{40, 1});
  const Log expected = {
      "step 1040", "step 1041", "step 1042", "step 1043", "step 1044", "step 1045", "step 1046", "--",
      "event 1087", "step 1087", "step 1088", "step 1089", "step 1090", "step 1091", "step 1092", "--",
      "event 1133", "--"};
  EXPECT_EQ(p.log, expected);
  EXPECT_EQ(p.framesEntered, 3u) << "frame 2 delivered its event";
}

TEST(ScriptPlayer, AClockedScriptGivesEachCommandAndReadItsValue) {
  host::VirtualClock clock(1000);
  FakeSink sink(clock);
  sink.readsPerCommand = 2;
  const Played p = Play(
      "start 5000\n"
      "at 0 clock 5016 5017\n"
      "ticks 5020 5030 5040\n"  // one more than the steps read: dropped at the next command
      "at 1 key down up clock 5100\n"
      "ticks 5110\n"             // one less, and behind: the clock stays, then gains 10 ms
      "at 1 clock 5200\n"
      "at 2 end clock 5300\n",
      10, &sink, &clock);
  const Log expected = {
      "step 5016 read 5020 read 5030", "step 5030 read 5040 read 5050", "step 5050 read 5060 read 5070",
      "step 5070 read 5080 read 5090", "step 5090 read 5100 read 5110", "step 5110 read 5120 read 5130",
      "step 5130 read 5140 read 5150", "--",
      "event 5150 read 5150 read 5160", "step 5200 read 5210 read 5220",
      "step 5220 read 5230 read 5240", "step 5240 read 5250 read 5260", "step 5260 read 5270 read 5280",
      "step 5280 read 5290 read 5300", "step 5300 read 5310 read 5320", "--", "--"};
  // Steps later than the values given keep the clock where reads left it; an
  // event whose clock lies behind the reads before it is not set back.
  EXPECT_EQ(p.log, expected);
  EXPECT_EQ(clock.NowMs(), 5320u) << "the end's clock lies behind: never back";
}

TEST(ScriptPlayer, RecordedReadsReplaceTheVirtualStep) {
  host::VirtualClock clock(0);
  FakeSink sink(clock);
  sink.readsPerCommand = 3;
  const Played p = Play("start 100\nat 0 redraw clock 200\nticks 205 230\nat 0 end\n", 5, &sink, &clock);
  EXPECT_EQ(p.log, (Log{"event 200 read 205 read 230 read 240", "--"}));
}

TEST(ScriptPlayer, AQuitStopsTheEventsAndStepsOfItsFrame) {
  host::VirtualClock clock(0);
  FakeSink sink(clock);
  sink.quitEvent = kEventKey | 9;
  const Played p = Play("at 0 key up 9\nat 0 key up 8\nat 1 redraw\n", 5, &sink, &clock);
  EXPECT_EQ(p.log, (Log{"event 40", "--"}));
  EXPECT_EQ(p.framesEntered, 1u);
  sink.log.clear();
  sink.stopped = true;  // the window was closed before the frame
  EXPECT_EQ(Play("at 0 redraw\n", 5, &sink, &clock).framesEntered, 0u);
}

// A test application that notes the clock at every call it gets, and reads
// the ticks twice when a key goes down.
class ClockApp : public Application {
 public:
  ClockApp(VTPALMSURFACE* surface, std::vector<std::string>* log)
      : Application(surface, "Clock"), log_(log) {}
  void PreDraw() override { log_->push_back("draw " + std::to_string(ClockMs())); }
  int32_t OnKey(int32_t pressed, int32_t, int32_t code) override {
    log_->push_back("key " + std::to_string(code) + " " + std::to_string(ClockMs()));
    if (pressed != 1) return 0;
    const uint32_t first = TickCount(), second = TickCount();
    log_->push_back("ticks " + std::to_string(first) + " " + std::to_string(second) + " " +
                    std::to_string(ClockMs()));
    return 0;
  }

 private:
  std::vector<std::string>* log_;
};

// Through the module: a recording's clock is what the application sees.
TEST(ScriptPlayer, TheModuleSeesTheRecordedClock) {
  host::RunOptions o;
  o.launcher.arenaBytes = 16u << 20;
  o.launcher.heapRegions = {4u << 20};
  o.launcher.dataPath = VARNOLT_BINARY_DIR "/data.zip";
  o.quiet = true;
  o.script = host::ParseInputScript(
      "start 5000\n"
      "at 0 clock 5016 5017\n"
      "at 1 key down up clock 5020\n"
      "ticks 5030 5045\n"
      "at 1 clock 5050\n"
      "at 2 clock 5066 5070\n"
      "at 3 end clock 5100\n",
      "s");
  o.frames = 10;
  std::vector<std::string> log;
  host::HeadlessRunner runner(o);
  VTPALMSURFACE* surface = nullptr;
  runner.SetAfterInit([&](host::Launcher&) {
    surface = new VTPALMSURFACE(1, 320, 320);
    gCurrentApp = new ClockApp(surface, &log);
  });
  const host::RunResult r = runner.Run();
  gCurrentApp = nullptr;  // its heap goes with the runner's arena
  EXPECT_EQ(r.framesRun, 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"draw 5017", "key 1 5020", "ticks 503 504 5045",
                                           "draw 5050", "draw 5070"}));
}

}  // namespace
