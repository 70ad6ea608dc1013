// The desktop window as a player sees it, read back from the window itself:
// the fades drawn inside commands 1 and 4 appear step by step, F11 twice
// under a bare X server (no window manager) gives the windowed picture back,
// a close request during a command ends the game after that frame, nothing
// is shown inside the game's audio lock, and the title names the game and,
// after a critical error, the error. Needs a
// display (CTest runs these under Xvfb); without one they are skipped.
#include "host/desktop/desktop_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/launcher.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_module.h"
#include "tests/support/recording_app.h"
#include "tests/support/temp_dir.h"

namespace {

#define NEEDS_A_DISPLAY() \
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (CTest runs this under Xvfb)"

using WindowShot = std::vector<uint32_t>;

desktop::DesktopOptions WindowOver(const std::string& saveDir) {
  desktop::DesktopOptions o;
  o.launcher.options = DemoOptions();
  o.launcher.options.saveDir = saveDir;
  o.sound = false;
  o.scale = 1;
  return o;
}

void PushQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// The test machine's X server now and then refuses a connection: a window
// that could not open (Run gives 1 before anything of the game ran) is
// opened again. Run's code.
int RunOpened(const std::function<int()>& run) {
  int code = 1;
  for (int attempt = 0; attempt < 3 && code == 1; ++attempt) code = run();
  return code;
}

size_t Distinct(const std::vector<WindowShot>& shots, size_t from, size_t to) {
  return std::set<WindowShot>(shots.begin() + long(from), shots.begin() + long(to)).size();
}

TEST(DesktopWindow, TheFadesOfStartupAndFarewellShowStepByStep) {
  NEEDS_A_DISPLAY();
  TempDir dir;
  std::vector<WindowShot> shots;
  size_t initShots = 0;
  std::string title;
  EXPECT_EQ(RunOpened([&] {
              desktop::DesktopApp app(WindowOver(dir.path()));
              app.SetPresentObserver([&](desktop::Presenter& p) {
                int w = 0, h = 0;
                shots.push_back(p.ReadWindow(&w, &h));
                title = p.Title();
              });
              app.SetAfterInit([&](host::Launcher&) {
                initShots = shots.size();
                PushQuit();  // start-up, then the farewell at once
              });
              return app.Run();
            }),
            0);
  // Start-up's ten steps, each shown. Then the farewell: nine steps in over
  // the game's first picture (its HUD over black), four out over black (the
  // farewell at 32 once), each its own picture.
  EXPECT_EQ(initShots, 10u) << "the title card and loading screen fading in";
  EXPECT_EQ(Distinct(shots, 0, initShots), initShots);
  EXPECT_EQ(shots.size() - initShots, 13u) << "the farewell in, a pause, out";
  EXPECT_EQ(Distinct(shots, initShots, shots.size()), 13u) << "in over the game, out over black";
  EXPECT_EQ(title, "Varnolt");
}

// What the window shows after the events SDL sends for a change of size.
WindowShot SettleAndRead(desktop::Presenter* presenter, int* w, int* h) {
  const Uint32 until = SDL_GetTicks() + 150;
  SDL_Event e;
  while (!SDL_TICKS_PASSED(SDL_GetTicks(), until)) {
    while (SDL_PollEvent(&e) != 0) {
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        presenter->OnResized();
        presenter->Redraw();
      }
    }
    SDL_Delay(5);
  }
  return presenter->ReadWindow(w, h);
}

TEST(DesktopWindow, F11TwiceGivesTheWindowedPictureBack) {
  NEEDS_A_DISPLAY();
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  {
    desktop::Presenter presenter;
    desktop::PresenterOptions o;
    o.scale = 2;
    std::string error;
    ASSERT_TRUE(presenter.Open(o, &error)) << error;
    std::vector<uint16_t> fb(320 * 320);
    for (size_t i = 0; i < fb.size(); ++i) fb[i] = uint16_t(i * 7 + i / 320 * 131);
    presenter.Show(fb.data());
    int w0 = 0, h0 = 0, w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const WindowShot before = SettleAndRead(&presenter, &w0, &h0);
    EXPECT_EQ(w0, 640);
    EXPECT_EQ(h0, 640);

    presenter.ToggleFullscreen();
    const WindowShot full = presenter.ReadWindow(&w1, &h1);
    EXPECT_GT(size_t(w1) * size_t(h1), size_t(w0) * size_t(h0)) << "fullscreen at once";
    EXPECT_NE(std::set<uint32_t>(full.begin(), full.end()).size(), 1u) << "drawn, not blank";
    SettleAndRead(&presenter, &w1, &h1);

    presenter.ToggleFullscreen();
    const WindowShot after = SettleAndRead(&presenter, &w2, &h2);
    EXPECT_EQ(w2, w0);
    EXPECT_EQ(h2, h0);
    EXPECT_TRUE(after == before) << "the same picture at the same scale and place";
  }
  SDL_Quit();
}

// The close comes while a frame step runs; the frame still ends with its
// present, and no frame follows.
TEST(DesktopWindow, ACloseDuringACommandEndsTheGameAfterItsFrame) {
  NEEDS_A_DISPLAY();
  TempDir dir;
  CallLog log;
  int frames = 0;
  const int code = RunOpened([&] {
    desktop::DesktopApp app(WindowOver(dir.path()));
    app.SetAfterInit([&](host::Launcher&) {
      RecordingApp* recording = new RecordingApp(new VTPALMSURFACE(1, 320, 320), "App", &log);
      recording->onPreDraw = [&frames] {
        if (RenderBand != 1 || ++frames != 3) return;  // band 1: a frame step's drawing
        PushQuit();
        TickCount();  // a call to the launcher, which looks at the window
      };
      gCurrentApp = recording;
    });
    const int run = app.Run();
    gCurrentApp = nullptr;  // its heap goes with the launcher's arena
    return run;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(frames, 3) << "no frame after the one the close came in";
  // The frame the close came in ends with its last band; none follows.
  std::vector<std::string> bands;
  for (const std::string& call : log) {
    if (call == "App.PreDraw 1" || call == "App.PostDraw 5") bands.push_back(call);
  }
  const std::vector<std::string> threeFrames = {"App.PreDraw 1", "App.PostDraw 5", "App.PreDraw 1",
                                                "App.PostDraw 5", "App.PreDraw 1", "App.PostDraw 5"};
  EXPECT_EQ(bands, threeFrames);
}

// Inside the game's audio lock SDL's audio thread may be waiting for the
// game: the window neither presents nor pumps there, and shows the new
// picture at the first call after the release.
TEST(DesktopWindow, NothingIsShownInsideTheGamesLock) {
  NEEDS_A_DISPLAY();
  TempDir dir;
  CallLog log;
  int presents = 0, frames = 0, insideLock = -1, afterRelease = -1;
  const int code = RunOpened([&] {
    desktop::DesktopApp app(WindowOver(dir.path()));
    app.SetPresentObserver([&](desktop::Presenter&) { ++presents; });
    app.SetAfterInit([&](host::Launcher& launcher) {
      RecordingApp* recording = new RecordingApp(new VTPALMSURFACE(1, 320, 320), "App", &log);
      uint16_t* screen = launcher.FrameBuffer();
      recording->onPreDraw = [&, screen] {
        if (RenderBand != 1 || ++frames != 3) return;
        const int before = presents;
        HostLockReserve();
        std::fill(screen, screen + 320 * 320, uint16_t(0xF81F));
        HostPictureShown();
        TickCount();
        insideLock = presents - before;
        HostLockRelease();
        HostPictureShown();
        afterRelease = presents - before;
        PushQuit();
      };
      gCurrentApp = recording;
    });
    const int run = app.Run();
    gCurrentApp = nullptr;  // its heap goes with the launcher's arena
    return run;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(insideLock, 0);
  EXPECT_EQ(afterRelease, 1);
}

TEST(DesktopWindowDeathTest, TheTitleNamesACriticalError) {
  NEEDS_A_DISPLAY();
  TempDir dir;
  desktop::DesktopOptions o = WindowOver(dir.path());
  o.launcher.options.dataPath = dir.Write("data.zip", DemoArchiveWithout({"load/load1.spr"}));
  EXPECT_EXIT(
      {
        desktop::DesktopApp app(o);
        app.SetPresentObserver([](desktop::Presenter& p) {
          fprintf(stderr, "title: %s\n", p.Title().c_str());
          PushQuit();  // the error screen stays up until the window is closed
        });
        app.Run();
      },
      ::testing::ExitedWithCode(3),
      "title: Varnolt - critical error #1: Failed to open file: load\\\\load1\\.spr exiting "
      "application\\.");
}

}  // namespace
