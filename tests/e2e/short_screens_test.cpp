// The map overview, the sleep, the item notice and the end of the game
// through the module's entry: the headless runner over build/data.zip
// starts the game walking (tests/support/walk_startup.h), the test queues
// the script's actions at frame 40 as a talk or a trigger would, and the
// input script's keys close what they open. Checked: the states frame by
// frame, the hero's money and health, the requests, and golden hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/action.h"
#include "game/game.h"
#include "game/pool_files.h"
#include "game/world.h"
#include "gfx/sprite.h"
#include "host/headless_runner.h"
#include "playfield/hero.h"
#include "playfield/walking_state.h"
#include "screens/game_io_state.h"
#include "screens/zoom_state.h"
#include "tests/e2e/demo_screens.h"
#include "tests/support/demo_module.h"
#include "tests/support/temp_dir.h"
#include "tests/support/walk_startup.h"

namespace {

constexpr uint32_t kVillage = 0x1201, kHills = 0x1202;
constexpr uint32_t kQueueFrame = 40;

std::string ShotPath(const std::string& name, const Screen& screen, uint32_t frame) {
  return ShotPath("short", name, screen, frame);
}

struct Code {
  uint16_t code;
  uint32_t a;
};

// What a frame starts with.
struct FrameFacts {
  std::string state;
  int32_t zoomPhase = -1;
  int32_t ioMode = -1;  // "GameIO"'s mode while it is current
  int32_t money = 0, health = 0, healthMax = 0, quality = 0;
  bool heroAttached = false, boxOpen = false;
  int groundBlocks = 0;
};

class ShortScreensRun : public ::testing::Test {
 protected:
  void TearDown() override { ForgetWalkGlobals(); }

  host::RunResult Run(const std::string& script, const WalkStart& at, const std::vector<Code>& codes,
                      const Screen& screen = kSquare, const std::vector<uint32_t>& hashes = {},
                      const std::string& shots = "") {
    host::RunOptions o = ScriptRun(screen, script, hashes, "short", shots.empty() ? script : shots);
    o.launcher.saveDir = saves_.path();
    facts_.clear();
    screens_.clear();
    host::HeadlessRunner runner(o);
    runner.SetAfterInit([this, at](host::Launcher&) {
      game_ = StartWalkGame(at, &screens_);
      world_ = game_->GetWorld();
    });
    runner.SetBeforeFrame([this, codes](host::Launcher&, uint32_t frame) {
      if (frame == kQueueFrame) Queue(codes);
      Note();
    });
    return runner.Run();
  }
  // Actions on the game's queue, as a topic's end or a trigger leaves them;
  // they live in the module's heap, which goes with the arena.
  void Queue(const std::vector<Code>& codes) {
    world_->GetHero()->nMoney = 100;
    world_->Saves().continuePossible = 1;  // a game in progress, as after Continue
    for (const Code& c : codes) {
      Action* action = new Action;
      action->code = c.code;
      action->a = c.a;
      game_->QueueAction(action);
    }
  }
  void Note() {
    FrameFacts f;
    const GameState* state = game_->CurrentState();
    f.state = state != nullptr ? state->Name() : "none";
    if (StateIsNamed(state, "Zoom")) f.zoomPhase = static_cast<const ZoomState*>(state)->Phase();
    if (StateIsNamed(state, "GameIO")) f.ioMode = static_cast<const GameIOState*>(state)->Mode();
    const Hero* hero = world_->GetHero();
    f.money = hero->nMoney, f.health = hero->nHth, f.healthMax = hero->nHthMax;
    f.quality = world_->Settings().graphicsQuality;
    f.heroAttached = hero->sprite != nullptr && hero->sprite->layer == game_->ObjectLayer();
    const WalkingState* walking = static_cast<const WalkingState*>(game_->WalkingState());
    f.boxOpen = walking != nullptr && walking->messageForm != nullptr;
    f.groundBlocks = game_->Blocks().GroundCount();
    facts_.push_back(f);
  }
  // The first frame at or after `from` in that state, or facts_.size().
  size_t First(const std::string& state, size_t from = 0) const {
    for (size_t i = from; i < facts_.size(); ++i) {
      if (facts_[i].state == state) return i;
    }
    return facts_.size();
  }

  Game* game_ = nullptr;
  World* world_ = nullptr;
  std::vector<StandInEntry> screens_;
  std::vector<FrameFacts> facts_;
  TempDir saves_;  // the pool the launcher persists, one per test
};

const WalkStart kByTheChest = {kHills, 17, 9, 10};
const WalkStart kSquareStart = {kVillage, 8, 6, 20};

TEST_F(ShortScreensRun, TheMapKeyOnTheHillsShowsTheOverviewAndAKeyGivesTheWalkBack) {
  const host::RunResult r = Run("zoom_hills", kByTheChest, {});
  EXPECT_EQ(r.exitCode, 0);
  const size_t zoom = First("Zoom");
  ASSERT_EQ(zoom, 41u) << "entered by the key at 40";
  const int32_t quality = facts_[zoom - 1].quality;
  size_t shown = zoom;
  while (shown < facts_.size() && facts_[shown].zoomPhase != 3) ++shown;
  ASSERT_LT(shown, 80u) << "the overview shows before the key at 80";
  const size_t back = First("Walking", shown);
  ASSERT_LT(back, facts_.size());
  EXPECT_GE(back, 80u);
  EXPECT_TRUE(facts_[back].heroAttached);
  EXPECT_GT(facts_.back().groundBlocks, 0) << "the blocks around the hero";
  EXPECT_EQ(facts_.back().quality, quality);
}

TEST_F(ShortScreensRun, TheInnkeepersRestSleepsAndTheWalkAnnouncesTheHealth) {
  const host::RunResult r = Run("short_screen", kSquareStart, {{522, 0}, {520, 0}});
  EXPECT_EQ(r.exitCode, 0);
  const size_t sleep = First("Sleep");
  ASSERT_LT(sleep, facts_.size());
  EXPECT_EQ(facts_[sleep].health, facts_[sleep].healthMax) << "the rest healed first";
  const size_t back = First("Walking", sleep);
  ASSERT_LT(back, facts_.size()) << "the sleep ends within the run";
  EXPECT_GT(back - sleep, 150u) << "526 ticks of 12 ms in frames of 40";
  bool announced = false;
  for (size_t i = back; i < facts_.size(); ++i) announced = announced || facts_[i].boxOpen;
  EXPECT_TRUE(announced) << "the health message";
}

TEST_F(ShortScreensRun, TheChestsGoldAndTheTollShowTheirNoticesAndChangeTheMoney) {
  struct Case {
    Code code;
    int32_t change;
  } cases[] = {{{259, 50}, 50}, {{260, 30}, -30}};
  for (const Case& c : cases) {
    const host::RunResult r = Run("short_screen", kSquareStart, {c.code});
    EXPECT_EQ(r.exitCode, 0);
    const size_t item = First("Item");
    ASSERT_LT(item, facts_.size()) << c.code.code;
    EXPECT_EQ(facts_[item].money - facts_[item - 1].money, c.change);
    const size_t back = First("Walking", item);
    ASSERT_LT(back, facts_.size());
    EXPECT_GT(back, 90u) << "closed by the key at 90";
  }
}

TEST_F(ShortScreensRun, TheIdolEndsTheGameAndAKeyOpensTheLoadScreen) {
  const host::RunResult r = Run("short_screen", kSquareStart, {{523, 0}});
  EXPECT_EQ(r.exitCode, 0);
  const size_t end = First("EndOfGame");
  ASSERT_EQ(end, kQueueFrame + 1);
  EXPECT_EQ(facts_[90].state, "EndOfGame") << "until the key";
  EXPECT_TRUE(screens_.empty()) << "the real load screen answered";
  const size_t load = First("GameIO", end);
  ASSERT_LT(load, facts_.size()) << "the key opened the load screen";
  EXPECT_GT(load, 90u) << "opened by the key at 90";
  EXPECT_EQ(facts_[load].ioMode, 0) << "load";
  EXPECT_EQ(facts_.back().state, "GameIO") << "it waits for the player's choice";
  EXPECT_FALSE(r.quitRequested);
  EXPECT_FALSE(saves_.Exists("savegame~autosave.gam")) << "game over leaves nothing to continue";
}

TEST_F(ShortScreensRun, TheSecondEndingAsksTheLauncherToEndTheRun) {
  const host::RunResult r = Run("short_screen", kSquareStart, {{525, 0}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(First("EndOfGame"), kQueueFrame + 1);
  EXPECT_TRUE(r.quitRequested);
  EXPECT_GT(r.requests.count(0x10001), 0u);
  EXPECT_LT(facts_.size(), 240u) << "the run ends before its script";
  EXPECT_TRUE(saves_.Exists("savegame~autosave.gam")) << "an ending keeps the finished game";
}

}  // namespace

// ---- golden frames ----
//
// CRC-32s of the logical picture at frames of each run. A new table, when
// a picture was meant to change:
//   VARNOLT_PRINT_GOLDEN=1 build/tests/e2e_tests --gtest_filter='ShortScreensRun.Golden*'
namespace {

struct Golden {
  const Screen* screen;
  const char* name;
  const char* script;
  WalkStart at;
  std::vector<Code> codes;
  std::vector<std::pair<uint32_t, uint32_t>> hashes;  // frame, CRC-32
};

const Golden kGolden[] = {
    // the thought at the end of its fade-in, then the overview
    {&kSquare, "zoom", "zoom_hills", kByTheChest, {}, {{48, 0xEC12B1DD}, {70, 0x6E1B6D36}}},
    {&kWide, "zoom", "zoom_hills", kByTheChest, {}, {{48, 0x464BAEAC}, {70, 0x6726D20C}}},
    {&kTall, "zoom", "zoom_hills", kByTheChest, {}, {{48, 0x1A800265}, {70, 0xFAE62014}}},
    // the outline, both pictures, the outline alone again (phase 3 waits), the fade out
    {&kSquare, "rest", "short_screen", kSquareStart, {{522, 0}, {520, 0}},
     {{60, 0x299384A8}, {100, 0x09C80E93}, {150, 0x299384A8}, {200, 0x6DDFC8AE}}},
    {&kSquare, "chest", "short_screen", kSquareStart, {{259, 50}}, {{60, 0x43179831}}},
    {&kSquare, "toll", "short_screen", kSquareStart, {{260, 30}}, {{60, 0xC4FC2A82}}},
    {&kSquare, "idol", "short_screen", kSquareStart, {{523, 0}}, {{60, 0xFF917DF5}}},
    {&kSquare, "ending", "short_screen", kSquareStart, {{525, 0}}, {{60, 0x7D78C999}}},
};

TEST_F(ShortScreensRun, GoldenFramesOfEachRun) {
  const bool print = getenv("VARNOLT_PRINT_GOLDEN") != nullptr;
  for (const Golden& g : kGolden) {
    std::vector<uint32_t> frames;
    for (const auto& h : g.hashes) frames.push_back(h.first);
    const host::RunResult r = Run(g.script, g.at, g.codes, *g.screen, frames, g.name);
    std::string row;
    for (const auto& [frame, crc] : g.hashes) {
      const auto got = r.hashes.find(frame);
      const uint32_t value = got != r.hashes.end() ? got->second : 0;
      row += "{" + std::to_string(frame) + ", " + HashText(value) + "}, ";
      if (!print) {
        EXPECT_EQ(HashText(value), HashText(crc))
            << g.name << " on " << g.screen->mode << " frame " << frame << ": " << ShotPath(g.name, *g.screen, frame);
      }
    }
    if (print) printf("    %s %c: {%s}\n", g.name, g.screen->mode, row.substr(0, row.size() - 2).c_str());
  }
}

}  // namespace
