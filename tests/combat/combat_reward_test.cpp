/*
 * Checks what a won fight gives the hero: experience, healing, and gold or an item, and then the
 * wear on armour and shield. Experience and healing are first tested as plain functions; most
 * other tests run ComputeReward through Reward(seed), which both fills the result and changes the
 * hero. Seeds are picked for their first values, so the number and order of draws is part of what
 * is tested: a draw added or moved in the reward code changes the outcome.
 */
#include "combat/combat_reward.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"
#include "game/action.h"
#include "game/action_queue.h"
#include "tests/combat/rules_fixture.h"

namespace {

TEST(CombatReward, ExperienceTable) {
  struct Case {
    int32_t heroLevel, levExp, monsterLevel, fromEncounter, xp;
  };
  // The same win pays less in an encounter: 25 becomes 17, and 1 becomes 0. Hero levels -2 and -5
  // both pay 75, so going lower raises the reward no further, and the last row takes levExp and
  // monster level to INT32_MAX without overflow.
  const Case cases[] = {
      {1, 100, 1, 0, 25}, {1, 100, 1, 1, 17},  {3, 300, 2, 0, 40},        {6, 600, 1, 1, 19},
      {20, 10, 1, 0, 1},  {20, 10, 1, 1, 0},   {-2, 100, 1, 0, 75},       {-5, 100, 1, 0, 75},
      {1, INT32_MAX, INT32_MAX, 0, INT32_MAX / 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XpReward(c.heroLevel, c.levExp, c.monsterLevel, c.fromEncounter), c.xp)
        << c.heroLevel << " " << c.levExp << " " << c.monsterLevel << " " << c.fromEncounter;
  }
}

TEST(CombatReward, HealingAfterAWinHalvesWhatTheFightCost) {
  EXPECT_EQ(HealAfterWin(40, 20), 10);
  // The loss of 19 is odd and halves down to 9.
  EXPECT_EQ(HealAfterWin(40, 21), 9);
  EXPECT_EQ(HealAfterWin(20, 30), -5) << "a hero above its starting health loses half the difference";
  EXPECT_EQ(HealAfterWin(40, 0), 0);
  EXPECT_EQ(HealAfterWin(40, -3), 0);
}

class RewardTest : public RulesTest {
 protected:
  static constexpr uint32_t kRecord = 0x600;

  void SetUp() override {
    RulesTest::SetUp();
    record_ = Record(kRecord, 30);
    MonsterOf(record_, {});
    hero_->nLev = 1;
    hero_->nLevExp = 100;
    hero_->nHth = hero_->workHth = 40;
  }
  CombatReward Reward(uint32_t seed) {
    Seed(seed);
    CombatReward reward;
    ComputeReward(&fight_, &reward);
    return reward;
  }
  // The key, not the order of the calls, decides where the action stands in the record's list.
  Action* Drop(uint16_t code, uint32_t a, uint16_t key) {
    Action* action = MakeAction(code, a);
    record_->actions.InsertSorted(action, key);
    return action;
  }

  // Weapons of these prices after a wand and a quest item priced inside
  // the window: the loot of the seed is the weapon of index picked.
  void ExpectLoot(uint32_t seed, const std::vector<int32_t>& prices, int picked) {
    // The two decoys get lower ids than the weapons; counting either as a candidate would change
    // what the pick selects.
    Tool(0x100, kItemWand, 0, 0, prices[0]);
    Tool(0x101, kItemQuest, 0, 0, prices[0]);
    uint32_t uid = 0x110;
    for (int32_t price : prices) Tool(uid++, kItemWeapon, 0, 0, price);
    const CombatReward reward = Reward(seed);
    EXPECT_EQ(reward.itemId, 0x110u + uint32_t(picked));
    EXPECT_EQ(reward.gold, 0);
    // Three draws come before the choice, as the fallback test shows, and the fourth picks the
    // candidate.
    EXPECT_EQ(Draws(), 4);
    EXPECT_TRUE(hero_->HasItem(reward.itemId));
  }

  MonsterRecord* record_ = nullptr;
};

TEST_F(RewardTest, GoldWhenTheLootRollFails) {
  const CombatReward reward = Reward(0);  // 38: no loot; 7719 % 41 = 11: 91 / 12 x 30 / 10
  EXPECT_EQ(reward.itemId, 0u);
  EXPECT_EQ(reward.gold, 21);
  // The third value of seed 0 comes next, so gold cost two draws: the loot roll and the factor.
  EXPECT_EQ(Next(), 21238);
  EXPECT_EQ(reward.xp, 25);
  EXPECT_EQ(reward.healthGain, 0);
  EXPECT_EQ(reward.levelUp, 0);
  EXPECT_EQ(hero_->nMoney, 21);
  EXPECT_EQ(hero_->nExp, 25);
}

// Seed 12 (77, a multiple of 7) gives the window 10..36, then 29052 % 2 = 0
// picks the first candidate; seed 27 gives 12..54, then 29554 % 3 = 1.
TEST_F(RewardTest, LootFromThePriceWindowIncludesItsTopEnd) { ExpectLoot(12, {36, 10, 9, 37}, 0); }
// Of these prices only 54, 12 and 30 lie within 12..54, and 11 and 55 miss it by one, so index 1
// is the 12.
TEST_F(RewardTest, LootFromThePriceWindowIncludesItsBottomEnd) { ExpectLoot(27, {54, 12, 30, 11, 55}, 1); }

TEST_F(RewardTest, WithoutAPricedCandidateTheLootIsTheFallback) {
  // The runtime's Rand seeded with 21 gives a first value not a multiple of
  // 10, then one that is: the third item replaces the first.
  Tool(0x101, kItemWeapon, 0, 0, 500);
  Tool(0x102, kItemArmour, 0, 0, 600);
  Tool(0x103, kItemMagic, 0, 0, 700);
  Tool(0x104, kItemQuest, 0, 0, 700);
  SRand(21);
  const CombatReward reward = Reward(12);
  EXPECT_EQ(reward.itemId, 0x103u);
  EXPECT_EQ(reward.gold, 0);
  EXPECT_EQ(Draws(), 3) << "the candidates' draw is left out";
  // The runtime's generator is replayed to count its use: after two values taken by hand, the next
  // must equal the one that follows a whole reward. A third fallback draw, for the quest item,
  // would shift it.
  SRand(21);
  Rand();
  Rand();
  const int next = Rand();
  SRand(21);
  Reward(12);
  EXPECT_EQ(Rand(), next) << "two fallback draws, for the second and third item";
}

TEST_F(RewardTest, WithNoEligibleItemTheGoldFallsBackToTenToNineteen) {
  Tool(0x101, kItemWand, 0, 0, 20);
  Tool(0x102, kItemQuest, 0, 0, 20);
  record_->health = 0;  // no gold either
  const CombatReward reward = Reward(12);  // then 1558 % 10 + 10
  EXPECT_EQ(reward.itemId, 0u);
  EXPECT_EQ(reward.gold, 18);
  EXPECT_EQ(Draws(), 5);
}

TEST_F(RewardTest, DropsGiveTheirItemAndQueueTheRestInOrder) {
  Tool(0x150, kItemWeapon);
  // Inserted out of order with keys 5, 2 and 1: the action of code 0x101 gives its item and is not
  // queued, and the other two leave by key.
  Action* late = Drop(259, 7, 5);
  Drop(0x101, 0x150, 2);
  Action* early = Drop(260, 8, 1);
  const CombatReward reward = Reward(0);
  EXPECT_EQ(reward.itemId, 0x150u);
  EXPECT_EQ(reward.gold, 0) << "the rolled gold is replaced";
  EXPECT_EQ(hero_->nMoney, 0);
  EXPECT_TRUE(hero_->HasItem(0x150));
  EXPECT_EQ(Drain(), (std::vector<Action*>{early, late}));
}

TEST_F(RewardTest, ADropNamingNoItemIsIgnored) {
  Tool(0x150, kItemWeapon);
  for (uint32_t uid : {0xDEADu, 0u}) {
    record_->actions.Clear();
    Drop(0x101, uid, 1);
    hero_->nMoney = 0;
    const CombatReward reward = Reward(0);
    EXPECT_EQ(reward.itemId, 0u) << uid;
    EXPECT_EQ(reward.gold, 21) << uid;
    EXPECT_EQ(hero_->items.Count(), 0);
    EXPECT_TRUE(queue_->Empty());
  }
}

TEST_F(RewardTest, HealingAndTheRewardFlag) {
  hero_->workHth = 40;
  hero_->nHth = 20;
  hero_->nExp = 30;
  record_->rewardFlag = 1;
  const CombatReward reward = Reward(0);
  EXPECT_EQ(reward.healthGain, 10);
  EXPECT_EQ(hero_->nHth, 30);
  EXPECT_EQ(reward.xp, 100) << "exactly the experience the next level needs";
  EXPECT_EQ(hero_->nExp, 130);
  EXPECT_EQ(reward.levelUp, 1);
}

TEST_F(RewardTest, ABrokenLevExpGivesNoExperience) {
  hero_->nExp = 30;
  hero_->nLevExp = -50;
  record_->rewardFlag = 1;
  const CombatReward reward = Reward(0);
  EXPECT_EQ(reward.xp, 0);
  EXPECT_EQ(hero_->nExp, 30);
  // 30 is above the negative need of -50, yet that does not count as a new level.
  EXPECT_EQ(reward.levelUp, 0);
}

TEST_F(RewardTest, EnoughExperienceLevelsUp) {
  hero_->nExp = 80;
  fight_.monster->fromEncounter = 1;
  const CombatReward reward = Reward(0);
  EXPECT_EQ(reward.xp, 17);
  EXPECT_EQ(hero_->nExp, 97);
  EXPECT_EQ(reward.levelUp, 0);
  // 83 + 17 reaches 100 exactly, which is enough; 80 + 17 above stays 3 short.
  hero_->nExp = 83;
  EXPECT_EQ(Reward(0).levelUp, 1);
}

TEST_F(RewardTest, RollGoldScalesTheRecordsHealth) {
  CombatRandom random{0};
  EXPECT_EQ(RollGold(&random, 30), 27) << "38 % 41 + 80 = 118: a factor of 9";
  EXPECT_EQ(RollGold(&random, INT32_MAX), 1503238552) << "7719: a factor of 7, taken in 64 bits";
  EXPECT_EQ(RollGold(&random, 0), 0);
}

// ---- the wear at the end of the fight ----

TEST_F(RewardTest, WornPiecesWearOnlyAfterDamage) {
  Item* armour = Tool(0x170, kItemArmour, 1, 4);
  Item* shield = Tool(0x171, kItemShield, 0, 2);
  for (int32_t changed : {0, 1}) {
    SCOPED_TRACE(changed);
    hero_->items.Clear();
    hero_->Armor = HeroHolds(armour, 1);
    hero_->Shield = HeroHolds(shield, 5);
    // Holding the pieces also put the last one in hand; clearing that leaves them as worn pieces
    // only.
    hero_->LastItem = nullptr;
    hero_->armorWornOut = hero_->shieldWornOut = 0;
    hero_->changed = changed;
    WearEquipment(hero_);
    EXPECT_EQ(hero_->Armor == nullptr, changed == 1);
    EXPECT_EQ(hero_->armorWornOut, changed);
    EXPECT_EQ(hero_->items.Count(), 2 - changed) << "the used-up armour is deleted";
    ASSERT_NE(hero_->Shield, nullptr);
    EXPECT_EQ(hero_->Shield->uses, 5 - changed);
    EXPECT_EQ(hero_->shieldWornOut, 0);
  }
}

}  // namespace
