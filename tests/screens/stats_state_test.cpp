// The statistics screen ("Stats"): the fee, the freed points spent one at
// a time by key press and by tap, the hero written once at the last point
// (a shutdown before that saves it as it was), and a hero without points.
#include <gtest/gtest.h>

#include "game/world.h"
#include "tests/screens/level_fixture.h"

namespace {

class StatsStateTest : public LevelTest {
 protected:
  // Level, statistics and money must be in place before the switch, since the fee and points read
  // right after it come from them. The last two arguments of HeroIs appear on the screen as "0 :
  // 100" experience. A failed ASSERT leaves only this helper, and the calling test runs on.
  void EnterWith(int32_t lev, int32_t dex, int32_t str, int32_t knw, int32_t money) {
    HeroIs(lev, dex, str, knw, 0, 100);
    HeroOf()->nMoney = money;
    game_->SwitchState("Stats", 0);
    ASSERT_STREQ(Current(), "Stats");
  }
  const char* Text(const char* control) { return PanelText(Stats()->Panel(), control); }
};

TEST_F(StatsStateTest, TheFeeIsTenAGoldPerLevelAtMostTheMoney) {
  struct Row {
    int32_t money, fee;
    const char* gold;
  };
  // Level 5 asks 5 * 10 = 50 gold, so 30 is taken whole and 100 leaves 50. The panel shows the
  // money less the fee at once, while the hero's own money stays as it was.
  const Row rows[] = {{30, 30, "0"}, {100, 50, "50"}};
  for (const Row& r : rows) {
    EnterWith(5, 20, 18, 10, r.money);
    EXPECT_EQ(Stats()->Fee(), r.fee) << r.money;
    EXPECT_STREQ(Text("GOLD"), r.gold) << r.money;
    EXPECT_EQ(HeroOf()->nMoney, r.money) << "paid at the last point";
    // Each row enters from the walk, so the screen starts again with that row's money.
    game_->SwitchState("Walking", 0);
  }
}

TEST_F(StatsStateTest, FortyFivePointsSpentByKeysAndTapsChangeTheHeroOnceAtTheLast) {
  EnterWith(5, 20, 18, 10, 100);
  EXPECT_EQ(Stats()->Points(), 45);
  // All three restart at 1 on the panel, and what they held above that is the pool: 19 + 17 + 9 =
  // 45.
  EXPECT_STREQ(Text("DEX"), "1");
  EXPECT_STREQ(Text("STR"), "1");
  EXPECT_STREQ(Text("KNW"), "1");
  EXPECT_STREQ(Text("MESSAGE"), "Select stat, you have 45 points.");
  EXPECT_STREQ(Text("EXP"), "0 : 100");
  // Input counts only from the 32nd tick, when the fade-in is complete.
  Ticks(32);
  // 20 on Dex, 15 on Str, 10 on Knw: keys, with every fifth a tap.
  const int32_t keys[] = {8, 9, 10};
  const char* const buttons[] = {"+ Dex", "+ Str", "+ Knw"};
  const int counts[] = {20, 15, 10};
  int spent = 0;
  for (int stat = 0; stat < 3; ++stat) {
    for (int i = 0; i < counts[stat]; ++i, ++spent) {
      // 44 points are spent here and the next one is the last, so this is the latest moment at
      // which the hero must still be untouched.
      if (spent == 44) {
        EXPECT_EQ(HeroOf()->nDex, 20) << "unchanged before the last point";
        EXPECT_EQ(HeroOf()->nMoney, 100);
      }
      // spent runs on across the three statistics, which gives taps at 4, 9 and so on up to 44:
      // nine taps and 36 keys. The last point is therefore spent by a tap.
      if (spent % 5 == 4) TapPanel(Stats()->Panel(), buttons[stat]);
      else Press(keys[stat]);
    }
  }
  EXPECT_EQ(Stats()->Points(), 0);
  EXPECT_EQ(Stats()->Step(), 1);
  const Hero* hero = HeroOf();
  // 1 + 20, 1 + 15 and 1 + 10; the fee of 50 leaves the hero with 50 gold.
  EXPECT_EQ(hero->nDex, 21);
  EXPECT_EQ(hero->nStr, 16);
  EXPECT_EQ(hero->nKnw, 11);
  EXPECT_EQ(hero->nMoney, 50);
  EXPECT_STREQ(Text("DEX"), "21");
  EXPECT_STREQ(Text("MESSAGE"), "Select stat, you have 0 points.");
  Press(8);
  EXPECT_EQ(hero->nDex, 21) << "input ends with the last point";
  // The fade-out takes 32 ticks and the switch to the walk comes on the one after.
  Ticks(32);
  EXPECT_STREQ(Current(), "Stats") << "fading";
  Ticks(1);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_FALSE(game_->cameraFrozen);
}

TEST_F(StatsStateTest, AShutdownAfterTenChoicesSavesTheHeroAsBeforeTheScreen) {
  // 6 + 5 + 4 = 15 points. Ten on Str leave 5 and make it 1 + 10 = 11, but only in the screen's
  // pending values.
  EnterWith(2, 7, 6, 5, 80);
  Ticks(32);
  for (int i = 0; i < 10; ++i) Press(9);
  EXPECT_EQ(Stats()->Points(), 5);
  EXPECT_EQ(Stats()->Pending(kChooseStr), 11);
  EXPECT_STREQ(Text("STR"), "11");
  world_->Saves().continuePossible = 1;
  ASSERT_EQ(world_->SaveGameInProgress(), 1);
  // As shutdown's first step does, before the screen leaves.
  HeroIs(9, 1, 1, 1, 0, 100);
  HeroOf()->nMoney = 0;
  // The live hero has just been overwritten, so the values below can only come from the autosave.
  // Money is back at 80, without the fee of 20 for level 2.
  ASSERT_EQ(world_->LoadAutosave(), 1);
  const Hero* hero = HeroOf();
  EXPECT_EQ(hero->nDex, 7);
  EXPECT_EQ(hero->nStr, 6);
  EXPECT_EQ(hero->nKnw, 5);
  EXPECT_EQ(hero->nLev, 2);
  EXPECT_EQ(hero->nMoney, 80);
}

TEST_F(StatsStateTest, WithoutPointsThereIsNoFeeAndOneKeyCloses) {
  EnterWith(4, 1, 1, 1, 90);
  EXPECT_EQ(Stats()->Fee(), 0);
  EXPECT_EQ(Stats()->Points(), 0);
  EXPECT_STREQ(Text("MESSAGE"), "Select stat, you have 0 points.");
  EXPECT_STREQ(Text("GOLD"), "90");
  Ticks(32);
  // With nothing to spend, the first choice key starts the fade-out and raises no statistic; the
  // second press finds input already closed.
  Press(10);
  EXPECT_EQ(Stats()->Step(), 1);
  Press(10);
  Ticks(33);
  EXPECT_STREQ(Current(), "Walking");
  const Hero* hero = HeroOf();
  EXPECT_EQ(hero->nKnw, 1);
  EXPECT_EQ(hero->nMoney, 90);
}

TEST_F(StatsStateTest, StatisticsBelowOneFromDataAreLeftAlone) {
  // 0 - 5 + 1 - 3 is negative, so there are 0 points. In that case closing must not write the
  // restart value 1 over the hero's statistics, and no fee is taken.
  EnterWith(4, 0, -5, 1, 90);
  EXPECT_EQ(Stats()->Points(), 0);
  EXPECT_STREQ(Text("STR"), "-5");
  Ticks(32);
  Press(8);
  Ticks(33);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(HeroOf()->nStr, -5);
  EXPECT_EQ(HeroOf()->nMoney, 90);
}

TEST_F(StatsStateTest, KeysBeforeTheFullFadeInAndReleasesAreIgnored) {
  EnterWith(1, 2, 2, 2, 10);
  // One tick short of the full fade-in, so neither the key nor the tap may spend one of the 3
  // points.
  Ticks(31);
  Press(9);
  TapPanel(Stats()->Panel(), "+ Str");
  EXPECT_EQ(Stats()->Points(), 3);
  Ticks(1);
  Release(9);
  EXPECT_EQ(Stats()->Points(), 3) << "a release spends nothing";
  Press(9);
  EXPECT_EQ(Stats()->Points(), 2);
  EXPECT_EQ(Stats()->Pending(kChooseStr), 2);
  // Key 11 is no choice, and the tap lands on no button.
  Press(11);
  Pen(300, 5);
  EXPECT_EQ(Stats()->Points(), 2);
}

TEST_F(StatsStateTest, WornPiecesAndTheHeap) {
  WearBoth();
  HeroOf()->nDef = 10;
  EnterWith(1, 1, 1, 2, 10);
  EXPECT_STREQ(Text("DEF"), "10+5+2");
  EXPECT_STREQ(Text("HTH"), (std::to_string(HeroOf()->nHth) + " : " + std::to_string(HeroOf()->nHthMax)).c_str());
  EXPECT_EQ(Stats()->Panel().IconLayer()->Count(), 2);
  EXPECT_TRUE(game_->cameraFrozen);
  game_->SwitchState("Walking", 0);
  // Measured after a first visit, so anything that visit left allocated isn't counted against the
  // second. The second visit runs in full: Knw 2 gives a single point, and one key spends it and
  // closes the screen.
  const size_t before = HeapAllocated();
  EnterWith(1, 1, 1, 2, 10);
  Ticks(32);
  Press(8);
  Ticks(33);
  ASSERT_STREQ(Current(), "Walking");
  EXPECT_EQ(HeapAllocated(), before);
  EXPECT_EQ(HeapVerify(), 0);
}

}  // namespace
