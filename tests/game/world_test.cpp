/*
 * Builds small worlds by hand through the WorldTest fixture and checks what World answers about
 * them. The Add helpers put records into the world, where they become reachable by id through a
 * shared index, by position in their group, or by name. Later tests use those records as the
 * ground for the hero, for GameData and for people respawned from saved positions. The fixture's
 * world_ and queue_ are the shared state: a test that builds a new World must store it in world_
 * and, where actions matter, attach the queue again.
 */
#include "game/world.h"

#include <gtest/gtest.h>

#include "engine/launcher.h"
#include "engine/random.h"
#include "game/game_data.h"
#include "playfield/npc.h"
#include "tests/game/world_fixture.h"

namespace {

// ---- the id index ---------------------------------------------------------

TEST_F(WorldTest, TheFirstOfTwoRecordsUnderOneIdWinsAndEitherCanLeave) {
  // Both removal orders matter: dropping the first record must bring the second one forward, and
  // dropping the second must leave the first in place.
  for (const bool dropFirst : {true, false}) {
    Flag* first = AddFlag(40, 1);
    Flag* second = AddFlag(40, 2);
    EXPECT_EQ(world_->GetFlag(40), first);
    EXPECT_EQ(first->Uid(), 40u);
    EXPECT_EQ(second->Uid(), 40u);
    Flag* gone = dropFirst ? first : second;
    Flag* kept = dropFirst ? second : first;
    world_->UnregisterRecord(gone);
    EXPECT_EQ(world_->GetFlag(40), kept) << "dropping the " << (dropFirst ? "first" : "second");
    world_->UnregisterRecord(kept);
    EXPECT_EQ(world_->GetFlag(40), nullptr);
    EXPECT_EQ(world_->Index().Count(), 0);
    // Unregistering empties the index but not the flags group, so the group is emptied here before
    // the next pass adds another pair under 40.
    world_->Flags().Clear();
  }
}

TEST_F(WorldTest, TypedLookupsAnswerOnlyTheirOwnClass) {
  Item* item = AddItem(7, "Rope");
  MapLevel* level = AddLevel(8);
  Quest* quest = AddQuest(9, "Lost ring");
  Flag* flag = AddFlag(10);
  NpcRecord* npc = AddNpc(11);
  EXPECT_EQ(world_->GetLevel(7), nullptr) << "an item's id asked as a level";
  EXPECT_EQ(world_->GetItem(7), item);
  EXPECT_EQ(world_->GetLevel(8), level);
  EXPECT_EQ(world_->GetItem(8), nullptr);
  EXPECT_EQ(world_->GetQuest(9), quest);
  EXPECT_EQ(world_->GetFlag(9), nullptr);
  EXPECT_EQ(world_->GetFlag(10), flag);
  EXPECT_EQ(world_->GetNpc(11), npc);
  EXPECT_EQ(world_->GetNpc(10), nullptr) << "a miss tries the split files, which are not there";
  EXPECT_EQ(world_->GetMonster(11), nullptr);
  // Find takes no class: it gives back an index entry whose record may be of whichever kind was
  // registered, and null for an unknown id such as 12.
  EXPECT_EQ(world_->Index().Find(7)->record, item);
  EXPECT_EQ(world_->Index().Find(12), nullptr);
}

TEST_F(WorldTest, ARecordOfAnotherClassUnderTheSameIdDoesNotHideTheOneAskedFor) {
  Item* item = AddItem(5);
  MapLevel* level = AddLevel(5);
  EXPECT_EQ(world_->GetItem(5), item);
  // The typed lookup has to look past the item, which was registered first under 5, instead of
  // stopping there with null.
  EXPECT_EQ(world_->GetLevel(5), level);
  EXPECT_EQ(world_->Index().Find(5)->record, item) << "untyped: the first registered";
}

TEST_F(WorldTest, MapRecordsLeaveTheIndexWhenDeleted) {
  MapLevel* level = AddLevel(30);
  Map* map = level->map;
  ASSERT_EQ(world_->GetLevel(30), level);
  // Clearing a group must also take its records out of the index, or GetLevel would hand back a
  // pointer to a deleted level.
  map->levels.Clear();
  EXPECT_EQ(world_->GetLevel(30), nullptr);
  // AddLevel with just an id registers three records: a region, a map and the level. Losing the
  // level leaves 2, and clearing the regions takes the map along and leaves 0.
  EXPECT_EQ(world_->Index().Count(), 2) << "the region and the map stay";
  world_->Regions().Clear();
  EXPECT_EQ(world_->Index().Count(), 0);
}

TEST_F(WorldTest, IndexesByUidAreOfTheFirstRecordWithIt) {
  AddFlag(3);
  AddFlag(9);
  AddFlag(3);
  // The result is a position in the group, here 0 for the flags 3, 9, 3 and not 2, with -1 for a
  // miss or an empty group.
  EXPECT_EQ(FindIndexByUid(world_->Flags(), 3), 0);
  EXPECT_EQ(FindIndexByUid(world_->Flags(), 9), 1);
  EXPECT_EQ(FindIndexByUid(world_->Flags(), 4), -1);
  EXPECT_EQ(FindIndexByUid(world_->Triggers(), 3), -1);
}

// ---- lookups by name ------------------------------------------------------

TEST_F(WorldTest, LevelsAreFoundIgnoringCaseQuestsAndItemsOnlyExactly) {
  Map* map = AddMap(AddRegion("  North", 1), "\tCaves", 2);
  AddLevel(map, "Upper", 3);
  MapLevel* lower = AddLevel(map, "Lower", 4);
  AddQuest(20, "Lost Ring");
  AddItem(21, "Rope");
  AddItem(22, "Rope");

  EXPECT_STREQ(map->region->name, "North") << "leading blanks and tabs go";
  EXPECT_EQ(world_->FindLevel("north", "CAVES", "lower"), lower);
  EXPECT_EQ(world_->FindLevel("North", "Caves", "Middle"), nullptr);
  EXPECT_EQ(world_->FindLevel("South", "Caves", "Lower"), nullptr);
  EXPECT_EQ(world_->FindQuestByName("Lost Ring"), 20u);
  // Name lookups for quests and items return an id, and 0 stands for no match.
  EXPECT_EQ(world_->FindQuestByName("lost ring"), 0u);
  EXPECT_EQ(world_->FindItemByName("Rope"), 21u) << "the first in group order";
  EXPECT_EQ(world_->FindItemByName("rope"), 0u);
}

TEST_F(WorldTest, NullNamesMatchNothing) {
  Map* map = AddMap(AddRegion(nullptr, 1), nullptr, 2);
  AddLevel(map, nullptr, 3);
  // The records here really have null names, so a lookup that compared pointers would take null
  // for a match and return 20 or 21.
  AddQuest(20, nullptr);
  AddItem(21, nullptr);
  EXPECT_EQ(map->name, nullptr);
  EXPECT_EQ(world_->FindLevel(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(world_->FindQuestByName(nullptr), 0u);
  EXPECT_EQ(world_->FindItemByName(nullptr), 0u);
  EXPECT_EQ(world_->FindQuestByName(""), 0u);
}

// ---- levels and the hero --------------------------------------------------

TEST_F(WorldTest, PlacingTheHeroSetsTheCurrentLevel) {
  MapLevel* level = AddLevel(0x1A2B);
  world_->PlaceHero(0x1A2B, 64, 96, 20);
  EXPECT_EQ(world_->CurrentLevelUid(), 0x1A2Bu);
  EXPECT_EQ(world_->CurrentLevel(), level);
  const Hero* hero = world_->GetHero();
  EXPECT_EQ(hero->level, level);
  EXPECT_EQ(hero->PosX, 64);
  EXPECT_EQ(hero->PosY, 96);
  EXPECT_EQ(hero->DrawDir, 20);
  // The current level is kept as an id and resolved on request. An id without a level is still
  // stored, so the id reads 99 while the level pointer is null.
  world_->SetCurrentLevel(99);
  EXPECT_EQ(world_->CurrentLevelUid(), 99u);
  EXPECT_EQ(world_->CurrentLevel(), nullptr);
}

TEST_F(WorldTest, ANewWorldStartsAsTheGameExpects) {
  const World& w = *world_;
  EXPECT_EQ(w.VersionWord(), 1u);
  EXPECT_EQ(w.Kind(), RecordKind::kStory);
  EXPECT_EQ(world_->Settings().soundVolume, 2);
  EXPECT_EQ(world_->Settings().musicVolume, 2);
  EXPECT_EQ(world_->Settings().soundQuality, 0);
  EXPECT_EQ(world_->Saves().continuePossible, 0);
  EXPECT_EQ(w.CurrentLevel(), nullptr);
  const Hero* hero = w.GetHero();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Body, 21);
  EXPECT_EQ(hero->isPerson, 0);
  EXPECT_EQ(hero->DrawDir, 30);
}

TEST_F(WorldTest, TheWorldSeedsTheSharedGeneratorFromTheClock) {
  // The clock must be set before the constructor runs, because the seed is taken there. The first
  // draw is then compared with the first draw after an explicit SRand(12345).
  SetGlobalU32(eg::kClockMs, 12345);
  delete world_;
  world_ = new World;
  const int first = Rand();
  SRand(12345);
  EXPECT_EQ(first, Rand());
}

TEST_F(WorldTest, GameDataOwnsTheWorldAndAnswersItsCurrentLevel) {
  // Constructing GameData sets the global and deleting it clears the global again. The world it
  // hands out belongs to it, so the test doesn't delete that pointer.
  GameData* data = new GameData;
  EXPECT_EQ(gGameData, data);
  World* world = data->GetWorld();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(data->CurrentLevel(), nullptr);
  delete data;
  EXPECT_EQ(gGameData, nullptr);
}

// ---- people ---------------------------------------------------------------

TEST_F(WorldTest, SavedPeopleComeBackOnTheirLevelAtTheirHome) {
  MapLevel* level = AddLevel(50);
  // Level 51 exists so that the third saved entry is skipped for naming another level, not for
  // naming an unknown one.
  AddLevel(51);
  NpcRecord* npc = AddNpc(60);
  npc->moveKind = 8;
  npc->walkBody = 3;
  // The fields are person, level, position and home: 60 on level 50 stands at 96, 128 with its
  // home at 32, 64. Of the three entries this one alone fits both the level asked for and an
  // existing record.
  world_->SavedNpcs().Add(SavedNpcPosition{60, 50, 96, 128, 32, 64});
  world_->SavedNpcs().Add(SavedNpcPosition{61, 50, 0, 0, 0, 0});  // no such person
  world_->SavedNpcs().Add(SavedNpcPosition{60, 51, 0, 0, 0, 0});  // another level
  world_->RespawnSavedNpcs(50);
  ASSERT_EQ(world_->LiveNpcs().Count(), 1);
  ASSERT_EQ(level->people.Count(), 1);
  const Npc* person = world_->LiveNpcs().At(0);
  EXPECT_EQ(level->people.At(0), person);
  EXPECT_EQ(person->record, npc);
  EXPECT_EQ(person->level, level);
  EXPECT_EQ(person->PosX, 96);
  EXPECT_EQ(person->PosY, 128);
  EXPECT_EQ(person->homeX, 32);
  EXPECT_EQ(person->homeY, 64);
  EXPECT_EQ(person->DrawDir, 0) << "walk mode 8 stands facing left";
  EXPECT_EQ(person->Body, 3);
}

TEST_F(WorldTest, ClearingPeopleDropsOnlyRecordsThatSplitFilesCanReload) {
  for (const int split : {0, 1}) {
    delete world_;
    world_ = new World;
    // The queue is attached by hand because the fixture's world was just replaced; without it the
    // new world couldn't take a deleted topic's action off queue_.
    world_->SetActionQueue(queue_);
    MapLevel* level = AddLevel(70);
    NpcRecord* npc = AddNpc(80);
    NpcTopic* topic = new NpcTopic;
    topic->actions.InsertSorted(MakeAction(515, 80), 0);
    npc->topics.Add(topic);
    // The queue now refers to an action that the topic holds, so deleting the person's record with
    // its topics must also remove the queue entry.
    queue_->QueueAction(topic->actions.At(0));
    world_->Split().npcs = split;
    world_->SavedNpcs().Add(SavedNpcPosition{80, level->Uid(), 0, 0, 0, 0});
    world_->RespawnSavedNpcs(level->Uid());
    ASSERT_EQ(level->people.Count(), 1);

    world_->ClearLiveNpcs();
    EXPECT_EQ(level->people.Count(), 0);
    EXPECT_EQ(world_->LiveNpcs().Count(), 0);
    EXPECT_EQ(world_->Npcs().Count(), split ? 0 : 1) << "split " << split;
    // With split on, the old npc pointer is dead after the clear, so the expectation compares with
    // null. With split off the very same record must remain.
    EXPECT_EQ(world_->GetNpc(80), split ? nullptr : npc);
    EXPECT_EQ(queue_->Count(), split ? 0 : 1) << "a deleted topic's action leaves the queue";
    // With split off the action is still queued here. Emptying the queue keeps it from pointing
    // into the world that the next pass deletes.
    queue_->Clear();
  }
}

}  // namespace
