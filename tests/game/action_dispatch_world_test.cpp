// The script action dispatcher on the map: travel along the map, to a
// level or by a flag; people walked, followed, placed, spawned and removed;
// the camera; map cells and switches with the block cache they touch.
#include "game/action_dispatch.h"

#include <gtest/gtest.h>

#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "tests/game/dispatch_fixture.h"

namespace {

// The travel each action starts, as the walking state hears it at the
// first frame of the fade: {a, b, c}, empty for none.
class TravelTest : public ActionDispatchTest {
 protected:
  // The mode is set to none and the log emptied first, since a fade or travel left from an earlier
  // call would be taken for this action's. A mode still at none after the run means no travel
  // began.
  std::vector<int64_t> Travel(Action* action) {
    game_->StartTransition(kTransitionNone, 0, 0, 0);
    Walking()->travel.clear();
    Run(action);
    if (game_->TransitionModeNow() == kTransitionNone) return {};
    EXPECT_EQ(game_->TransitionModeNow(), kFadeOutToBlack);
    game_->FrameTick();
    return Walking()->travel;
  }
};

TEST_F(TravelTest, AlongTheMapByTheStairSideOfTheHerosCell) {
  Play();
  using V = std::vector<int64_t>;
  struct Case {
    const char* what;
    uint32_t level;
    int32_t x, y;
    uint32_t walls;
    uint32_t a;
    V travel;
  };
  // Pixel (80, 102) counts as cell (3, 4), where the loop sets the walls, though plain division by
  // 32 gives (2, 3). With the stair there, next arrives one column to the right, at 4, and
  // previous one to the left, at 2; without it next arrives at 2. From x = 11 * 32 + 16 = 368 the
  // arrival column is 11, the last of the level.
  const Case cases[] = {
      {"next, stair", kMiddle, 80, 102, 1, 0, V{1, kEast, PackCell(4, 4)}},
      {"previous, stair", kMiddle, 80, 102, 1, 1, V{1, kWest, PackCell(2, 4)}},
      {"next, no stair", kMiddle, 80, 102, 0, 0, V{1, kEast, PackCell(2, 4)}},
      {"next from the east edge", kMiddle, 11 * 32 + 16, 102, 0, 0, V{1, kEast, PackCell(11, 4)}},
      {"previous from the first level", kWest, 80, 102, 1, 1, V{}},
      {"next from the last level", kEast, 80, 102, 1, 0, V{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapLevel* level = Level(c.level);
    HeroOf()->level = level;
    HeroOf()->PosX = c.x;
    HeroOf()->PosY = c.y;
    // Written for every case because several share kMiddle: the 0 of the third case takes away the
    // stair that the first two put there.
    level->SetCell(3, 4, kLayerWalls, c.walls, 0);
    EXPECT_EQ(Travel(Make(1025, c.a)), c.travel);
  }
}

TEST_F(TravelTest, ToALevelOrToWhereAFlagPoints) {
  Play();
  using V = std::vector<int64_t>;
  // Code 1026 carries its target itself, the level in a and the packed cell in b.
  EXPECT_EQ(Travel(Make(1026, kWest, PackCell(2, 3))), (V{1, kWest, PackCell(2, 3)}));
  Flag* flag = world_->GetFlag(kFlag);
  // For code 1027 the flag holds the target: nValue is the level and nHiValue the packed cell.
  flag->nValue = kEast;
  flag->nHiValue = PackCell(5, 6);
  EXPECT_EQ(Travel(Make(1027, kFlag)), (V{1, kEast, PackCell(5, 6)}));
  EXPECT_EQ(Travel(Make(1027, 0x999)), V{}) << "no such flag";
}

// ---- people, the camera and the walk ----

TEST_F(ActionDispatchTest, APersonWalksAndTheWalkFollowsItUntilItIsRemoved) {
  Play();
  // The spawn point is in pixels, so 64 / 32 = 2 puts the person at cell (2, 2), away from the
  // cells it is sent to.
  Npc* person = SpawnCreature(world_, world_->GetNpc(kPerson), Level(kMiddle), SpawnPoint{64, 64, 64, 64}, nullptr);
  Run(1028, kPerson, PackCell(4, 2));
  EXPECT_TRUE(CurrentIs("Walking"));
  EXPECT_EQ(Walking()->arg, 1);
  EXPECT_EQ(Walking()->followed, person);
  EXPECT_FALSE(Walking()->returnToTalk);
  ASSERT_EQ(person->waypoints.Count(), 1);
  EXPECT_EQ(person->waypoints.At(0), PackCell(4, 2));
  // Opens the talk, so that the next walk starts from there and has to remember to return to it.
  Run(515, kPerson);
  Run(1028, kPerson, PackCell(5, 2));
  EXPECT_EQ(Walking()->arg, 2) << "from the talk";
  EXPECT_TRUE(Walking()->returnToTalk);
  // The second walk adds its waypoint behind the first, which is still waiting.
  EXPECT_EQ(person->waypoints.Count(), 2);
  game_->QueueAction(Make(528));  // the camera follows while the queue is not empty
  game_->UpdateCameraTarget();
  EXPECT_TRUE(game_->CameraFollowing());
  Run(1286, kPerson);
  EXPECT_EQ(Walking()->followed, nullptr) << "a removed person is let go";
  EXPECT_EQ(world_->LiveNpcs().Count(), 0);
  // The queue still holds the 528, so it is the loss of the followed person that ends the
  // following here, not an empty queue.
  game_->UpdateCamera();
  EXPECT_FALSE(game_->CameraFollowing());
  Run(1028, kPerson, PackCell(4, 2));
  // The 2 is left from the walk that began in the talk; a new walk from the walking state would
  // have set it to 1.
  EXPECT_EQ(Walking()->arg, 2) << "nobody lives: nothing";
  game_->PopAction();
  // People cleared at a level load are let go the same way.
  SpawnCreature(world_, world_->GetNpc(kPerson), Level(kMiddle), SpawnPoint{64, 64, 64, 64}, nullptr);
  Run(1028, kPerson, PackCell(4, 2));
  // Without a followed person at this point the null check after the clearing would prove nothing.
  ASSERT_NE(Walking()->followed, nullptr);
  world_->ClearLiveNpcs();
  EXPECT_EQ(Walking()->followed, nullptr);
}

TEST_F(ActionDispatchTest, WhileSkippingAPersonIsPlacedAndStillGetsItsWaypoint) {
  Play();
  Npc* person = SpawnCreature(world_, world_->GetNpc(kPerson), Level(kMiddle), SpawnPoint{64, 64, 64, 64}, nullptr);
  // Taken before the skip, so that the check below can tell that the action did not enter the
  // walking state again.
  const int enters = Walking()->enters;
  Skip();
  Run(1028, kPerson, PackCell(7, 3));
  // The person is put at the end of its walk at once: cell (7, 3) is pixel (224, 96).
  EXPECT_EQ(person->PosX, 7 * 32);
  EXPECT_EQ(person->PosY, 3 * 32);
  EXPECT_EQ(person->waypoints.Count(), 1);
  EXPECT_EQ(Walking()->enters, enters);
  EXPECT_EQ(Walking()->followed, nullptr);
}

TEST_F(ActionDispatchTest, TheCameraGoesToACellAndBackToTheHero) {
  Play();
  Run(515, kPerson);
  // As above, a waiting action is needed for the camera to follow, and it stays queued until the
  // pop at the end.
  game_->QueueAction(Make(528));
  Run(1029, 0, PackCell(6, 2));
  EXPECT_TRUE(CurrentIs("Walking"));
  EXPECT_EQ(Walking()->arg, 1);
  EXPECT_TRUE(Walking()->returnToTalk);
  EXPECT_TRUE(game_->CameraOverridden());
  EXPECT_TRUE(game_->CameraFollowing());
  EXPECT_EQ(game_->EaseFrames(), Game::kEaseFrames - 1) << "eased from the first step";
  // Going back drops the override, the following and the return to the talk together, yet the
  // camera still eases to the hero, so some frames are left.
  Run(1030);
  EXPECT_FALSE(game_->CameraOverridden());
  EXPECT_FALSE(game_->CameraFollowing());
  EXPECT_FALSE(Walking()->returnToTalk);
  EXPECT_GT(game_->EaseFrames(), 0);
  game_->PopAction();
}

TEST_F(ActionDispatchTest, PeopleAndMonstersArePutOnLevelsAndPeopleRemembered) {
  Play();
  struct Case {
    const char* what;
    uint16_t code;
    uint32_t record, level, cell;
    bool skipping;
    // made tells whether the action must add a creature, sprite whether that creature is drawn at
    // once, which needs the hero's level and no skipping.
    bool made, sprite;
  };
  // Bit 15 of the x half is no part of the column: 0x8000 | 6 still lands at 6 * 32 = 192. Columns
  // run from 0 to 11, so 12 is the first one outside.
  const Case cases[] = {
      {"person here", 1283, kPerson, kMiddle, PackCell(6, 7), false, true, true},
      {"person elsewhere", 1283, kPerson, kWest, PackCell(0x8000 | 6, 7), false, true, false},
      {"person while skipping", 1283, kPerson, kMiddle, PackCell(6, 7), true, true, false},
      {"no such person", 1283, 0x999, kMiddle, PackCell(6, 7), false, false, false},
      {"no such level", 1283, kPerson, 0x999, PackCell(6, 7), false, false, false},
      {"outside the level", 1283, kPerson, kMiddle, PackCell(12, 0), false, false, false},
      {"monster here", 1285, kBeast, kMiddle, PackCell(6, 7), false, true, true},
      {"monster elsewhere", 1285, kBeast, kEast, PackCell(6, 7), false, true, false},
      {"no such monster", 1285, 0x999, kMiddle, PackCell(6, 7), false, false, false},
      {"monster outside", 1285, kBeast, kMiddle, PackCell(3, 0xFFFF), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool person = c.code == 1283;
    // The cases share one world and its creatures pile up, so each case compares with the counts
    // taken just before its own run.
    const int live = person ? world_->LiveNpcs().Count() : world_->LiveMonsters().Count();
    const int saved = world_->SavedNpcs().Count();
    if (c.skipping) Skip();
    Run(c.code, c.record, c.level, c.cell);
    const int now = person ? world_->LiveNpcs().Count() : world_->LiveMonsters().Count();
    if (c.skipping) {
      // New creatures go to the end of the live list, so now - 1 is the one just made.
      EXPECT_EQ(world_->LiveNpcs().At(now - 1)->sprite, nullptr);
      game_->SetCutsceneMode(0);  // the end of the skip attaches everyone
    }
    // This must stop the test on failure, as the lines below index the newest entry by these
    // counts.
    ASSERT_EQ(now, live + (c.made ? 1 : 0));
    // Only people get a saved position; a monster leaves that list as it was.
    EXPECT_EQ(world_->SavedNpcs().Count(), saved + (c.made && person ? 1 : 0));
    if (!c.made) continue;
    Creature* made = person ? static_cast<Creature*>(world_->LiveNpcs().At(now - 1))
                            : static_cast<Creature*>(world_->LiveMonsters().At(now - 1));
    EXPECT_EQ(made->level, Level(c.level));
    EXPECT_EQ(made->PosX, 6 * 32);
    EXPECT_EQ(made->PosY, 7 * 32);
    EXPECT_EQ(made->homeX, 6 * 32);
    EXPECT_EQ(made->homeY, 7 * 32);
    // The skipped person has its sprite by now, because the cutscene mode was ended above, so the
    // table's value no longer applies to it.
    if (!c.skipping) {
      EXPECT_EQ(made->sprite != nullptr, c.sprite);
    }
    // At least one rather than exactly one, since people of earlier cases still stand on the same
    // level.
    const int listed = person ? Level(c.level)->people.Count() : Level(c.level)->monsters.Count();
    EXPECT_GE(listed, 1);
    if (person) {
      // The old count is the index of the entry this run appended. Its pixels are 6 * 32 = 192 and
      // 7 * 32 = 224, for both the place and the home.
      const SavedNpcPosition p = world_->SavedNpcs().At(saved);
      EXPECT_EQ((std::vector<uint32_t>{p.npcUid, p.levelUid, p.x, p.y, p.homeX, p.homeY}),
                (std::vector<uint32_t>{kPerson, c.level, 192, 224, 192, 224}));
    }
  }
}

TEST_F(ActionDispatchTest, RemovingAPersonTakesEveryOneOfItsRecordAndItsSavedPlaces) {
  Play();
  // The stranger has a record of its own and must outlive the removal, which goes by record and
  // not by level.
  AddNpc(kStranger);
  Run(1283, kPerson, kMiddle, PackCell(2, 2));
  Run(1283, kStranger, kMiddle, PackCell(3, 3));
  Run(1283, kPerson, kMiddle, PackCell(4, 4));
  Run(1283, kPerson, kWest, PackCell(5, 5));
  ASSERT_EQ(world_->LiveNpcs().Count(), 4);
  const int sprites = game_->ObjectLayer()->Count();
  Run(1286, kPerson);
  // Three people of the record go but only two sprites, as the one on kWest never had one.
  EXPECT_EQ(game_->ObjectLayer()->Count(), sprites - 2) << "the two on the hero's level had sprites";
  ASSERT_EQ(world_->LiveNpcs().Count(), 1);
  EXPECT_EQ(world_->LiveNpcs().At(0)->record, world_->GetNpc(kStranger));
  ASSERT_EQ(Level(kMiddle)->people.Count(), 1);
  EXPECT_EQ(Level(kWest)->people.Count(), 0);
  ASSERT_EQ(world_->SavedNpcs().Count(), 1);
  EXPECT_EQ(world_->SavedNpcs().At(0).npcUid, kStranger);
  Run(1286, 0x999);
  EXPECT_EQ(world_->LiveNpcs().Count(), 1);
}

// ---- the map ----

// Blocks of the middle level built around the hero (block 1, 1); every cell is empty.
class MapEditTest : public ActionDispatchTest {
 protected:
  void Build() {
    // Clearing first makes the blocks come from the map as it is now; blocks already built would
    // hide later cell changes.
    game_->ClearMapBlocks();
    game_->UpdateMapBlocks(HeroOf()->PosX, HeroOf()->PosY, 0, 1);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(game_->Blocks().Ground(1, 1), nullptr);
  }
  // The ground block's pixel over cell (4, 4), 0 where nothing is drawn.
  uint16_t GroundAtCell() const { return game_->Blocks().Ground(1, 1)->GetBitmap()->PixelAt(48, 48); }
  // The layer takes the low 16 bits and the new value the high ones: a value of 2 gives layer |
  // 0x20000.
  static uint32_t Value(uint32_t layer, uint32_t value) { return layer | value << 16; }
};

TEST_F(MapEditTest, ACellChangeOnTheLoadedLevelRebuildsItsGroundOrObjectBlock) {
  Play();
  Build();
  MapLevel* middle = Level(kMiddle);
  ASSERT_EQ(GroundAtCell(), 0);
  // Another level: logged there; the loaded level's blocks are not touched.
  Run(1281, kWest, PackCell(4, 4), Value(kLayerBackground, 1));
  EXPECT_EQ(Level(kWest)->edits.Count(), 1);
  EXPECT_EQ(GroundAtCell(), 0);
  // An object layer: the object block is rebuilt, the ground block kept.
  middle->SetCell(4, 4, kLayerBackground, 1, 0);
  Run(1281, kMiddle, PackCell(4, 4), Value(kLayerObject, 1));
  EXPECT_EQ(middle->CellAt(4, 4)->object, 1);
  EXPECT_EQ(GroundAtCell(), 0) << "the ground block was not rebuilt";
  EXPECT_NE(game_->Blocks().Objects().Upper(1, 1), nullptr);
  // A ground layer: the ground block shows the new cell at once.
  Run(1281, kMiddle, PackCell(4, 4), Value(kLayerBackground, 2));
  EXPECT_EQ(middle->CellAt(4, 4)->background, 2);
  EXPECT_NE(GroundAtCell(), 0);
  // The two edits are those of the actions on this level; the direct SetCell is not among them.
  EXPECT_EQ(middle->edits.Count(), 2);
}

TEST_F(MapEditTest, ACellOutsideItsLevelOrOnNoLevelChangesNothing) {
  Play();
  Build();
  const BlockWindow window = game_->Blocks().LastWindow();
  // One column too far, one row too far, both halves at their largest, and column 16 * 3 + 1 = 49,
  // far beyond the level's 12.
  for (uint32_t cell : {PackCell(12, 3), PackCell(3, 12), 0xFFFFFFFFu, PackCell(16 * 3 + 1, 3)}) {
    Run(1281, kMiddle, cell, Value(kLayerBackground, 1));
  }
  Run(1281, 0x999, PackCell(1, 1), Value(kLayerBackground, 1));
  EXPECT_EQ(Level(kMiddle)->edits.Count(), 0);
  EXPECT_TRUE(game_->Blocks().LastWindow() == window) << "no window far from the camera";
  EXPECT_NE(game_->Blocks().Ground(1, 1), nullptr);
}

TEST_F(MapEditTest, ASwitchThatChangesOnTheHerosLevelResetsTheBlocks) {
  Play();
  MapLevel* middle = Level(kMiddle);
  Build();
  Run(1282, kMiddle, PackCell(3, 3));  // no expression: on
  EXPECT_EQ(middle->GetSwitchState(3, 3, 1), 1);
  EXPECT_EQ(game_->Blocks().GroundCount(), 0) << "reset";
  // The reset emptied the cache, so it is filled again; otherwise the next check could not tell
  // kept blocks from missing ones.
  Build();
  Run(1282, kMiddle, PackCell(3, 3));
  EXPECT_GT(game_->Blocks().GroundCount(), 0) << "unchanged: kept";
  // A constant 0 makes the expression false, which turns the switch off, and that change resets
  // the blocks again.
  Run(WithExpression(Make(1282, kMiddle, PackCell(3, 3)), kConditionConstant, 0));
  EXPECT_EQ(middle->GetSwitchState(3, 3, 1), 0);
  EXPECT_EQ(game_->Blocks().GroundCount(), 0);
  Build();
  Run(1282, kWest, PackCell(3, 3));
  EXPECT_EQ(Level(kWest)->GetSwitchState(3, 3, 1), 1);
  EXPECT_GT(game_->Blocks().GroundCount(), 0) << "another level: kept";
  // Here bit 15 of the x half picks the object switch, the one read back with 0 as the last
  // argument. With no object in the cell its state stays 0 and the blocks are kept.
  Run(1282, kMiddle, PackCell(0x8000 | 3, 3));  // the object switch: no object there
  Run(1282, 0x999, PackCell(3, 3));
  EXPECT_EQ(middle->GetSwitchState(3, 3, 0), 0);
  EXPECT_GT(game_->Blocks().GroundCount(), 0);
}

}  // namespace
