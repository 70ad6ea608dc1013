// The main menu through the module's entry over the demo archive: every run
// starts in it, the backdrop darkens, the buttons follow the saves, a new
// game fades the menu out and is kept at shutdown, the settings are written
// for the next run, and "Exit" ends the application. Frames are the seven
// frame steps on a virtual clock of 40 ms a frame; pen events are the
// launcher's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/launcher_abi.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "screens/menu_state.h"
#include "sound/vt_sound.h"
#include "host/headless_runner.h"
#include "host/input_script.h"
#include "tests/e2e/demo_screens.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_module.h"
#include "tests/support/temp_dir.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

namespace {

class MainMenuRun : public DemoModuleTest {
 protected:
  host::LauncherOptions Saved(host::LauncherOptions o = DemoOptions()) {
    o.saveDir = saves_.path();
    return o;
  }
  MenuState* Menu() {
    GameState* state = gGame != nullptr ? gGame->CurrentState() : nullptr;
    return state != nullptr && std::string(state->Name()) == "Menu" ? static_cast<MenuState*>(state) : nullptr;
  }
  UiControl* Control(const char* name) { return Menu()->MenuForm()->CurrentPage()->FindControl(name); }
  void Frame() {
    clock_.Advance(40);
    for (int step = 0; step < 7; ++step) launcher_->Send(kCmdFrameStep);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  uint32_t Pen(uint32_t subtype, int32_t x, int32_t y) {
    return launcher_->Send(kCmdEvent, kEventPen | subtype, uint32_t(x) | uint32_t(y) << 16);
  }
  // A tap in the middle of a control as last drawn; word 0 after the release.
  uint32_t Tap(UiControl* control, int32_t dx = 0) {
    const int32_t x = control->placedX + control->placedW / 2 + dx;
    const int32_t y = control->placedY + control->placedH / 2;
    Pen(kPenSubtypeDown, x, y);
    return Pen(kPenSubtypeUp, x, y);
  }
  std::string SavedFile(const std::string& name) {
    std::ifstream in(saves_.File(name), std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "(none)";
  }

  TempDir saves_;
};

TEST_F(MainMenuRun, EveryRunStartsInTheMenuWhoseBackdropDarkens) {
  const struct {
    char mode;
    uint32_t w, h;
  } displays[] = {{'P', 320, 320}, {'L', 480, 320}, {'Q', 320, 480}};
  for (const auto& d : displays) {
    Init(DemoOptions(d.mode, d.w, d.h));
    MenuState* menu = Menu();
    ASSERT_NE(menu, nullptr) << d.mode;
    EXPECT_EQ(menu->Backdrop()->alpha, 0);
    // The form for the view: its buttons are centred in it.
    const int32_t viewW = gGame->GetView()->W();
    EXPECT_EQ(Control("NEW")->placedX, (viewW - 140) / 2) << d.mode;
    EXPECT_EQ(Control("CONT")->enabled, 0) << "no autosave";
    EXPECT_EQ(Control("SAVE")->enabled, 0) << "no game started";
    EXPECT_EQ(Control("LOAD")->enabled, 0) << "no saves";
    int32_t last = 0;
    for (int i = 0; i < 8; ++i) {
      Frame();
      const int32_t alpha = Menu()->Backdrop()->alpha;
      EXPECT_GE(alpha, last);
      EXPECT_LE(alpha - last, 2 * 4) << "by 2 a tick, at most four ticks a frame";
      last = alpha;
    }
    EXPECT_EQ(last, 24);
    Shutdown();
  }
}

TEST_F(MainMenuRun, ANewGameFadesTheMenuOutAndIsKeptForTheNextRun) {
  Init(Saved());
  Frames(3);
  Tap(Control("NEW"));
  MenuState* menu = Menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Closing(), 1);
  EXPECT_TRUE(gGame->CutsceneMode());
  uint32_t last = menu->FormLayer()->Alpha();
  while (Menu() != nullptr) {
    Frame();
    if (Menu() == nullptr) break;
    EXPECT_LT(Menu()->FormLayer()->Alpha(), last);
    EXPECT_EQ((last - Menu()->FormLayer()->Alpha()) % 2, 0u);
    last = Menu()->FormLayer()->Alpha();
  }
  EXPECT_LE(last, 8u) << "the last frame's ticks took it to 0";
  EXPECT_NE(gGame->GetWorld()->Saves().gameStarted, 0);
  Shutdown();
  EXPECT_NE(SavedFile("savegame~autosave.gam"), "(none)") << "continue is possible after a new game";

  // The next run over the same saves may continue, and asks before a new game.
  Init(Saved());
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(Control("CONT")->enabled, 1);
  EXPECT_EQ(Control("LOAD")->enabled, 1);
  Tap(Control("NEW"));
  ASSERT_NE(Menu()->QuestionForm(), nullptr);
  EXPECT_EQ(Menu()->Closing(), 0);
}

TEST_F(MainMenuRun, SettingsAreAppliedAndWrittenForTheNextRun) {
  Init(Saved());
  Tap(Control("SETTINGS"));
  UiControl* music = Control("music");
  Tap(music, music->placedW * 3 / 10 - 2);  // the fourth of five positions
  EXPECT_EQ(gGame->GetWorld()->Settings().musicVolume, 3);
  EXPECT_EQ(gVtSound->MusicVolume(), 192u);
  Tap(Control("graphics"));
  EXPECT_STREQ(gGame->Hud().Form()->CurrentPage()->Name(), "MAIN2");
  Tap(Control("done"));
  EXPECT_EQ(SavedFile("Story~settings.ini"),
            "[SETTINGS]\nMusicVol = 3\nSoundVol = 2\nSndQuality = 2\nGfxQuality = 0\nBrightness = 0\n"
            "WeatherFx = 1\nAutoHeal = 1\nAutoEquip = 1\n");
  Shutdown();
  Init(Saved());
  EXPECT_EQ(gGame->GetWorld()->Settings().musicVolume, 3);
  EXPECT_EQ(Menu()->MenuForm()->GetVar("HighGraphics"), 0);
}

TEST_F(MainMenuRun, ExitAsksTheLauncherToEnd) {
  Init(DemoOptions());
  EXPECT_EQ(Tap(Control("EXIT")), uint32_t(kRequestQuit));
}

}  // namespace

namespace {

// Without the menu's form the start ends; without the bird, the about pages.
TEST(MainMenuDeathTest, AMissingFormOrBirdEndsInTheFatalMessageNamingIt) {
  const struct {
    const char* member;
    const char* script;
    const char* message;
  } cases[] = {
      {"menus/main/menu.def", "", "Failed to open file:.menus/main/menu\\.def.exiting application\\."},
      {"menus/main/aboutbird.spr", "at 2 pen down 160,210\nat 3 pen up 160,210\n",
       "Failed to open file:.menus/main/aboutbird\\.spr.exiting application\\."},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::vector<uint8_t> archive = DemoArchiveWithout({c.member});
    ASSERT_FALSE(archive.empty());
    host::RunOptions o = DemoRun(kSquare);
    o.frames = 5;
    o.launcher.dataPath = dir.Write("data.zip", archive);
    host::ScriptResult script = host::ParseInputScript(c.script, "taps");
    ASSERT_EQ(script.error, "");
    o.script = script;
    EXPECT_EXIT(host::HeadlessRunner(o).Run(), ::testing::ExitedWithCode(3), c.message) << c.member;
  }
}

}  // namespace
