// Saving and loading through the module's entry: headless runs over
// build/data.zip and one save directory, each run a fresh launcher as a
// new process of varnolt-run would be. A run either starts walking (the
// walks' start-up, then the HUD's "Save") or stays in the main menu
// ("Load"); taps reach the forms as launcher pen events. The kill runs end
// by SIGKILL inside the launcher's storing of a pool file (a forked child,
// as the test flags of varnolt-run do it) and the next run reads what the
// disk kept.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/launcher_abi.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "host/headless_runner.h"
#include "host/phase_mirror.h"
#include "playfield/hero.h"
#include "screens/game_io_state.h"
#include "screens/menu_state.h"
#include "tests/e2e/demo_screens.h"
#include "tests/support/temp_dir.h"
#include "tests/support/walk_startup.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

namespace {

constexpr const char* kIndexFile = "savegame~io.ini";
constexpr const char* kSlot0File = "savegame~save0.dat";
constexpr const char* kSlot1File = "savegame~save1.dat";
constexpr uint32_t kVillage = 0x1201;
constexpr uint32_t kLaunchRight = 4;  // the launcher's code for right on P

using Step = std::function<void(host::Launcher&)>;

// What a run does and looks at.
struct Plan {
  const Screen* screen = &kSquare;
  bool walk = true;      // leave the menu walking in the village at (8, 6)
  int32_t money = 0;     // the walking hero's gold
  uint32_t frames = 60;
  std::map<uint32_t, Step> steps;  // before the frame's own commands
  std::vector<uint32_t> hashes;
  std::string killIn, killAfter;
};

// What each frame started with.
struct Seen {
  std::string state;
  int32_t phase = -1;    // the screen's, in "GameIO"
  std::string message;   // its message or question
  uint32_t level = 0;
  int32_t money = 0, x = 0, y = 0;
};

GameIOState* Io() {
  GameState* s = gGame != nullptr ? gGame->CurrentState() : nullptr;
  return s != nullptr && strcmp(s->Name(), "GameIO") == 0 ? static_cast<GameIOState*>(s) : nullptr;
}

// An event, then the frame steps up to the present of the frame it began,
// as a launcher sends them: the run's own frames stay whole, and no frame
// is left half done for the next run in this process.
void SendEvent(host::Launcher& l, uint32_t word1, uint32_t word2) {
  host::PhaseMirror phase;
  phase.AfterEvent(l.Send(kCmdEvent, word1, word2));
  for (int n = phase.StepsToFrameEnd(); n > 0; --n) l.Send(kCmdFrameStep);
}
void Pen(host::Launcher& l, uint32_t subtype, int32_t x, int32_t y) {
  SendEvent(l, kEventPen | subtype, uint32_t(x) | uint32_t(y) << 16);
}
void Tap(host::Launcher& l, int32_t x, int32_t y) {
  Pen(l, kPenSubtypeDown, x, y);
  Pen(l, kPenSubtypeUp, x, y);
}
// The middle of a form's control as last drawn, moved by the layer.
void TapControl(host::Launcher& l, UiForm* form, const char* name, const Layer* layer = nullptr) {
  ASSERT_NE(form, nullptr) << name;
  UiControl* c = form->FindControl(name);
  ASSERT_NE(c, nullptr) << name;
  const int32_t dx = layer != nullptr ? layer->x : 0, dy = layer != nullptr ? layer->y : 0;
  Tap(l, dx + c->placedX + c->placedW / 2, dy + c->placedY + c->placedH / 2);
}
void TapSlot(host::Launcher& l, const char* name) { TapControl(l, Io() != nullptr ? Io()->SlotForm() : nullptr, name); }
// The question's answer by its title.
void Answer(host::Launcher& l, const char* title) {
  ASSERT_NE(Io(), nullptr);
  UiForm* form = Io()->DialogForm();
  ASSERT_NE(form, nullptr);
  UiPage* page = form->CurrentPage();
  for (int i = 0; i < page->ControlCount(); ++i) {
    UiControl* c = page->ControlAt(i);
    if (strcmp(c->Text(), title) != 0) continue;
    const Layer* layer = Io()->DialogLayer();
    Tap(l, layer->x + c->placedX + c->placedW / 2, layer->y + c->placedY + c->placedH / 2);
    return;
  }
  ADD_FAILURE() << "no answer " << title;
}
void MenuLoad(host::Launcher& l) {
  GameState* s = gGame->CurrentState();
  ASSERT_STREQ(s->Name(), "Menu");
  TapControl(l, static_cast<MenuState*>(s)->MenuForm(), "LOAD");
}
// The HUD's "Save" button at the bottom right of the square view.
void HudSave(host::Launcher& l) { Tap(l, 296, 309); }
void KeyRight(host::Launcher& l, bool down) {
  SendEvent(l, uint32_t(kEventKey) | kLaunchRight | (down ? uint32_t(kEventKeyPressed) : 0u), 0);
}

class SaveLoadRun : public ::testing::Test {
 protected:
  void TearDown() override { ForgetWalkGlobals(); }

  host::RunResult Run(const Plan& plan, const std::string& dir) {
    host::RunOptions o = DemoRun(*plan.screen);
    o.launcher.arenaBytes = 48u << 20;
    o.launcher.heapRegions = {24u << 20};
    o.launcher.saveDir = dir;
    o.frames = plan.frames;
    for (uint32_t f : plan.hashes) o.hashes.frames.insert(f);
    o.killInPersist = plan.killIn;
    o.killAfterPersist = plan.killAfter;
    seen_.clear();
    screens_.clear();
    host::HeadlessRunner runner(o);
    runner.SetAfterInit([this, &plan](host::Launcher&) { Begin(plan); });
    runner.SetBeforeFrame([this, &plan](host::Launcher& l, uint32_t frame) {
      Note();
      const auto step = plan.steps.find(frame);
      if (step != plan.steps.end()) step->second(l);
    });
    const host::RunResult result = runner.Run();
    ForgetWalkGlobals();
    return result;
  }
  void Begin(const Plan& plan) {
    if (!plan.walk) {
      RegisterStandIns(gGame, &screens_);
      return;
    }
    StartWalkGame(WalkStart{}, &screens_);
    gGame->GetHero()->nMoney = plan.money;
  }
  void Note() {
    Seen s;
    const GameState* state = gGame->CurrentState();
    s.state = state != nullptr ? state->Name() : "none";
    if (GameIOState* io = Io()) {
      s.phase = io->Phase();
      UiForm* dialog = io->DialogForm();
      UiControl* text = dialog != nullptr ? dialog->FindControl("message") : nullptr;
      if (text == nullptr && dialog != nullptr) text = dialog->FindControl("question");
      s.message = text != nullptr ? text->Text() : "";
    }
    const Hero* hero = gGame->GetHero();
    s.level = gGame->GetWorld()->CurrentLevelUid();
    s.money = hero->nMoney;
    s.x = hero->PosX;
    s.y = hero->PosY;
    seen_.push_back(s);
  }
  // The first frame that showed this message, or -1.
  int FrameOf(const std::string& message) const {
    for (size_t i = 0; i < seen_.size(); ++i) {
      if (seen_[i].message == message) return int(i);
    }
    return -1;
  }

  // A walk east, the HUD's "Save", then slot `slot` (and "Yes" when asked).
  static Plan SaveRun(int32_t money, const char* slot, bool overwrite) {
    Plan p;
    p.money = money;
    p.frames = 90;
    p.steps[40] = [](host::Launcher& l) { KeyRight(l, true); };
    p.steps[44] = [](host::Launcher& l) { KeyRight(l, false); };
    p.steps[50] = HudSave;
    p.steps[52] = [slot](host::Launcher& l) { TapSlot(l, slot); };
    if (overwrite) p.steps[54] = [](host::Launcher& l) { Answer(l, "Yes"); };
    p.hashes = {51, 53};
    return p;
  }
  // The menu's "Load", then slot `slot`; the walk after it.
  static Plan LoadRun(const char* slot, const Screen* screen = &kSquare) {
    Plan p;
    p.screen = screen;
    p.walk = false;
    p.frames = 50;
    p.steps[10] = MenuLoad;
    p.steps[12] = [slot](host::Launcher& l) { TapSlot(l, slot); };
    p.hashes = {11, 49};
    return p;
  }
  void ExpectLoaded(int32_t money, const char* what) {
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.back().state, "Walking") << what;
    EXPECT_EQ(seen_.back().money, money) << what;
    EXPECT_EQ(seen_.back().level, kVillage) << what;
    EXPECT_EQ(FrameOf("Loading failed."), -1) << what;
  }

  std::vector<Seen> seen_;
  std::vector<StandInEntry> screens_;
};

TEST_F(SaveLoadRun, ASaveFromTheHudIsOnDiskAndTheNextRunLoadsIt) {
  TempDir saves;
  const host::RunResult saved = Run(SaveRun(1234, "SLOT1", false), saves.path());
  EXPECT_EQ(saved.exitCode, 0);
  EXPECT_EQ(seen_[51].state, "GameIO");
  EXPECT_EQ(seen_[51].phase, kIoSaveChoice);
  EXPECT_EQ(seen_[53].message, "Game Saved.");
  const Seen atSave = seen_[53];
  EXPECT_EQ(seen_.back().state, "Walking") << "the screen closes to the map";
  ASSERT_TRUE(saves.Exists(kSlot0File));
  const std::string index = saves.Read(kIndexFile);
  EXPECT_EQ(index.substr(0, 12), "[savedata]\r\n");
  EXPECT_NE(index.find(", \"Greenvale\", \"Level 1\"\r\ndata = 0, \"\", \"\"\r\ndata = 0, \"\", \"\"\r\n"),
            std::string::npos)
      << index;
  EXPECT_NE(saved.hashes.at(51), saved.hashes.at(53)) << "the message shows";

  const host::RunResult loaded = Run(LoadRun("SLOT1"), saves.path());
  EXPECT_EQ(loaded.exitCode, 0);
  EXPECT_EQ(seen_[11].state, "GameIO");
  EXPECT_EQ(seen_[11].phase, kIoLoadChoice);
  EXPECT_EQ(seen_[13].message, "Loading..");
  ExpectLoaded(1234, "slot 1");
  EXPECT_EQ(seen_.back().x, atSave.x);
  EXPECT_EQ(seen_.back().y, atSave.y);

  // The loaded game is the game in progress: shutdown kept it, and the
  // next run continues there.
  EXPECT_TRUE(saves.Exists("savegame~autosave.gam"));
  Plan resume;
  resume.walk = false;
  resume.frames = 30;
  resume.steps[10] = [](host::Launcher& l) { TapControl(l, static_cast<MenuState*>(gGame->CurrentState())->MenuForm(), "CONT"); };
  Run(resume, saves.path());
  EXPECT_EQ(seen_.back().state, "Walking");
  EXPECT_EQ(seen_.back().money, 1234);
  EXPECT_EQ(seen_.back().x, atSave.x);

  // The same runs give the same pictures.
  TempDir again;
  Run(SaveRun(1234, "SLOT1", false), again.path());
  const host::RunResult reloaded = Run(LoadRun("SLOT1"), again.path());
  EXPECT_EQ(reloaded.hashes, loaded.hashes);
}

// A kill while save0.dat is stored: the old file stays whole beside a
// stale temp, which the next start skips, and that run loads the old game.
TEST_F(SaveLoadRun, AKillWhileTheSaveIsStoredKeepsTheOldGame) {
  TempDir saves;
  Run(SaveRun(100, "SLOT1", false), saves.path());
  const std::string oldSave = saves.Read(kSlot0File), oldIndex = saves.Read(kIndexFile);
  Plan overwrite = SaveRun(200, "SLOT1", true);
  overwrite.killIn = kSlot0File;
  EXPECT_EXIT(Run(overwrite, saves.path()), ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(saves.Read(kSlot0File), oldSave);
  EXPECT_EQ(saves.Read(kIndexFile), oldIndex) << "the same play time lists the same line";
  EXPECT_TRUE(saves.Exists(std::string(".") + kSlot0File + ".tmp")) << "the stale temp";
  Run(LoadRun("SLOT1"), saves.path());
  ExpectLoaded(100, "the old game");
}

// A kill right after one of the two files was stored: each file is whole,
// old or new, and the next run loads a whole game or says it cannot.
TEST_F(SaveLoadRun, AKillBetweenTheTwoFilesLeavesEachWhole) {
  TempDir saves;
  Run(SaveRun(100, "SLOT1", false), saves.path());
  Plan overwrite = SaveRun(200, "SLOT1", true);
  overwrite.killAfter = kSlot0File;
  EXPECT_EXIT(Run(overwrite, saves.path()), ::testing::KilledBySignal(SIGKILL), "");
  Run(LoadRun("SLOT1"), saves.path());
  ExpectLoaded(200, "the new save0.dat");

  // A new slot: the index is stored first (pool order), then the kill.
  Plan second = SaveRun(300, "SLOT2", false);
  second.killAfter = kIndexFile;
  EXPECT_EXIT(Run(second, saves.path()), ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_FALSE(saves.Exists(kSlot1File));
  Run(LoadRun("SLOT2"), saves.path());
  EXPECT_GT(FrameOf("Loading failed."), 0) << "slot 2 is listed, its file never came";
  EXPECT_EQ(seen_.back().state, "GameIO");
  EXPECT_EQ(seen_.back().phase, kIoLoadChoice) << "the slot list again";
  Run(LoadRun("SLOT1"), saves.path());
  ExpectLoaded(200, "slot 1 is untouched");
}

TEST_F(SaveLoadRun, ASaveCutShortOnDiskIsReportedAndTheSlotListComesBack) {
  TempDir saves;
  Run(SaveRun(100, "SLOT1", false), saves.path());
  const std::string whole = saves.Read(kSlot0File);
  const std::string cut = whole.substr(0, whole.size() / 2);
  saves.Write(kSlot0File, std::vector<uint8_t>(cut.begin(), cut.end()));
  Plan load = LoadRun("SLOT1");
  load.frames = 40;
  Run(load, saves.path());
  const int shown = FrameOf("Loading failed.");
  ASSERT_GT(shown, 12);
  EXPECT_EQ(seen_.back().state, "GameIO");
  EXPECT_EQ(seen_.back().phase, kIoLoadChoice) << "the slot list again";
  EXPECT_EQ(seen_.back().message, "");
  // The failure's frame and the slot list after it, as pictures.
  load.hashes = {uint32_t(shown), 39};
  const host::RunResult r = Run(load, saves.path());
  EXPECT_EQ(FrameOf("Loading failed."), shown);
  EXPECT_NE(r.hashes.at(uint32_t(shown)), r.hashes.at(39));
}

// The load screen on the other screens: its form variant, placed for the view.
TEST_F(SaveLoadRun, TheWideAndTallScreensShowTheirOwnForms) {
  TempDir saves;
  Run(SaveRun(100, "SLOT1", false), saves.path());
  std::map<char, uint32_t> hashes;
  for (const Screen* screen : {&kWide, &kTall}) {
    Plan p = LoadRun("SLOT1", screen);
    int32_t slotX = -1, slotY = -1;
    p.steps[11] = [&](host::Launcher&) {
      UiControl* c = Io()->SlotForm()->FindControl("SLOT1");
      slotX = c->placedX, slotY = c->placedY;
    };
    const host::RunResult r = Run(p, saves.path());
    EXPECT_EQ(slotX, int32_t(screen->width - 280) / 2 + 14) << screen->mode;
    EXPECT_EQ(slotY, screen->height == 480 ? 128 : 50) << screen->mode;
    ExpectLoaded(100, screen->name);
    hashes[screen->mode] = r.hashes.at(11);
  }
  EXPECT_NE(hashes['L'], hashes['Q']);
}

// ---- golden frames ----
//
// CRC-32s of the logical picture: the save screen's slot list and its
// "Game Saved.", and on each screen the load screen's slot list and the map
// the load arrived on. A mismatch names the frame; a new table, when a
// picture was meant to change:
//   VARNOLT_PRINT_GOLDEN=1 build/tests/e2e_tests --gtest_filter='SaveLoadRun.Golden*'
struct Golden {
  const Screen* screen;
  uint32_t saveList, saved;       // frames 51 and 53 of the square save run
  uint32_t loadList, arrival;     // frames 11 and 49 of the load run
};

const Golden kGolden[] = {
    {&kSquare, 0x1820736C, 0xE33C3B0B, 0x0703F3FB, 0xF9D4CF29},
    {&kWide, 0x00000000, 0x00000000, 0x64AF6D24, 0x2522D046},
    {&kTall, 0x00000000, 0x00000000, 0xD1B8414F, 0xE0F19164},
};

std::string HashText(uint32_t crc) {
  char text[16];
  snprintf(text, sizeof text, "0x%08X", crc);
  return text;
}

// One save run, then the load run on each screen from a copy of its saves;
// all of it twice.
TEST_F(SaveLoadRun, GoldenFramesOfTheSaveAndLoadScreensTwice) {
  const bool print = getenv("VARNOLT_PRINT_GOLDEN") != nullptr;
  std::map<const Screen*, std::vector<uint32_t>> got[2];
  for (auto& round : got) {
    TempDir saves;
    const host::RunResult saved = Run(SaveRun(100, "SLOT1", false), saves.path());
    for (const Golden& g : kGolden) {
      TempDir copy;
      std::filesystem::copy(saves.path(), copy.path());
      const host::RunResult loaded = Run(LoadRun("SLOT1", g.screen), copy.path());
      const bool square = g.screen == &kSquare;
      round[g.screen] = {square ? saved.hashes.at(51) : 0, square ? saved.hashes.at(53) : 0, loaded.hashes.at(11),
                         loaded.hashes.at(49)};
    }
  }
  EXPECT_EQ(got[0], got[1]) << "not repeatable";
  const char* what[] = {"save list", "Game Saved.", "load list", "arrival"};
  for (const Golden& g : kGolden) {
    const std::vector<uint32_t>& h = got[0][g.screen];
    if (print) {
      printf("    {&k%s, %s, %s, %s, %s},\n", g.screen->name, HashText(h[0]).c_str(), HashText(h[1]).c_str(),
             HashText(h[2]).c_str(), HashText(h[3]).c_str());
      continue;
    }
    const uint32_t want[] = {g.saveList, g.saved, g.loadList, g.arrival};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(HashText(h[i]), HashText(want[i])) << g.screen->mode << " " << what[i];
  }
}

}  // namespace
