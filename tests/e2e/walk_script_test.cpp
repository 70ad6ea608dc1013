// The demo world walked through the module's entry: the headless runner over
// build/data.zip runs commands 0 and 1 (the game's start-up, which ends in
// the main menu), then the test registers stand-ins for the screens not
// built yet and leaves the menu walking at the walk's cell, and the input
// script (key names) walks on the virtual clock through the frame loop.
// Command 4 ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "combat/combat_state.h"
#include "game/game.h"
#include "game/monster_record.h"
#include "game/pool_files.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "host/headless_runner.h"
#include "playfield/collision.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/walking_state.h"
#include "screens/level_state.h"
#include "tests/e2e/demo_screens.h"
#include "tests/support/demo_module.h"
#include "tests/support/walk_startup.h"

namespace {

constexpr uint32_t kVillage = 0x1201, kHills = 0x1202, kUpper = 0x1203;

std::string ShotPath(const std::string& name, const Screen& screen, uint32_t frame) {
  return ShotPath("walk", name, screen, frame);
}

class WalkScript : public ::testing::Test {
 protected:
  void TearDown() override { ForgetWalkGlobals(); }  // the heap went with the arena

  // Runs tests/e2e/scripts/<name>.txt (to its end) on that screen with the
  // hero placed at cell (x, y) of the village; hashes and PNGs of `shots`.
  host::RunResult Run(const std::string& name, int32_t x, int32_t y, const Screen& screen = kSquare,
                      const std::vector<uint32_t>& shots = {}, uint32_t levelUid = kVillage) {
    host::RunOptions o = ScriptRun(screen, name, shots, "walk", name);
    Reset();
    host::HeadlessRunner runner(o);
    runner.SetAfterInit([this, x, y, levelUid](host::Launcher&) { StartGame(levelUid, x, y); });
    runner.SetBeforeFrame([this](host::Launcher&, uint32_t) { Note(); });
    return runner.Run();
  }
  void Reset() {
    screens_.clear();
    levels_.clear();
    cells_.clear();
    states_.clear();
    lit_.clear();
    doorShut_.clear();
    edits_.clear();
    modes_.clear();
    autosaved_.clear();
    heroes_.clear();
    autoIndex_.clear();
    panelX_ = panelY_ = covers_ = -1;
    fought_.clear();
  }
  void StartGame(uint32_t levelUid, int32_t x, int32_t y) {
    WalkStart at;
    at.levelUid = levelUid, at.x = x, at.y = y;
    game_ = StartWalkGame(at, &screens_);
    world_ = game_->GetWorld();
  }
  // What each frame starts with: the hero's level and cell, the state.
  void Note() {
    const Hero* hero = world_->GetHero();
    const GameState* state = game_->CurrentState();
    levels_.push_back(world_->CurrentLevelUid());
    cells_.push_back(std::to_string((hero->PosX + 16) / 32) + ":" + std::to_string((hero->PosY + 26) / 32));
    states_.push_back(state != nullptr ? state->Name() : "none");
    const CombatState* fight = static_cast<const CombatState*>(game_->FindState("Combat"));
    if (fight != nullptr && state == fight && fight->Fighting() != nullptr) fought_ = fight->Fighting()->record->name;
    continuePossible_ = world_->Saves().continuePossible;
    const WalkingState* walking = static_cast<const WalkingState*>(game_->WalkingState());
    lit_.push_back(walking != nullptr ? walking->actionLit : 0);
    const MapLevel* level = world_->CurrentLevel();
    doorShut_.push_back(IsBlockedAt(3 * 32 + 16, 4 * 32 + 16, nullptr, level, 0));
    edits_.push_back(level != nullptr ? level->edits.Count() : 0);
    modes_.push_back(game_->TransitionModeNow());
    uint32_t size = 0;
    autosaved_.push_back(PoolFileSize("savegame\\save3.dat", &size) + PoolFileSize("savegame\\autoio.ini", &size));
    heroes_.push_back({hero->nLev, hero->nDex, hero->nStr, hero->nKnw, hero->nExp, hero->nLevExp, hero->nMoney});
    NotePanel(state);
    if (autoIndex_.empty() && autosaved_.back() == 2) autoIndex_ = PoolText("savegame\\autoio.ini");
  }
  // The level-up and statistics panel's place and its covers, while shown.
  void NotePanel(const GameState* state) {
    const LevelState* level = state != nullptr && states_.back() == "Level" ? static_cast<const LevelState*>(state) : nullptr;
    if (level == nullptr || !level->Panel().Built()) return;
    const StatPanel& panel = level->Panel();
    panelX_ = panel.FormLayer()->x, panelY_ = panel.FormLayer()->y;
    covers_ = panel.CoverLayer()->Count();
  }
  static std::string PoolText(const char* name) {
    FileHandle* f = OpenPlayerFile(name);
    if (f == nullptr) return "";
    char text[512];
    const uint32_t n = gFileSystem->Read(f, text, sizeof text);
    gFileSystem->Close(f);
    return std::string(text, n);
  }
  std::vector<std::string> Entered() const {
    std::vector<std::string> names;
    for (const StandInEntry& e : screens_) names.push_back(e.name + " " + std::to_string(e.arg));
    return names;
  }

  Game* game_ = nullptr;
  World* world_ = nullptr;
  std::vector<StandInEntry> screens_;
  std::vector<uint32_t> levels_;
  std::vector<std::string> cells_, states_;
  std::string fought_;
  int32_t continuePossible_ = 0;
  std::vector<int32_t> lit_, doorShut_, edits_, modes_;
  std::vector<int> autosaved_;  // how many of the autosave's two files exist
  // The hero at each frame: level, Dex, Str, Knw, experience, the next
  // level's, money.
  struct HeroNote {
    int32_t lev, dex, str, knw, exp, levExp, money;
  };
  std::vector<HeroNote> heroes_;
  std::string autoIndex_;  // the autosave's index, once written
  int32_t panelX_ = -1, panelY_ = -1, covers_ = -1;
};

TEST_F(WalkScript, LauncherKeysOpenMenuInventoryAndZoom) {
  // The inventory stays until its menu key; the overview waits for a key;
  // the menu stays.
  const host::RunResult r = Run("launcher_keys", 8, 6);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Entered().empty()) << "no stand-in asked for";
  EXPECT_EQ(states_[44], "Inventory");
  EXPECT_EQ(states_[49], "Walking");
  EXPECT_EQ(states_[60], "Zoom");
  EXPECT_EQ(states_[79], "Zoom");
  EXPECT_EQ(states_[89], "Walking");
  EXPECT_EQ(continuePossible_, 1);
  EXPECT_EQ(states_.back(), "Menu");
}

TEST_F(WalkScript, VillageToHillsAndBackByTheEdgeExits) {
  // Walk east off the village, wait for the fades, walk west back.
  const host::RunResult r = Run("village_to_hills", 18, 6);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(levels_.size(), 280u);
  EXPECT_EQ(levels_[39], kVillage);
  EXPECT_EQ(levels_[140], kHills);
  EXPECT_EQ(cells_[140], "1:6") << "hills_west";
  EXPECT_EQ(levels_.back(), kVillage);
  EXPECT_EQ(cells_.back(), "18:6") << "village_east";
  EXPECT_EQ(autosaved_.back(), 0) << "one region: no autosave";
  for (const std::string& state : states_) {
    if (state != "Menu") {
      EXPECT_EQ(state, "Walking");
    }
  }
}

TEST_F(WalkScript, IntoTheCaveAutosaves) {
  const host::RunResult r = Run("hills_to_cave", 16, 4, kSquare, {}, kHills);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(levels_.size(), 100u);
  EXPECT_EQ(states_[20], "Story") << "the cave mouth's";
  EXPECT_EQ(autosaved_[39], 0);
  EXPECT_EQ(levels_.back(), kUpper);
  EXPECT_EQ(cells_.back(), "2:9") << "upper_entry";
  EXPECT_EQ(autosaved_.back(), 2) << "save3.dat and autoio.ini";
  EXPECT_GT(r.requests.count(0x10002), 0u) << "the files closed";
}

TEST_F(WalkScript, TheLeverOpensTheDoorAndTheHeroWalksThrough) {
  const host::RunResult r = Run("the_lever", 5, 6);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(lit_.size(), 180u);
  EXPECT_EQ(lit_[39], 1) << "the button is lit";
  EXPECT_EQ(doorShut_[39], 1);
  EXPECT_EQ(edits_[39], 0);
  EXPECT_EQ(edits_[99], 2) << "the lever and the door, logged";
  EXPECT_EQ(doorShut_[99], 0);
  EXPECT_EQ(cells_[125], "3:6") << "below the door";
  EXPECT_EQ(cells_.back(), "3:2") << "through the doorway into the house";
}

TEST_F(WalkScript, TheHillsSlimeStartsAFight) {
  const host::RunResult r = Run("hills_slime", 18, 6);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(states_.back(), "Combat");
  EXPECT_EQ(levels_.back(), kHills);
  EXPECT_EQ(fought_, "Slime") << "the fight's monster";
  // The white fade runs before the fight, and the walk stops under it.
  const size_t fight = size_t(std::find(states_.begin(), states_.end(), "Combat") - states_.begin());
  size_t white = 0;
  for (size_t i = 0; i < fight; ++i) white += modes_[i] == kFadeOutToWhite;
  EXPECT_GE(white, 3u);
  EXPECT_EQ(modes_[fight - 1], kFadeOutToWhite);
}

// ---- the level-up and statistics screens ----

size_t FirstFrameIn(const std::vector<std::string>& states, const std::string& name) {
  return size_t(std::find(states.begin(), states.end(), name) - states.begin());
}

TEST_F(WalkScript, TheLessonsRewardAndTheRestButtonLevelUpAndAutosave) {
  const host::RunResult r = Run("bram_lesson", 1, 10);
  EXPECT_EQ(r.exitCode, 0);
  const size_t talk = FirstFrameIn(states_, "Talking"), level = FirstFrameIn(states_, "Level");
  ASSERT_LT(talk, level) << "the talk, then the rest button";
  ASSERT_LT(level, states_.size());
  EXPECT_EQ(heroes_[level].exp, 100) << "the lesson's reward";
  EXPECT_EQ(heroes_[level].lev, 1);
  EXPECT_EQ(autosaved_[level], 0);
  const HeroNote& after = heroes_.back();
  EXPECT_EQ(after.lev, 2);
  EXPECT_EQ(after.str, 21);
  EXPECT_EQ(after.dex, 20);
  EXPECT_EQ(after.exp, 0);
  EXPECT_EQ(after.levExp, 200);
  EXPECT_EQ(states_.back(), "Walking");
  EXPECT_EQ(autosaved_.back(), 2) << "save3.dat and autoio.ini";
  EXPECT_NE(autoIndex_.find("Autosave!"), std::string::npos) << autoIndex_;
  EXPECT_EQ(panelX_, 0);
  EXPECT_EQ(covers_, 0);
}

TEST_F(WalkScript, TheTrainerTakesHisFeeAndTheFreedPointsAreSpentToTheLast) {
  const host::RunResult r = Run("bram_training", 1, 10);
  EXPECT_EQ(r.exitCode, 0);
  const size_t stats = FirstFrameIn(states_, "Stats");
  ASSERT_LT(stats, states_.size());
  size_t last = stats;
  while (last + 1 < states_.size() && states_[last + 1] == "Stats") ++last;
  // Before the last point (its key goes down at frame 352) the hero is as
  // it was.
  ASSERT_GT(last, 352u);
  for (const HeroNote& h : {heroes_[stats], heroes_[352]}) {
    EXPECT_EQ(h.dex, 20);
    EXPECT_EQ(h.str, 20);
    EXPECT_EQ(h.knw, 20);
    EXPECT_EQ(h.money, 20);
  }
  const HeroNote& after = heroes_.back();
  EXPECT_EQ(after.dex, 20) << "19 points";
  EXPECT_EQ(after.str, 21) << "20 points";
  EXPECT_EQ(after.knw, 19) << "18 points";
  EXPECT_EQ(after.money, 10) << "10 gold for level 1";
  EXPECT_EQ(states_.back(), "Walking");
}

TEST_F(WalkScript, TheRestButtonWithoutTheExperienceChangesNothing) {
  const host::RunResult r = Run("rest_without_experience", 8, 7);
  EXPECT_EQ(r.exitCode, 0);
  const size_t level = FirstFrameIn(states_, "Level");
  ASSERT_LT(level, states_.size());
  EXPECT_EQ(states_.back(), "Walking");
  const HeroNote& before = heroes_[level];
  const HeroNote& after = heroes_.back();
  EXPECT_EQ(after.lev, before.lev);
  EXPECT_EQ(after.str, before.str);
  EXPECT_EQ(after.exp, before.exp);
  EXPECT_EQ(after.levExp, before.levExp);
  EXPECT_EQ(autosaved_.back(), 0);
}

TEST_F(WalkScript, TheLevelUpPanelStandsInTheMiddleOfTheWideAndTheTallView) {
  const struct {
    const Screen* screen;
    const char* walk;
    int32_t x, y;
  } views[] = {{&kWide, "bram_lesson_wide", 80, 0}, {&kTall, "bram_lesson_tall", 0, 80}};
  for (const auto& v : views) {
    const host::RunResult r = Run(v.walk, 1, 10, *v.screen);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(panelX_, v.x) << v.walk;
    EXPECT_EQ(panelY_, v.y) << v.walk;
    EXPECT_EQ(covers_, 2) << v.walk;
    EXPECT_EQ(heroes_.back().lev, 2) << v.walk;
    EXPECT_EQ(states_.back(), "Walking") << v.walk;
  }
}

// ---- golden frames ----
//
// CRC-32s of the logical picture at frames of each walk. A mismatch names
// the PNGs the run wrote; a new table, when a picture was meant to change:
//   VARNOLT_PRINT_GOLDEN=1 build/tests/e2e_tests --gtest_filter='WalkScript.Golden*'
struct Golden {
  const Screen* screen;
  const char* walk;
  int32_t x, y;  // the hero's start cell in the village
  GoldenHashes hashes;
};

const Golden kGolden[] = {
    {&kSquare, "village_to_hills", 18, 6, {{39, 0x83D5B0A9}, {60, 0x859738E9}, {140, 0xEF46D0E3}, {279, 0x6CA98A23}}},
    {&kSquare, "the_lever", 5, 6, {{39, 0x6428D24E}, {99, 0xF9CF4C99}}},
    {&kSquare, "launcher_keys", 8, 6, {{39, 0x9FAA2E2B}, {75, 0x33AFC89A}, {99, 0xD50F7292}}},
    {&kWide, "village_to_hills", 18, 6, {{39, 0xC0AD9DC1}, {140, 0x0742FD6F}}},
    {&kTall, "village_to_hills", 18, 6, {{39, 0xBB5CDD06}, {140, 0x5F2E6C48}}},
    // The level-up screen at the choice and at the result, in each view;
    // the statistics screen faded in and before its last point.
    {&kSquare, "bram_lesson", 1, 10, {{259, 0xF94CF32E}, {280, 0x07552AA9}}},
    {&kWide, "bram_lesson_wide", 1, 10, {{259, 0xB003D4EA}, {280, 0x999D2F4A}}},
    {&kTall, "bram_lesson_tall", 1, 10, {{259, 0x331E8400}, {280, 0x7F966E96}}},
    {&kSquare, "bram_training", 1, 10, {{215, 0x5D28DD61}, {351, 0x06E709DE}}},
};

TEST_F(WalkScript, GoldenFramesOfEachWalkTwice) {
  const bool print = getenv("VARNOLT_PRINT_GOLDEN") != nullptr;
  for (const Golden& g : kGolden) {
    std::vector<uint32_t> frames;
    for (const auto& h : g.hashes) frames.push_back(h.first);
    const host::RunResult first = Run(g.walk, g.x, g.y, *g.screen, frames);
    const host::RunResult second = Run(g.walk, g.x, g.y, *g.screen, frames);
    EXPECT_EQ(first.hashes, second.hashes) << g.walk << " on " << g.screen->mode << ": not repeatable";
    const std::string head = std::string("    {&k") + g.screen->name + ", \"" + g.walk + "\", " +
                             std::to_string(g.x) + ", " + std::to_string(g.y) + ", ";
    CheckGolden(head, g.hashes, first.hashes, print, [&g](uint32_t frame) { return ShotPath(g.walk, *g.screen, frame); });
  }
}

}  // namespace
