/*
 * Writes a story.txt, lets LoadHeroStart apply it to the World's hero, and checks the level,
 * position, statistics, quests and items that result. The return value is part of the contract: 1
 * when the item list asks for "All", otherwise 0. The loader does not hand out everything itself;
 * GiveEveryItem is a separate step that follows a result of 1. The levels, quests and items named
 * in the texts come from the save fixture.
 */
#include "game/hero_start.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/save_fixture.h"

namespace {

class HeroStartTest : public SaveTest {
 protected:
  int Start(const std::string& text) {
    PutFile("Story\\story.txt", text);
    return LoadHeroStart(world_, nullptr);
  }
  Hero* hero() { return world_->GetHero(); }
};

TEST_F(HeroStartTest, TheFileNamesTheLevelTheCellTheStatisticsAndTheBelongings) {
  // Positions are given in cells and become pixels, so 4, 5 is 128, 160. Names the story does not
  // know are passed over without leaving a gap: three quest lines give two quests, and three item
  // lines two items. A quest line without a number counts as not done.
  const int all = Start(
      "[Start]\nRegion = \"cAVE\"\nMap = \"DEEP\"\nLevel = \"floor\"\nPosX = 4\nPosY = 5\n"
      "[Hero]\nMoney = 50\nLevel = 3\nExperience = 70\nHealth = 33\nDexterity = 11\nStrength = 12\n"
      "Defence = 13\nKnowledge = 14\nResistance = 15\nName = \"Ada\"\n"
      "[QUESTS]\nQUEST = \"bring\", 1\nQUEST = \"nobody knows\", 1\nQUEST = \"find\"\n"
      "[ITEMS]\nITEM = \"mail\"\nITEM = \"no such thing\"\nITEM = \"sword\"\n");
  EXPECT_EQ(all, 0);
  EXPECT_EQ(world_->CurrentLevelUid(), kCave) << "names in other letter case";
  EXPECT_EQ(hero()->level, world_->GetLevel(kCave));
  EXPECT_EQ(hero()->PosX, 4 * 32);
  EXPECT_EQ(hero()->PosY, 5 * 32);
  EXPECT_EQ(hero()->nMoney, 50);
  EXPECT_EQ(hero()->nLev, 3);
  EXPECT_EQ(hero()->nExp, 70);
  EXPECT_EQ(hero()->nHth, 33);
  EXPECT_EQ(hero()->nHthMax, 33);
  EXPECT_EQ(hero()->nDex, 11);
  EXPECT_EQ(hero()->nStr, 12);
  EXPECT_EQ(hero()->nDef, 13);
  EXPECT_EQ(hero()->nKnw, 14);
  EXPECT_EQ(hero()->nRes, 15);
  EXPECT_STREQ(hero()->name, "Ada");
  ASSERT_EQ(hero()->quests.Count(), 2);
  EXPECT_EQ(hero()->quests.At(0)->quest->Uid(), 0x71u);
  EXPECT_EQ(hero()->quests.At(0)->Done, 1);
  EXPECT_EQ(hero()->quests.At(1)->Done, 0);
  ASSERT_EQ(hero()->items.Count(), 2);
  EXPECT_EQ(hero()->items.At(0)->item->Uid(), kMail);
  EXPECT_EQ(hero()->items.At(1)->item->Uid(), kSword);
}

TEST_F(HeroStartTest, AMissingFileGivesTheDefaultsOnTheCurrentLevel) {
  // Set to a value of its own first, so that the 0 expected below proves a reset.
  hero()->nIdx[1] = 9;
  EXPECT_EQ(LoadHeroStart(world_, nullptr), 0);
  EXPECT_EQ(world_->CurrentLevelUid(), kHills);
  EXPECT_EQ(hero()->PosX, 3 * 32);
  EXPECT_EQ(hero()->nMoney, 20);
  EXPECT_EQ(hero()->nHth, 20);
  EXPECT_EQ(hero()->nDex, 20);
  EXPECT_STREQ(hero()->name, "hero");
  EXPECT_EQ(hero()->nIdx[1], 0);
  EXPECT_EQ(hero()->items.Count(), 0);
}

TEST_F(HeroStartTest, HealthZeroKeepsWhatTheStatisticsGive) {
  Start("[Hero]\nHealth = 0\nStrength = 10\n");
  // With strength 10 this is (1 + 20 + 3) * 5 = 120, for both the current and the greatest health.
  EXPECT_EQ(hero()->nHth, (1 + 2 * 10 + 3) * 5);
  EXPECT_EQ(hero()->nHthMax, hero()->nHth);
}

TEST_F(HeroStartTest, ALongNameIsCut) {
  Start("[Hero]\nName = \"" + std::string(300, 'n') + "\"\n");
  EXPECT_EQ(std::string(hero()->name), std::string(Hero::kNameChars, 'n'));
}

TEST_F(HeroStartTest, ASwordThenAllGivesTheSwordThenEveryItemAndAThousandGold) {
  ItemGroup* tools = new ItemGroup;
  tools->category = 7;  // not an item category: left out
  world_->ItemGroups().Add(tools);
  Item* hidden = new Item;
  tools->items.Add(hidden);
  world_->RegisterRecord(hidden, 0x99);
  // "All" ends the reading and makes the result 1, so "mail" after it is not taken up and the hero
  // holds only the sword so far.
  ASSERT_EQ(Start("[ITEMS]\nITEM = \"sword\"\nITEM = \"All\"\nITEM = \"mail\"\n"), 1);
  EXPECT_EQ(hero()->items.Count(), 1) << "nothing after All is read";
  GiveEveryItem(world_);
  EXPECT_EQ(hero()->nMoney, 1000);
  // The first sword stays and a second is added, so items already held are not skipped. The hidden
  // item would have made it 4.
  ASSERT_EQ(hero()->items.Count(), 3);
  EXPECT_EQ(hero()->items.At(1)->item->Uid(), kSword);
  EXPECT_EQ(hero()->items.At(2)->item->Uid(), kMail);
}

TEST_F(HeroStartTest, EveryItemStopsAtTheCarryingCap) {
  // One place is left free, while the story has both a sword and mail to give, so the second must
  // be turned away.
  for (int i = 0; i < Creature::kMaxItems - 1; ++i) world_->GiveItem(kSword);
  GiveEveryItem(world_);
  EXPECT_EQ(hero()->items.Count(), Creature::kMaxItems);
}

}  // namespace
