// Save games in the middle of a walk through the module's entry: slot 0
// saved and loaded back by the test's hook, as the save and load screens
// will (World::SaveGame; World::LoadGame, then the hero's level entered),
// and a walk continued by the next run over the same save directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playfield/collision.h"
#include "tests/e2e/demo_walk_run.h"
#include "tests/support/temp_dir.h"

namespace {

struct WalkFacts {
  std::string state, cell;
  uint32_t level = 0;
  int32_t money = 0, doorShut = -1, continuePossible = -1;
};

class SavedWalk : public DemoWalkRun {
 protected:
  void SetUp() override { saveDir_ = saves_.path(); }

  WalkFacts Facts() {
    WalkFacts f;
    f.state = Current();
    f.cell = HeroCell();
    f.level = world_->CurrentLevelUid();
    f.money = HeroOf()->nMoney;
    const MapLevel* level = world_->CurrentLevel();
    f.doorShut = f.level == kVillageUid ? IsBlockedAt(3 * 32 + 16, 4 * 32 + 16, nullptr, level, 0) : -1;
    f.continuePossible = world_->Saves().continuePossible;
    return f;
  }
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
    if (frame == 60) HeroOf()->nMoney += 50;  // as a gold trigger gives
    if (frame == 150) {
      seen_.push_back(Facts());
      Load("savegame\\save0.dat");
      ASSERT_EQ(world_->SaveGame("savegame\\save1.dat"), 1);
    }
    if (frame == 151) resaved = saves_.Read("savegame~save1.dat");
    seen_.push_back(Facts());
  });
  EXPECT_EQ(r.exitCode, 0);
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

}  // namespace
