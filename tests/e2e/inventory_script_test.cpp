// The inventory through the module's entry: the headless runner over
// build/data.zip starts the game, leaves the menu walking on the village
// square with the inventory's kit and quest log given to the new hero, and input scripts open
// the inventory and work its three panels on the virtual clock. Each frame
// notes the state, the panel and the hero's kit; golden hashes pin the
// panels' pictures on the three screens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "host/headless_runner.h"
#include "playfield/hero.h"
#include "screens/inventory_state.h"
#include "tests/e2e/demo_screens.h"
#include "tests/support/demo_module.h"
#include "tests/support/inventory_kit.h"
#include "tests/support/walk_startup.h"

namespace {

// What a frame starts with.
struct Frame {
  std::string state;
  int32_t panel = -1;  // -1 outside the inventory
  // The names of the hero's items joined by commas, as in "Short sword,Potion of speed"; the tests
  // search it for a name.
  std::string carried;
  bool armour = false, marker = false;
  int32_t plusDex = 0;
  int32_t questOrigin = 0;
  // Outside the inventory these keep -2 and 0, just as questOrigin keeps 0 and marker false.
  int32_t tab = -2, entries = 0;
};

std::string ShotPath(const std::string& name, const Screen& screen, uint32_t frame) {
  return ShotPath("inventory", name, screen, frame);
}

class InventoryScript : public ::testing::Test {
 protected:
  void TearDown() override { ForgetWalkGlobals(); }

  // Plays one script on one screen. A test may call it several times, so both logs are cleared
  // first. The after-init hook starts the walk and then gives the kit to its world; the frames
  // begin after that, so Note can rely on game_.
  host::RunResult Run(const std::string& name, const Screen& screen = kSquare, const std::vector<uint32_t>& shots = {}) {
    host::RunOptions o = ScriptRun(screen, name, shots, "inventory", name);
    frames_.clear();
    screens_.clear();
    host::HeadlessRunner runner(o);
    runner.SetAfterInit([this](host::Launcher&) {
      game_ = StartWalkGame(WalkStart(), &screens_);
      GiveInventoryKit(game_->GetWorld());
    });
    runner.SetBeforeFrame([this](host::Launcher&, uint32_t) { Note(); });
    return runner.Run();
  }
  // Runs before each frame, so frames_[n] shows what frames 0 to n - 1 did; what the last frame
  // does is not logged.
  void Note() {
    Frame f;
    const GameState* state = game_->CurrentState();
    f.state = state != nullptr ? state->Name() : "none";
    const Hero* hero = game_->GetWorld()->GetHero();
    for (int i = 0; i < hero->items.Count(); ++i) f.carried += (i > 0 ? "," : "") + std::string(hero->items.At(i)->item->name);
    f.armour = hero->Armor != nullptr;
    f.plusDex = hero->plusDex;
    // The name check is what makes the cast valid. The kit, armour and plusDex are noted in any
    // state, the fields below only in the inventory, where the quest layer is read whichever panel
    // is shown.
    if (f.state == "Inventory") {
      const InventoryState* inv = static_cast<const InventoryState*>(state);
      f.panel = inv->CurrentPanel();
      f.marker = inv->ArmourMarker() != nullptr;
      f.questOrigin = inv->QuestLayer()->originY;
      f.tab = inv->Tab();
      f.entries = inv->EntryCount();
    }
    frames_.push_back(f);
  }

  Game* game_ = nullptr;
  std::vector<StandInEntry> screens_;
  std::vector<Frame> frames_;
};

TEST_F(InventoryScript, PanelsByKeysAndBackToTheWalk) {
  const host::RunResult r = Run("inventory_panels");
  EXPECT_EQ(r.exitCode, 0);
  // Fatal, since the checks below index frames_ up to 75. Each later frame they pick shows the
  // next step: main panel, quest panel, main panel, walk.
  ASSERT_EQ(frames_.size(), 80u);
  EXPECT_EQ(frames_[39].state, "Walking");
  EXPECT_EQ(frames_[45].panel, InventoryState::kPanelMain);
  EXPECT_EQ(frames_[55].panel, InventoryState::kPanelQuest);
  EXPECT_EQ(frames_[65].panel, InventoryState::kPanelMain);
  EXPECT_EQ(frames_[75].state, "Walking");
  EXPECT_TRUE(screens_.empty()) << "no stand-in was entered";
}

TEST_F(InventoryScript, APotionOfSpeedIsDrunk) {
  const host::RunResult r = Run("inventory_potion");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(frames_.size(), 75u);
  EXPECT_EQ(frames_[58].panel, InventoryState::kPanelItems);
  // Noted before the drink, so the rise to 2 and the missing potion at the end both happen within
  // the script.
  EXPECT_EQ(frames_[58].plusDex, 0);
  EXPECT_NE(frames_[58].carried.find("Potion of speed"), std::string::npos);
  EXPECT_EQ(frames_.back().plusDex, 2);
  EXPECT_EQ(frames_.back().carried.find("Potion of speed"), std::string::npos) << frames_.back().carried;
}

TEST_F(InventoryScript, TheArmourOnAndOffAndTheSwordDropped) {
  const host::RunResult r = Run("inventory_armour");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(frames_.size(), 130u);
  EXPECT_FALSE(frames_[53].armour);
  EXPECT_TRUE(frames_[60].armour);
  EXPECT_TRUE(frames_[60].marker) << "the worn armour is marked";
  EXPECT_FALSE(frames_[85].armour);
  EXPECT_FALSE(frames_[85].marker);
  EXPECT_NE(frames_[109].carried.find("Short sword"), std::string::npos) << "asked, not yet dropped";
  EXPECT_EQ(frames_[115].carried.find("Short sword"), std::string::npos) << frames_[115].carried;
  EXPECT_EQ(frames_[119].panel, InventoryState::kPanelMain);
  EXPECT_EQ(frames_.back().state, "Walking");
}

TEST_F(InventoryScript, TheQuestLogScrollsALineForEachStepPastItsSeventh) {
  const host::RunResult r = Run("inventory_quests");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(frames_.size(), 80u);
  EXPECT_EQ(frames_[60].questOrigin, 0);
  EXPECT_EQ(frames_.back().questOrigin, 32) << "two lines of 16";
  std::vector<int32_t> origins;
  // Keeps one value for each run of equal ones: 0, 0, 4, 4, 8 becomes 0, 4, 8. The walk's frames
  // before the inventory note 0, the same as an unscrolled log, so they add no step.
  for (const Frame& f : frames_) {
    if (origins.empty() || origins.back() != f.questOrigin) origins.push_back(f.questOrigin);
  }
  // Starts at 1 to compare neighbours. The origin may only rise, and by at most 8, which is four
  // ticks of two pixels; the way to 32 thus takes at least four changes, and a jump of a whole
  // 16-pixel line fails.
  for (size_t i = 1; i < origins.size(); ++i) {
    EXPECT_GT(origins[i], origins[i - 1]);
    EXPECT_LE(origins[i] - origins[i - 1], 8) << "two pixels a tick, a few ticks a frame";
  }
}

TEST_F(InventoryScript, TheItemsPanelOnTheWideAndTheTallScreen) {
  // Each screen has its own script; both must end on the same tab with the same five entries,
  // whatever the screen's size.
  for (const auto& [script, screen] : {std::pair{"inventory_items_wide", &kWide}, std::pair{"inventory_items_tall", &kTall}}) {
    const host::RunResult r = Run(script, *screen);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(frames_.size(), 70u);
    EXPECT_EQ(frames_[48].panel, InventoryState::kPanelItems) << script;
    EXPECT_EQ(frames_.back().panel, InventoryState::kPanelItems) << script;
    EXPECT_EQ(frames_.back().tab, kTabMagic) << script;
    EXPECT_EQ(frames_.back().entries, 5) << script;
  }
}

// ---- golden frames ----
//
// CRC-32s of the logical picture. A mismatch names the PNGs the run wrote;
// a new table, when a picture was meant to change:
//   VARNOLT_PRINT_GOLDEN=1 build/tests/e2e_tests --gtest_filter='InventoryScript.Golden*'
struct Golden {
  const Screen* screen;
  const char* script;
  // Pairs of frame and CRC. A frame has to lie within its script's run: 79 is the last one of a
  // run of 80 frames.
  GoldenHashes hashes;
};

const Golden kGolden[] = {
    {&kSquare, "inventory_panels", {{49, 0xD1B99730}, {59, 0x945A0FEE}, {79, 0xA4CC23FF}}},
    {&kWide, "inventory_panels", {{49, 0xBD516010}, {59, 0x13EECA6C}}},
    {&kTall, "inventory_panels", {{49, 0x611E8F1F}, {59, 0x10C865A5}}},
    {&kWide, "inventory_items_wide", {{69, 0x7EF95DCE}}},
    {&kTall, "inventory_items_tall", {{69, 0xE7A8867C}}},
    {&kSquare, "inventory_potion", {{59, 0x61F73E5E}, {64, 0x5A307152}}},
    {&kSquare, "inventory_armour", {{60, 0x821EE10F}, {109, 0xC5668AA1}}},
    {&kSquare, "inventory_quests", {{58, 0xB0167253}, {63, 0x0ED8B227}, {65, 0xBAEE6A0C}, {79, 0x76ABED81}}},
};

TEST_F(InventoryScript, GoldenFramesOfEachScript) {
  const bool print = getenv("VARNOLT_PRINT_GOLDEN") != nullptr;
  for (const Golden& g : kGolden) {
    std::vector<uint32_t> frames;
    for (const auto& h : g.hashes) frames.push_back(h.first);
    const host::RunResult got = Run(g.script, *g.screen, frames);
    // The start of a table row as the source writes it, so a printed row can replace the old one.
    // The screen's name has to complete its constant's name: Wide, for example, gives &kWide.
    const std::string head = std::string("    {&k") + g.screen->name + ", \"" + g.script + "\", ";
    CheckGolden(head, g.hashes, got.hashes, print, [&g](uint32_t frame) { return ShotPath(g.script, *g.screen, frame); });
  }
}

}  // namespace
