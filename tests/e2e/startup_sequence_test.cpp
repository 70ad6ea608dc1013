// Commands 0 -> 1 -> frames -> 4 through the headless runner over the demo
// archive: which pictures start-up and shutdown draw, where, at which
// alphas over how many whole frames, the game current in between (its
// frames drawn, the farewell laid over its view), the pause before the
// farewell fades out, and a missing title card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/application.h"
#include "gfx/background.h"
#include "gfx/view.h"
#include "game/game_startup.h"
#include "game/startup_pictures.h"
#include "gfx/vt_palm_surface.h"
#include "host/display_layout.h"
#include "host/headless_runner.h"
#include "tests/e2e/blit_recorder.h"
#include "tests/e2e/demo_screens.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_module.h"
#include "tests/support/temp_dir.h"

namespace {

// The picture arrangement follows the surface, which the display mode sizes.
bool SurfaceFollowsTheDisplay(const Screen& screen) {
  const host::DisplayLayout layout =
      host::LayoutDisplay(screen.mode, screen.width, screen.height, false);
  VTPALMSURFACE* surface = GameSurface();
  return surface != nullptr && uint32_t(surface->Width()) == layout.pictureWidth &&
         uint32_t(surface->Height()) == layout.pictureHeight;
}

// What one blit record says, relative to the frame counter before the run.
struct Shown {
  uint32_t frame;
  std::string file;
  int32_t x, y, alpha;
  bool operator<(const Shown& o) const {
    return std::tie(frame, file, x, y, alpha) < std::tie(o.frame, o.file, o.x, o.y, o.alpha);
  }
  bool operator==(const Shown& o) const {
    return std::tie(frame, file, x, y, alpha) == std::tie(o.frame, o.file, o.x, o.y, o.alpha);
  }
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "{frame " << s.frame << ", " << s.file << " at " << s.x << "," << s.y
             << ", alpha " << s.alpha << "}";
}

// The picture's file and its pieces' files.
std::set<std::string> FilesOf(const PictureLayout& desc) {
  std::set<std::string> files = {desc.file};
  for (const PicturePlace& place : desc.places) {
    for (const PiecePlace& piece : place.pieces) {
      if (piece.file != nullptr) files.insert(piece.file);
    }
  }
  return files;
}

// Sprites the demo names by file, in frames first..last after `base`; with
// `only`, just those files.
std::vector<Shown> ShownIn(const BlitRecorder& recorder, uint32_t base, uint32_t first,
                           uint32_t last, const std::set<std::string>& only = {}) {
  std::vector<Shown> out;
  for (const BlitRecord& r : recorder.records()) {
    if (r.file.empty() || r.frame < base + first || r.frame > base + last) continue;
    if (!only.empty() && only.count(r.file) == 0) continue;
    out.push_back({r.frame - base, r.file, r.x, r.y, r.alpha});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The picture and its pieces at one alpha in one frame. Every demo picture
// is ALPHA_LAYER, so at alpha 0 nothing of it is drawn.
void AddGroup(std::vector<Shown>* out, const PictureLayout& desc, PictureShape shape,
              uint32_t frame, int32_t alpha) {
  if (alpha == 0) return;
  const PicturePlace& place = desc.places[shape];
  out->push_back({frame, desc.file, place.x, place.y, alpha});
  for (const PiecePlace& piece : place.pieces) {
    if (piece.file != nullptr) out->push_back({frame, piece.file, piece.x, piece.y, alpha});
  }
}

// Frames 1-5 fade the title card in, 6-10 the loading screen over it.
std::vector<Shown> ExpectedStartup(PictureShape shape) {
  std::vector<Shown> out;
  for (uint32_t i = 0; i < 5; ++i) AddGroup(&out, kFirstLoadPicture, shape, 1 + i, int32_t(8 * i));
  for (uint32_t i = 0; i < 5; ++i) {
    AddGroup(&out, kFirstLoadPicture, shape, 6 + i, 32);
    AddGroup(&out, kSecondLoadPicture, shape, 6 + i, int32_t(8 * i));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Frames 1-9 fade the farewell in by 4, 10-14 out by 8.
std::vector<Shown> ExpectedShutdown(PictureShape shape) {
  std::vector<Shown> out;
  for (uint32_t i = 0; i < 9; ++i) AddGroup(&out, kExitPicture, shape, 1 + i, int32_t(4 * i));
  for (uint32_t k = 0; k < 5; ++k) AddGroup(&out, kExitPicture, shape, 10 + k, int32_t(32 - 8 * k));
  std::sort(out.begin(), out.end());
  return out;
}

constexpr uint32_t kFramesRun = 3;  // DemoRun's frames between commands 1 and 4

struct SequenceRun {
  uint32_t framesBefore = 0;      // FrameCounter before command 1
  uint32_t framesAfterInit = 0;
  uint32_t framesBeforeShutdown = 0;
  bool surfaceFollows = false;
  bool gameAfterInit = false;
  host::RunResult result;
};

SequenceRun RunSequence(const Screen& screen, BlitRecorder** recorderOut,
                        std::unique_ptr<host::HeadlessRunner>* runnerOut) {
  SequenceRun run;
  auto runner = std::make_unique<host::HeadlessRunner>(DemoRun(screen));
  auto* recorder = new BlitRecorder(runner->clock());
  run.framesBefore = FrameCounter;
  runner->SetAfterInit([&](host::Launcher&) {
    run.framesAfterInit = FrameCounter;
    run.surfaceFollows = SurfaceFollowsTheDisplay(screen);
    run.gameAfterInit = gCurrentApp != nullptr && strcmp(gCurrentApp->Name(), "Game") == 0;
  });
  run.result = runner->Run();
  run.framesBeforeShutdown = run.framesAfterInit + kFramesRun;  // the game renders each frame
  *recorderOut = recorder;
  *runnerOut = std::move(runner);
  return run;
}

// One whole run on the screen, recorded.
class StartupSequenceTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override { run_ = RunSequence(GetParam(), &recorder_, &runner_); }
  void TearDown() override { delete recorder_; }
  SequenceRun run_;
  BlitRecorder* recorder_ = nullptr;
  std::unique_ptr<host::HeadlessRunner> runner_;
};

TEST_P(StartupSequenceTest, TheSurfaceTakesTheDisplayModesSize) {
  EXPECT_TRUE(run_.surfaceFollows);
  EXPECT_EQ(run_.result.exitCode, 0);
}

TEST_P(StartupSequenceTest, LoadingPicturesFadeInOverFiveWholeFramesEach) {
  EXPECT_EQ(run_.framesAfterInit - run_.framesBefore, 10u) << "two fades of five whole frames";
  EXPECT_TRUE(run_.gameAfterInit) << "start-up ends with the game current";
  EXPECT_EQ(ShownIn(*recorder_, run_.framesBefore, 1, 10), ExpectedStartup(GetParam().shape));
}

TEST_P(StartupSequenceTest, TheVersionLabelStandsTopRightThroughBothFades) {
  const Screen& screen = GetParam();
  const SequenceRun& run = run_;
  const int32_t width = int32_t(host::LayoutDisplay(screen.mode, screen.width, screen.height,
                                                    false).pictureWidth);
  std::set<uint32_t> frames;
  for (const BlitRecord& r : recorder_->Of("")) {
    if (r.frame <= run.framesBefore || r.frame > run.framesAfterInit) continue;
    EXPECT_EQ(r.x + r.w, width - 5);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.alpha, 32);
    frames.insert(r.frame - run.framesBefore);
  }
  // Drawn in the first frame, and again wherever a fade redraws its corner.
  EXPECT_TRUE(frames.count(1)) << "the label is there from the first frame";
  EXPECT_TRUE(frames.count(10));
}

TEST_P(StartupSequenceTest, FarewellFadesInByFourPausesAndFadesOutByEight) {
  const uint32_t base = run_.framesBeforeShutdown;
  EXPECT_EQ(FrameCounter - base, 14u) << "nine frames in, five out";
  EXPECT_EQ(ShownIn(*recorder_, base, 1, 14, FilesOf(kExitPicture)), ExpectedShutdown(GetParam().shape));

  // The pause lies between the last frame in and the first frame out: the
  // virtual clock gains 10 ms a tick read, so DelayMs(800) reads 81 ticks.
  uint32_t lastIn = 0, firstOut = 0;
  for (const BlitRecord& r : recorder_->Of(kExitPicture.file)) {
    if (r.frame == base + 9) lastIn = r.clockMs;
    if (r.frame == base + 10) firstOut = r.clockMs;
  }
  ASSERT_NE(lastIn, 0u);
  ASSERT_NE(firstOut, 0u);
  EXPECT_GE(firstOut - lastIn, 800u);
  EXPECT_LT(firstOut - lastIn, 800u + 20u);
}

// Between the commands the game draws its frames; the farewell then fades
// in over its view, the walking HUD still under it.
TEST_P(StartupSequenceTest, TheGameDrawsItsFramesAndTheFarewellCoversIt) {
  const uint32_t base = run_.framesAfterInit;
  const std::set<std::string> hud = {"menus\\walk\\hpcsikblack2.spr", "menus\\walk\\hpcsikred2.spr"};
  std::set<uint32_t> frames;
  for (const Shown& s : ShownIn(*recorder_, base, 1, kFramesRun + 14, hud)) frames.insert(s.frame);
  std::set<uint32_t> every;
  for (uint32_t f = 1; f <= kFramesRun + 14; ++f) every.insert(f);
  EXPECT_EQ(frames, every) << "the health bar in every frame of the game and of the farewell";
}

INSTANTIATE_TEST_SUITE_P(Screens, StartupSequenceTest, ::testing::Values(kSquare, kWide, kTall),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

// Once the game runs, the farewell is laid over its first view; the view
// keeps only what it had, and the application stays current.
TEST(StartupShutdown, TheFarewellShowsOnTheCurrentApplicationsFirstView) {
  host::HeadlessRunner runner(DemoRun(kSquare));
  BlitRecorder recorder(runner.clock());
  Application* app = nullptr;
  View* view = nullptr;
  Background* ground = nullptr;
  runner.SetAfterInit([&](host::Launcher&) {
    app = new Application(GameSurface(), "Game");
    view = app->CreateView();
    ground = new Background;
    view->AddDrawable(ground, 0);
    gCurrentApp = app;
  });
  const uint32_t framesBefore = FrameCounter;
  runner.Run();
  EXPECT_EQ(gCurrentApp, nullptr) << "the document ended its game";
  ASSERT_EQ(view->Drawables().Count(), 1);
  EXPECT_EQ(view->Drawables().At(0), ground);
  EXPECT_EQ(recorder.Of(kExitPicture.file).size(), 12u) << "fourteen frames, two at alpha 0";
  EXPECT_EQ(FrameCounter - framesBefore, 10u + 3u + 14u) << "start-up, the run, shutdown";
  // The test's application and its heap go with the runner's arena.
}

TEST(StartupTicks, OnlyTheFarewellPauseReadsTheTicks) {
  host::HeadlessRunner runner(DemoRun(kSquare));
  uint64_t afterInit = 0;
  uint32_t clockAfterInit = 0;
  runner.SetAfterInit([&](host::Launcher& launcher) {
    afterInit = launcher.TickReads();
    clockAfterInit = runner.clock().NowMs();
  });
  runner.Run();
  EXPECT_EQ(afterInit, 0u) << "start-up waits for nothing";
  EXPECT_EQ(runner.launcher().TickReads() - afterInit, 81u) << "DelayMs(800) at 10 ms a read";
  EXPECT_EQ(runner.clock().NowMs() - clockAfterInit, 3u * 40u + 810u)
      << "three frames of 40 ms, then the pause";
}

TEST(StartupDeathTest, AMissingTitleCardEndsInTheFatalMessageNamingIt) {
  TempDir dir;
  const std::vector<uint8_t> archive = DemoArchiveWithout({"load/load1.spr"});
  ASSERT_FALSE(archive.empty());
  host::RunOptions o = DemoRun(kSquare);
  o.launcher.dataPath = dir.Write("data.zip", archive);
  EXPECT_EXIT(host::HeadlessRunner(o).Run(), ::testing::ExitedWithCode(3),
              "critical error #1.*Failed to open file:.load\\\\load1\\.spr.exiting application\\.");
}

}  // namespace
