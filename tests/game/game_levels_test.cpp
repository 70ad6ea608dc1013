// The game's levels, camera and map block cache over fixture regions.
#include <gtest/gtest.h>

#include <string>

#include "game/action.h"
#include "game/game.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/npc.h"
#include "tests/game/game_fixture.h"

namespace {

class GameLevelTest : public GameTest {
 protected:
  // A game started on a level of that side, walking.
  MapLevel* Walk(int32_t side, LevelCell fill = {}) {
    MapLevel* level = Region(0x40, "Meadows", {{0x41, side, side}}, fill);
    MakeGame();
    AddState("Walking");
    Start();
    // Start asks for "Menu", which is not registered here, so no state is current until this
    // switch. Without a current state UpdateMapBlocks builds nothing and the block tests would
    // count zero.
    game_->SwitchState("Walking", 0);
    return level;
  }
  // Only the fields are written here; neither the camera nor the blocks follow until the test
  // calls UpdateCamera.
  void PutHero(int32_t x, int32_t y) {
    HeroOf()->PosX = x;
    HeroOf()->PosY = y;
  }
  // Quick calls until one builds nothing; how many pieces they built.
  int BuildQuickly(int32_t x, int32_t y) {
    int pieces = 0;
    // The limit of 200 ends the loop should the game never report 0. The largest window asked for
    // here needs 50 calls that build and one more that returns 0.
    for (int n = 0; n < 200; ++n) {
      const int built = game_->UpdateMapBlocks(x, y, 1, 0);
      if (built == 0) break;
      EXPECT_EQ(built, 1);
      pieces += built;
    }
    return pieces;
  }
  int Blocks() const { return game_->Blocks().GroundCount() + game_->Blocks().ObjectCount(); }
};

// ---- the block cache ----

TEST_F(GameLevelTest, AJumpBuildsTheWholeWindowAndQuickModeOnePiecePerCall) {
  Walk(30);
  // Blocks that already exist are not counted by UpdateMapBlocks, so the cache is emptied before
  // the pieces are counted.
  game_->ClearMapBlocks();
  // 480, 480: blocks 3..6 each way, 16 ground and 16 object blocks.
  EXPECT_EQ(game_->UpdateMapBlocks(480, 480, 0, 0), 32);
  EXPECT_EQ(game_->UpdateMapBlocks(480, 480, 0, 0), 0) << "an unchanged window builds nothing";
  EXPECT_EQ(game_->UpdateMapBlocks(480, 480, 0, 1), 0) << "forced, nothing is missing";
  game_->ClearMapBlocks();
  // Quick mode looks 32 pixels further: blocks 3..7 each way.
  EXPECT_EQ(BuildQuickly(480, 480), 50);
  EXPECT_EQ(game_->Blocks().GroundCount(), 25);
  EXPECT_EQ(game_->UpdateMapBlocks(480, 480, 1, 0), 0);
  // The arguments are column, then row: block (4, 6) has its corner at pixel 384, 576.
  const Sprite* ground = game_->Blocks().Ground(4, 6);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->x, 4 * 96);
  EXPECT_EQ(ground->y, 6 * 96);
  EXPECT_EQ(ground->layer, game_->GroundLayer());
}

TEST_F(GameLevelTest, OnlyBlocksStartingInsideTheLevelAreBuilt) {
  struct Case {
    int32_t side;
    int ground;
  };
  // A block is 3 cells wide, so block n starts at cell 3n. With side 3, block 1 would start at
  // cell 3, just outside, which leaves one block. With side 4 or 5 it starts inside, so 2 x 2 are
  // built even though they reach past the edge. With side 150 the window is the limit, at 4 x 4.
  for (const Case& c : {Case{3, 1}, Case{4, 4}, Case{5, 4}, Case{150, 16}}) {
    SCOPED_TRACE(c.side);
    // Doubling the side keeps the uids of the cases apart: side 3 takes 0x106 for the region and
    // 0x107 for the level, side 4 takes 0x108 and 0x109.
    MapLevel* level = Region(0x100 + uint32_t(c.side) * 2, "Plain", {{0x101 + uint32_t(c.side) * 2, c.side, c.side}});
    // The game is made once, and only after the first region exists, because Start ends in a
    // critical error when the story has no level.
    if (game_ == nullptr) {
      MakeGame();
      AddState("Walking");
      Start();
      game_->SwitchState("Walking", 0);
    }
    game_->GoToLevel(level->Uid(), 0, 0, kFacingDown);
    // GoToLevel can build blocks around the hero by itself, so they are dropped and the window at
    // 0, 0 is built afresh.
    game_->ClearMapBlocks();
    game_->UpdateMapBlocks(0, 0, 0, 0);
    EXPECT_EQ(game_->Blocks().GroundCount(), c.ground);
  }
}

TEST_F(GameLevelTest, ALevelWithoutCellsGetsNoBlocks) {
  MapLevel* huge = Region(0x60, "Beyond", {{0x61, 200, 200}});
  Walk(9);
  game_->GoToLevel(huge->Uid(), 4000, 4000, kFacingDown);
  EXPECT_EQ(game_->LoadedLevel(), huge);
  // The level counts as loaded although its cells are null, so the camera and the block cache must
  // both cope with a loaded level that has no cells. The forced call below shows that the 0 does
  // not come from an unchanged window.
  EXPECT_EQ(huge->cells, nullptr);
  game_->UpdateCamera();
  EXPECT_EQ(game_->UpdateMapBlocks(6000, 6000, 0, 1), 0);
  EXPECT_EQ(Blocks(), 0);
}

TEST_F(GameLevelTest, WalkingAwayFreesBeyondTheRadiusAndPausedStreamingFreesNothing) {
  Walk(150);
  game_->ClearMapBlocks();
  game_->UpdateMapBlocks(480, 480, 0, 0);
  ASSERT_NE(game_->Blocks().Ground(3, 3), nullptr);
  game_->UpdateMapBlocks(480 + 96 * 7, 480, 0, 0);  // centre block 12: block 3 is 9 away
  EXPECT_EQ(game_->Blocks().Ground(3, 3), nullptr);
  EXPECT_EQ(game_->Blocks().Objects().Upper(3, 3), nullptr);
  // Block 6 is 6 columns from the centre block 12 and stays, while block 3 at 9 columns is freed.
  // It was built by the first call, since the window around block 12 does not reach back that far.
  EXPECT_NE(game_->Blocks().Ground(6, 3), nullptr) << "within the radius";
  // Pausing stops only the freeing. The window around pixel 4000, near block 41, is still built,
  // so the count rises while the old blocks stay.
  game_->streamingPaused = true;
  const int before = game_->Blocks().GroundCount();
  game_->UpdateMapBlocks(4000, 4000, 0, 0);
  EXPECT_NE(game_->Blocks().Ground(6, 3), nullptr);
  EXPECT_GT(game_->Blocks().GroundCount(), before);
  game_->ClearMapBlocks();
  EXPECT_EQ(Blocks(), 0) << "blocks far apart are all cleared";
}

TEST_F(GameLevelTest, NoBlocksWithoutAStateOrInTheMenuOrInventory) {
  Walk(30);
  // The cast gives all entries of the list the same type, const char*; a bare nullptr would keep
  // the list's type from being deduced. The null entry stands for no state at all.
  for (const char* name : {"Menu", "Inventory", (const char*)nullptr}) {
    SCOPED_TRACE(name ? name : "no state");
    game_->ClearMapBlocks();
    if (name != nullptr) {
      Enter(name);
    } else {
      game_->SwitchState(nullptr, 0);
    }
    // The call is forced, so the 0 comes from the state and not from the check for an unchanged
    // window.
    EXPECT_EQ(game_->UpdateMapBlocks(480, 480, 0, 1), 0);
    EXPECT_EQ(Blocks(), 0);
  }
  Enter("Talking");
  EXPECT_GT(game_->UpdateMapBlocks(480, 480, 0, 1), 0);
}

TEST_F(GameLevelTest, AnimatedObjectsShowThePhase) {
  LevelCell fill = {};
  fill.animatedObject = 1;
  Walk(9, fill);
  game_->UpdateCamera();
  const SpriteRefList* animated = game_->Blocks().Objects().Animated(0, 0);
  ASSERT_NE(animated, nullptr);
  ASSERT_GT(animated->Count(), 0);
  // The frame is copied before the ticks because the same sprite is changed in place. Ten frame
  // ticks move the phase from 0 to 1, and the sprite's frame goes with it without the block being
  // built again.
  const int32_t first = animated->At(0)->sprite->frame;
  for (int i = 0; i < 10; ++i) game_->FrameTick();
  EXPECT_EQ(game_->AnimationPhase(), 1);
  EXPECT_EQ(animated->At(0)->sprite->frame, 1);
  EXPECT_EQ(first, 0);
}

// ---- the camera ----

TEST_F(GameLevelTest, TheLayersFollowTheHeroWithinTheLevelBounds) {
  Walk(50);
  struct Case {
    int32_t x, y;
    int32_t ox, oy;
  };
  // In mid level the origin is the hero less 157 and 144, so 500, 500 gives 343, 356. At 0, 0 that
  // would be -157, -144, but the origin is held at -5, -11. At 1600, 1600, the far corner of 50
  // cells, it would be 1443, 1456 and is held at 1285, 1311.
  for (const Case& c : {Case{500, 500, 343, 356}, Case{0, 0, -5, -11}, Case{1600, 1600, 1285, 1311}}) {
    PutHero(c.x, c.y);
    game_->UpdateCamera();
    EXPECT_EQ(game_->GroundLayer()->originX, c.ox);
    EXPECT_EQ(game_->GroundLayer()->originY, c.oy);
    EXPECT_EQ(game_->ObjectLayer()->originX, c.ox);
    EXPECT_EQ(game_->ObjectLayer()->originY, c.oy);
  }
}

TEST_F(GameLevelTest, AnOverrideHoldsWhileTheQueueHasActionsAndTheCameraEasesBack) {
  Walk(50);
  PutHero(400, 400);
  game_->UpdateCamera();
  Action action;
  game_->Queue().QueueAction(&action);
  // The camera moves at most 2 pixels per update on each axis, so from 400, 400 the first update
  // gives 402, 398. Five updates reach x 410 and three reach y 394; the rest of the ten below show
  // that it then stays there.
  game_->SetCameraOverride(410, 394);
  game_->UpdateCamera();
  EXPECT_TRUE(game_->CameraFollowing());
  EXPECT_EQ(game_->CameraX(), 402);
  EXPECT_EQ(game_->CameraY(), 398);
  for (int i = 0; i < 10; ++i) game_->UpdateCamera();
  EXPECT_EQ(game_->CameraX(), 410);
  EXPECT_EQ(game_->CameraY(), 394);
  EXPECT_TRUE(game_->CameraOverridden());
  // An empty queue releases the override at the next update, which already takes the first step
  // back: 410, 394 becomes 408, 396. Four more updates bring x home to 400, and one that moves
  // nothing is needed to end the ease.
  game_->Queue().PopAction();
  game_->UpdateCamera();
  EXPECT_FALSE(game_->CameraOverridden());
  EXPECT_FALSE(game_->CameraFollowing());
  EXPECT_EQ(game_->CameraX(), 408);
  EXPECT_EQ(game_->CameraY(), 396);
  for (int i = 0; i < 4; ++i) game_->UpdateCamera();
  EXPECT_EQ(game_->CameraX(), 400);
  EXPECT_EQ(game_->CameraY(), 400);
  EXPECT_GT(game_->EaseFrames(), 0);
  game_->UpdateCamera();
  EXPECT_EQ(game_->EaseFrames(), 0) << "the ease ends once it does not move";
}

TEST_F(GameLevelTest, AnOverrideOnColumnOrRowZeroIsHeldAndReleasedLikeAnyOther) {
  Walk(50);
  PutHero(40, 40);
  game_->UpdateCamera();
  Action action;
  game_->Queue().QueueAction(&action);
  // From 40, 40 one step of 2 pixels towards column 0 and row 320 gives 38, 42.
  game_->SetCameraOverride(0, 320);
  game_->UpdateCamera();
  EXPECT_EQ(game_->CameraX(), 38);
  EXPECT_EQ(game_->CameraY(), 42);
  game_->Queue().PopAction();
  game_->UpdateCamera();
  EXPECT_FALSE(game_->CameraOverridden()) << "(0, 320) does not hold the camera for good";
  // The override is set here while the queue is still empty. It survives because the queue is
  // looked at in UpdateCamera, by which time the action is there.
  game_->SetCameraOverride(0, 0);
  game_->Queue().QueueAction(&action);
  game_->UpdateCamera();
  EXPECT_TRUE(game_->CameraFollowing()) << "(0, 0) is a point like any other";
  // The queue was handed the address of a local, so it is emptied before the test body ends and
  // TearDown exits the game.
  game_->Queue().Clear();
}

TEST_F(GameLevelTest, AFrozenCameraStaysAndAnotherStateIgnoresTheOverride) {
  Walk(50);
  PutHero(400, 400);
  game_->UpdateCamera();
  game_->cameraFrozen = true;
  PutHero(700, 700);
  game_->UpdateCamera();
  EXPECT_EQ(game_->CameraX(), 400);
  game_->cameraFrozen = false;
  Enter("Shop");
  Action action;
  game_->Queue().QueueAction(&action);
  game_->SetCameraOverride(100, 100);
  // The override and a queued action are both in place, yet outside "Walking" the camera goes
  // straight to the hero, from 400 to 700 in one update instead of by steps of 2.
  game_->UpdateCamera();
  EXPECT_FALSE(game_->CameraFollowing());
  EXPECT_EQ(game_->CameraX(), 700);
  game_->Queue().Clear();
}

// ---- levels ----

TEST_F(GameLevelTest, TheHeroWalksWhereAnyNameHoldsVerworld) {
  struct Case {
    const char* region;
    const char* map;
    const char* level;
    int32_t speed;
  };
  // The match is on the lower case letters "verworld" anywhere in the region's, map's or level's
  // name. "Neverworld" and "The Overworld" contain them and give speed 0; "Verworld" and
  // "VERWORLD" differ in case, and "ver world" has a space, so they give 1.
  const Case kCases[] = {
      {"Meadows", "map", "field", 1},          {"Meadows", "map", "Neverworld", 0},
      {"Meadows", "The Overworld", "field", 0}, {"overworld caves", "map", "field", 0},
      {"Meadows", "map", "Verworld", 1},       {"Meadows", "map", "VERWORLD", 1},
      {"Meadows", "map", "ver world", 1},
  };
  Walk(9);
  uint32_t uid = 0x200;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.region) + " / " + c.map + " / " + c.level);
    MapRegion* region = AddRegion(c.region, uid);
    Map* map = AddMap(region, c.map, uid + 1);
    AddLevel(map, c.level, uid + 2, 6, 6);
    game_->GoToLevel(uid + 2, 0, 0, kFacingDown);
    EXPECT_EQ(HeroOf()->speed, c.speed);
    // Each case takes three uids in a row, for region, map and level, so steps of 0x10 never make
    // two cases meet.
    uid += 0x10;
  }
}

TEST_F(GameLevelTest, LayersAreSizedToTheLevelAndAtLeastTheScreen) {
  Walk(5);
  MapLevel* wide = Region(0x60, "Wide", {{0x61, 30, 20}});
  // Five cells give a width of 6 * 32 = 192 and a height of 5 * 32 + 92 = 252. Both are below the
  // surface's 320, so 320 is used.
  EXPECT_EQ(game_->GroundLayer()->w, 320);
  EXPECT_EQ(game_->GroundLayer()->h, 320);
  game_->GoToLevel(wide->Uid(), 100, 100, kFacingDown);
  EXPECT_EQ(game_->GroundLayer()->w, 31 * 32);
  EXPECT_EQ(game_->GroundLayer()->h, 20 * 32 + 92);
  EXPECT_EQ(game_->ObjectLayer()->w, 31 * 32);
  EXPECT_EQ(game_->ObjectLayer()->h, 20 * 32 + 92);
}

TEST_F(GameLevelTest, PeopleStandAtHomeWithTheirSpritesAndTheRegionIsRemembered) {
  Walk(9);
  MapLevel* hills = Region(0x60, "Hills", {{0x61, 12, 12}});
  world_->Settings().graphicsQuality = 1;
  AddNpc(0x900);
  // The entry must be there before the travel, since people are placed when the level is loaded.
  // Of its two positions the second, 64, 72, is where the person stands.
  world_->SavedNpcs().Add({0x900, hills->Uid(), 40, 50, 64, 72});
  game_->GoToLevel(hills->Uid(), 100, 100, kFacingDown);
  ASSERT_EQ(hills->people.Count(), 1);
  const Npc* person = hills->people.At(0);
  EXPECT_EQ(person->PosX, 64);
  EXPECT_EQ(person->PosY, 72);
  ASSERT_NE(person->sprite, nullptr);
  EXPECT_EQ(person->layer, game_->ObjectLayer());
  EXPECT_STREQ(game_->LastRegionName(), "Hills");
  EXPECT_GT(Blocks(), 0) << "with memory to spare travel builds around the hero at once";
}

TEST_F(GameLevelTest, UnloadingFreesTheLoadedLevelEvenAfterTheHerosLevelChanged) {
  MapLevel* meadow = Walk(9);
  MapLevel* hills = Region(0x60, "Hills", {{0x61, 12, 12}});
  AddNpc(0x900);
  world_->SavedNpcs().Add({0x900, meadow->Uid(), 40, 50, 40, 50});
  // Walk loaded the meadow before the person had an entry, so the hero travels to the same level
  // again to have the person placed.
  game_->GoToLevel(meadow->Uid(), 10, 10, kFacingDown);
  const Npc* person = meadow->people.At(0);
  ASSERT_NE(person->sprite, nullptr);
  world_->PlaceHero(hills->Uid(), 20, 20, kFacingUp);  // as a loaded save does
  // The world now names the hills as current while the meadow is still the loaded one. Unloading
  // must go by the loaded level, or the meadow's cells and sprites would stay behind; LoadLevel
  // afterwards goes by the hero's level.
  game_->UnloadLevel();
  EXPECT_EQ(game_->LoadedLevel(), nullptr);
  EXPECT_EQ(meadow->cells, nullptr);
  EXPECT_EQ(person->sprite, nullptr);
  EXPECT_EQ(Blocks(), 0);
  game_->LoadLevel();
  EXPECT_EQ(game_->LoadedLevel(), hills);
  EXPECT_NE(hills->cells, nullptr);
}

}  // namespace
