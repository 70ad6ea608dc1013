// Save games in the middle of a walk through the module's entry: slot 0
// saved and loaded back by the test's hook, as the save and load screens
// will (World::SaveGame; World::LoadGame, then the hero's level entered),
// and a walk continued by the next run over the same save directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "playfield/collision.h"
#include "playfield/monster.h"
#include "tests/e2e/demo_walk_run.h"
#include "tests/support/temp_dir.h"

namespace {

// A snapshot the hook takes during the run, so the checks can wait until Play has returned.
// doorShut is -1 away from the village.
struct WalkFacts {
  std::string state, cell;
  uint32_t level = 0;
  int32_t money = 0, doorShut = -1, continuePossible = -1;
};

class SavedWalk : public DemoWalkRun {
 protected:
  // The directory belongs to the fixture rather than to a run, so a second Play in the same test
  // finds the files the first one left.
  void SetUp() override { saveDir_ = saves_.path(); }

  WalkFacts Facts() {
    WalkFacts f;
    f.state = Current();
    f.cell = HeroCell();
    f.level = world_->CurrentLevelUid();
    f.money = HeroOf()->nMoney;
    const MapLevel* level = world_->CurrentLevel();
    // The point is 112, 144, the middle of cell 3:4 with 32-pixel cells, which is the doorway. On
    // another level the same point says nothing about this door.
    f.doorShut = f.level == kVillageUid ? IsBlockedAt(3 * 32 + 16, 4 * 32 + 16, nullptr, level, 0) : -1;
    f.continuePossible = world_->Saves().continuePossible;
    return f;
  }
  // LoadGame has to come first, because the level and position entered next are read from the
  // loaded hero. A failed ASSERT returns from Load alone, so the calling hook still goes on.
  void Load(const char* path) {
    ASSERT_EQ(world_->LoadGame(path), 1);
    const Hero* hero = HeroOf();
    ASSERT_NE(hero->level, nullptr);
    game_->GoToLevel(hero->level->Uid(), hero->PosX, hero->PosY, hero->DrawDir);
  }

  TempDir saves_;
  std::vector<WalkFacts> seen_;
};

TEST_F(SavedWalk, ASlotSavedMidWalkLoadsBackAndSavesTheSameBytes) {
  Walk walk{"save_and_load"};
  walk.x = 5, walk.y = 6, walk.facing = 10;
  std::string saved, resaved;
  const host::RunResult r = Play(walk, {}, [&](uint32_t frame) {
    if (frame == 20) {
      ASSERT_EQ(world_->SaveGame("savegame\\save0.dat"), 1);
    }
    if (frame == 21) saved = saves_.Read("savegame~save0.dat");
    // Given after the slot was written: the money goes from 20 to 70 and has to fall back to 20
    // with the load.
    if (frame == 60) HeroOf()->nMoney += 50;  // as a gold trigger gives
    if (frame == 150) {
      // Frame 150 is noted twice, here before the load and at the hook's end after it. So
      // seen_[150] and seen_[151] are the two sides of the load, and a later frame f sits at index
      // f + 1.
      seen_.push_back(Facts());
      Load("savegame\\save0.dat");
      ASSERT_EQ(world_->SaveGame("savegame\\save1.dat"), 1);
    }
    if (frame == 151) resaved = saves_.Read("savegame~save1.dat");
    seen_.push_back(Facts());
  });
  EXPECT_EQ(r.exitCode, 0);
  // 170 frames and the extra entry of frame 150.
  ASSERT_EQ(seen_.size(), 171u);
  EXPECT_EQ(seen_[20].doorShut, 1);
  EXPECT_EQ(seen_[130].doorShut, 0) << "the lever opened the door";
  const WalkFacts& before = seen_[150];
  EXPECT_EQ(before.cell, "3:4") << "in the doorway";
  EXPECT_EQ(before.money, 70);
  const WalkFacts& loaded = seen_[151];
  EXPECT_EQ(loaded.state, "Walking");
  EXPECT_EQ(loaded.level, kVillageUid);
  EXPECT_EQ(loaded.cell, "5:6") << "back where the slot was saved";
  EXPECT_EQ(loaded.money, 20);
  EXPECT_EQ(loaded.doorShut, 1) << "the door is shut again";
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(resaved, saved) << "the village has no monsters to send home";
  EXPECT_EQ(seen_.back().doorShut, 1);
}

TEST_F(SavedWalk, TheNextRunContinuesWhereTheWalkStopped) {
  Walk first{"continue_first"};
  EXPECT_EQ(Play(first, {}, [&](uint32_t) { seen_.push_back(Facts()); }).exitCode, 0);
  ASSERT_EQ(seen_.size(), 120u);
  // A copy, because seen_ is cleared before the second run and a reference into it would dangle.
  const WalkFacts stopped = seen_[79];
  EXPECT_EQ(stopped.state, "Walking");
  EXPECT_NE(stopped.cell, "8:6") << "it walked";
  EXPECT_EQ(seen_.back().state, "Menu");
  EXPECT_EQ(seen_.back().continuePossible, 1) << "the menu key";
  EXPECT_TRUE(saves_.Exists("savegame~autosave.gam")) << "the shutdown's save";

  seen_.clear();
  Walk next{"continue_next"};
  next.place = false;
  EXPECT_EQ(Play(next, {}, [&](uint32_t) { seen_.push_back(Facts()); }).exitCode, 0);
  ASSERT_EQ(seen_.size(), 120u);
  EXPECT_EQ(seen_[0].state, "Menu");
  EXPECT_EQ(seen_[0].continuePossible, 1);
  EXPECT_EQ(seen_[0].level, kVillageUid);
  EXPECT_EQ(seen_[0].cell, stopped.cell) << "the game the first run left";
  EXPECT_EQ(seen_[65].state, "Menu") << "the first key focuses the menu";
  EXPECT_EQ(seen_.back().state, "Walking") << "Continue";
  EXPECT_EQ(seen_.back().cell, stopped.cell);
}

TEST_F(SavedWalk, ASlotLoadedOnTheHillsSendsItsMonstersHome) {
  Walk walk{"hills_save_and_load", kHillsUid, 17, 9, 10};
  std::string saved, resaved;
  std::vector<std::string> homes;  // "x:y home x:y" of each Hills monster, saved and loaded
  // Each monster's entry ends with a semicolon, so counting semicolons counts monsters.
  const auto look = [&] {
    std::string all;
    const MapLevel* hills = world_->GetLevel(kHillsUid);
    for (int i = 0; i < hills->monsters.Count(); ++i) {
      const Monster* m = hills->monsters.At(i);
      all += std::to_string(m->PosX) + ":" + std::to_string(m->PosY) + " " + std::to_string(m->homeX) + ":" +
             std::to_string(m->homeY) + ";";
    }
    homes.push_back(all);
  };
  const host::RunResult r = Play(walk, {}, [&](uint32_t frame) {
    if (frame == 20) {
      ASSERT_EQ(world_->GetLevel(kHillsUid)->monsters.Count(), 1);
      Monster* slime = world_->GetLevel(kHillsUid)->monsters.At(0);
      // 192:352 becomes 256:384 while the home stays, so the slot holds a monster that the load
      // has to move.
      slime->PosX += 64, slime->PosY += 32;  // as a chase leaves it
      look();
      ASSERT_EQ(world_->SaveGame("savegame\\save0.dat"), 1);
    }
    if (frame == 21) saved = saves_.Read("savegame~save0.dat");
    if (frame == 150) {
      seen_.push_back(Facts());
      Load("savegame\\save0.dat");
      ASSERT_EQ(world_->SaveGame("savegame\\save1.dat"), 1);
    }
    if (frame == 151) {
      resaved = saves_.Read("savegame~save1.dat");
      look();
      seen_.push_back(Facts());
    }
  });
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen_.size(), 2u);
  ASSERT_EQ(homes.size(), 2u);
  EXPECT_EQ(homes[0], "256:384 192:352;") << "the slime, moved off its home";
  EXPECT_NE(seen_[0].cell, "17:9") << "it walked";
  EXPECT_EQ(seen_[1].level, kHillsUid);
  EXPECT_EQ(seen_[1].cell, "17:9") << "back where the slot was saved";
  ASSERT_FALSE(homes[1].empty()) << "the slime";
  // For "192:352 192:352;" gap is 7 and end is 15, so both substrings are the seven characters
  // around the space, and at becomes 16, the size, which ends the loop. An empty text would check
  // nothing, hence the ASSERT before it.
  for (size_t at = 0; at < homes[1].size();) {
    const size_t end = homes[1].find(';', at), gap = homes[1].find(' ', at);
    EXPECT_EQ(homes[1].substr(at, gap - at), homes[1].substr(gap + 1, end - gap - 1)) << "at home: " << homes[1];
    at = end + 1;
  }
  ASSERT_FALSE(saved.empty());
  const auto count = [](const std::string& text) { return std::count(text.begin(), text.end(), ';'); };
  EXPECT_EQ(count(homes[1]), count(homes[0])) << "no monster twice";
  // Also keeps resaved[i] in range in the loop below.
  ASSERT_EQ(resaved.size(), saved.size()) << "the same records";
  size_t differ = 0;
  for (size_t i = 0; i < saved.size(); ++i) differ += saved[i] != resaved[i];
  EXPECT_GT(differ, 0u) << "the slime saved off its home";
  // One monster allows 4 bytes. As plain integers 256 and 192 differ in two bytes, 384 and 352 in
  // one.
  EXPECT_LE(differ, size_t(4 * count(homes[0]))) << "only the monsters' places";
}

}  // namespace
