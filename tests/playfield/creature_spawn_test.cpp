/*
 * Tests that creating and removing people and monsters keeps the world's live list, the level's
 * own list and the sprite layer in agreement. Creatures are spawned from a record or brought back
 * from saved positions, then removed singly or together. Both tests end with a heap check, because
 * removal also has to leave the heap intact.
 */
#include "playfield/creature_spawn.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/playfield/field_fixture.h"

namespace {

using SpawnTest = FieldTest;

TEST_F(SpawnTest, SpawningAndRemovingKeepBothListsInStep) {
  NpcRecord* npcRecord = NpcRecordWith(0x500, 1);
  MonsterRecord* monsterRecord = MonsterRecordWith(0x600, 1);
  // The point's first pair is the position and its second pair the home, here 64,96 and 70,100. A
  // null layer, as for b, means no sprite.
  Npc* a = SpawnCreature(world_, npcRecord, level_, SpawnPoint{64, 96, 70, 100}, layer_);
  Npc* b = SpawnCreature(world_, npcRecord, level_, SpawnPoint{128, 96, 128, 96}, nullptr);
  Monster* m = SpawnCreature(world_, monsterRecord, level_, SpawnPoint{200, 200, 200, 200}, layer_);
  // Without a level or a record nothing is spawned, and the counts below show that no list gained
  // an entry.
  EXPECT_EQ(SpawnCreature(world_, npcRecord, nullptr, SpawnPoint{0, 0, 0, 0}, nullptr), nullptr);
  EXPECT_EQ(SpawnCreature(world_, static_cast<NpcRecord*>(nullptr), level_, SpawnPoint{0, 0, 0, 0}, nullptr),
            nullptr);
  ASSERT_EQ(world_->LiveNpcs().Count(), 2);
  ASSERT_EQ(level_->people.Count(), 2);
  ASSERT_EQ(level_->monsters.Count(), 1);
  EXPECT_EQ(world_->LiveMonsters().At(0), m);
  EXPECT_EQ(a->level, level_);
  EXPECT_EQ(std::to_string(a->PosX) + "," + std::to_string(a->PosY) + " home " + std::to_string(a->homeX) +
                "," + std::to_string(a->homeY),
            "64,96 home 70,100");
  EXPECT_NE(a->sprite, nullptr);
  EXPECT_EQ(b->sprite, nullptr);
  EXPECT_EQ(layer_->Count(), 2);

  RemoveCreature(world_, a);
  RemoveCreature(world_, m);
  RemoveCreature(world_, static_cast<Npc*>(nullptr));
  EXPECT_EQ(layer_->Count(), 0);
  EXPECT_EQ(world_->LiveNpcs().Count(), 1);
  EXPECT_EQ(level_->people.Count(), 1);
  EXPECT_EQ(level_->people.At(0), b);
  EXPECT_EQ(level_->monsters.Count(), 0);
  EXPECT_EQ(world_->LiveMonsters().Count(), 0);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(SpawnTest, SavedPeopleComeBackAndAllGoWithTheirSprites) {
  NpcRecordWith(0x500, 1);
  world_->SavedNpcs().Add(SavedNpcPosition{0x500, kLevelUid, 64, 96, 70, 100});
  world_->SavedNpcs().Add(SavedNpcPosition{0x501, kLevelUid, 64, 96, 70, 100});  // no such record
  world_->SavedNpcs().Add(SavedNpcPosition{0x500, 0x999, 64, 96, 70, 100});      // no such level
  world_->RespawnSavedNpcs(kLevelUid);
  ASSERT_EQ(level_->people.Count(), 1);
  Npc* back = level_->people.At(0);
  EXPECT_EQ(world_->LiveNpcs().At(0), back);
  EXPECT_EQ(back->PosX, 64);
  EXPECT_EQ(back->homeY, 100);
  EXPECT_EQ(back->DrawDir, kFacingDown);
  // The layer needs a sprite on it here, or its count of zero after the clearing would prove
  // nothing.
  back->AttachSprite(layer_, level_);
  Person(300, 300);
  world_->ClearLiveNpcs();
  EXPECT_EQ(world_->LiveNpcs().Count(), 0);
  EXPECT_EQ(level_->people.Count(), 0);
  EXPECT_EQ(layer_->Count(), 0) << "their sprites left the layer";
  EXPECT_EQ(HeapVerify(), 0);
}

}  // namespace
