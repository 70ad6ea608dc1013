// One walk of the demo world through the module's entry, for the runs that
// follow a script frame by frame: the headless runner over build/data.zip
// runs commands 0 and 1, the walk's start (tests/support/walk_startup.h)
// puts the hero on its cell, the input script
// (tests/e2e/scripts/<name>.txt) plays on the virtual clock, and a test's
// hook looks at the module before every frame. Command 4 ends the run.
// Golden hashes are checked and printed as in walk_script_test.cpp.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/action_arguments.h"
#include "game/game.h"
#include "game/item.h"
#include "game/world.h"
#include "host/headless_runner.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/npc.h"
#include "screens/item_state.h"
#include "game/npc_record.h"
#include "tests/e2e/demo_screens.h"
#include "tests/support/walk_startup.h"

constexpr uint32_t kVillageUid = 0x1201, kHillsUid = 0x1202, kUpperUid = 0x1203;

struct Walk {
  const char* script;  // tests/e2e/scripts/<script>.txt
  uint32_t levelUid = kVillageUid;
  int32_t x = 8, y = 6;  // the hero's start cell
  int32_t facing = 20;
  const Screen* screen = &kSquare;
  bool place = true;  // false: where command 1 left the game (a continued run)
};

class DemoWalkRun : public ::testing::Test {
 protected:
  void TearDown() override { ForgetWalkGlobals(); }  // the heap went with the arena

  // Plays the walk; `setup` runs once the hero stands on its cell, `each`
  // before every frame with its number. Frames in `hashes` are hashed and
  // written as PNGs.
  host::RunResult Play(const Walk& walk, std::function<void()> setup = {},
                       std::function<void(uint32_t)> each = {}, const std::vector<uint32_t>& hashes = {}) {
    host::RunOptions o;
    o.launcher = DemoOptions(walk.screen->mode, walk.screen->width, walk.screen->height);
    o.launcher.arenaBytes = 48u << 20;
    o.launcher.heapRegions = {24u << 20};
    o.launcher.saveDir = saveDir_;
    o.quiet = true;
    host::KeyLayout keys;
    keys.mode = walk.screen->mode;
    keys.screenHeight = walk.screen->height;
    const host::ScriptResult script = host::LoadInputScript(ScriptPath(walk.script), keys);
    EXPECT_TRUE(script.error.empty()) << script.error;
    o.script = script;
    o.frames = script.end.frame;
    for (uint32_t f : hashes) {
      o.hashes.frames.insert(f);
      o.screenshots.emplace(f, ShotPath(walk, f));
    }
    screens_.clear();
    host::HeadlessRunner runner(o);
    runner.SetAfterInit([&](host::Launcher&) {
      Begin(walk);
      if (setup) setup();
    });
    runner.SetBeforeFrame([&](host::Launcher&, uint32_t frame) {
      if (each) each(frame);
    });
    return runner.Run();
  }

  static std::string ScriptPath(const std::string& name) {
    return VARNOLT_SOURCE_DIR "/tests/e2e/scripts/" + name + ".txt";
  }
  static std::string ShotPath(const Walk& walk, uint32_t frame) {
    return testing::TempDir() + "varnolt_walk_" + walk.script + "_" + walk.screen->mode + "_" +
           std::to_string(walk.x) + "_" + std::to_string(walk.y) + "_" + std::to_string(frame) + ".png";
  }

  // The hashes of the run at the frames of `golden` against it; with
  // VARNOLT_PRINT_GOLDEN set, prints the row instead.
  void ExpectGolden(const Walk& walk, const host::RunResult& run,
                    const std::vector<std::pair<uint32_t, uint32_t>>& golden) {
    const bool print = getenv("VARNOLT_PRINT_GOLDEN") != nullptr;
    std::string row;
    for (const auto& [frame, crc] : golden) {
      const auto got = run.hashes.find(frame);
      const uint32_t value = got != run.hashes.end() ? got->second : 0;
      row += "{" + std::to_string(frame) + ", " + Hex(value) + "}, ";
      if (!print) {
        EXPECT_EQ(Hex(value), Hex(crc)) << walk.script << " on " << walk.screen->mode << " frame " << frame << ": "
                                        << ShotPath(walk, frame);
      }
    }
    if (print) printf("%s %c: {%s}\n", walk.script, walk.screen->mode, row.substr(0, row.size() - 2).c_str());
  }
  static std::string Hex(uint32_t crc) {
    char text[16];
    snprintf(text, sizeof text, "0x%08X", crc);
    return text;
  }

  // ---- what the hooks look at ----
  const char* Current() const {
    const GameState* state = game_->CurrentState();
    return state != nullptr ? state->Name() : "none";
  }
  // The item notice while "Item" is current: "<return state> <item's name>
  // <amount>" ("gold" for money; empty otherwise).
  std::string NoticeShown() const {
    const GameState* state = game_->CurrentState();
    if (!StateIsNamed(state, "Item")) return "";
    const ItemNotice* notice = static_cast<const ItemState*>(state)->Notice();
    if (notice == nullptr) return "closed";
    const char* back = notice->returnState != nullptr ? notice->returnState : "";
    const Item* item = notice->itemUid != 0 ? world_->GetItem(notice->itemUid) : nullptr;
    const char* what = notice->itemUid == 0 ? "gold" : item != nullptr && item->name != nullptr ? item->name : "?";
    return std::string(back) + " " + what + " " + std::to_string(notice->amount);
  }
  Hero* HeroOf() const { return world_->GetHero(); }
  // The hero's cell as the walk's triggers see it.
  std::string HeroCell() const {
    const Hero* hero = HeroOf();
    return std::to_string((hero->PosX + 16) / 32) + ":" + std::to_string((hero->PosY + 26) / 32);
  }
  Npc* PersonNamed(const char* name) const {
    MapLevel* level = world_->CurrentLevel();
    for (int i = 0; level != nullptr && i < level->people.Count(); ++i) {
      Npc* person = level->people.At(i);
      if (person->record != nullptr && person->record->name != nullptr && strcmp(person->record->name, name) == 0) {
        return person;
      }
    }
    return nullptr;
  }
  // "name arg" of every stand-in entered, in order.
  std::vector<std::string> Entered() const {
    std::vector<std::string> names;
    for (const StandInEntry& e : screens_) names.push_back(e.name + " " + std::to_string(e.arg));
    return names;
  }

  std::string saveDir_;  // the launcher's save directory; empty: memory only
  Game* game_ = nullptr;
  World* world_ = nullptr;
  std::vector<StandInEntry> screens_;

 private:
  void Begin(const Walk& walk) {
    game_ = gGame;
    world_ = game_->GetWorld();
    if (!walk.place) {
      RegisterStandIns(game_, &screens_);
      return;
    }
    WalkStart at;
    at.levelUid = walk.levelUid, at.x = walk.x, at.y = walk.y, at.facing = walk.facing;
    StartWalkGame(at, &screens_);
  }
};
