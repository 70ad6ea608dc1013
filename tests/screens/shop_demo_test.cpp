// The shop over the demo world read from build/data.zip, opened by the
// actions of the keeper's topics: his blades up to tier 3 on the buy screen
// and his armour trade on the sell screen, both drawn as pictures for a look.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/npc_record.h"
#include "gfx/render_frame.h"
#include "host/png_writer.h"
#include "playfield/hero.h"
#include "tests/screens/shop_fixture.h"

namespace {

constexpr uint32_t kLeatherArmour = 0x1607, kShortSword = 0x1601, kTobin = 0x2001;

class ShopDemoTest : public ShopTest {
 protected:
  void MakeGoods() override { ASSERT_EQ(world_->LoadStory("Story"), 1); }
  // Runs the actions of Tobin's topic of that name, as a talk does.
  void RunTopic(const char* name) {
    const NpcRecord* tobin = world_->GetNpc(kTobin);
    ASSERT_NE(tobin, nullptr);
    for (int i = 0; i < tobin->topics.Count(); ++i) {
      const NpcTopic* topic = tobin->topics.At(i);
      if (strstr(topic->key, name) == nullptr) continue;
      for (int a = 0; a < topic->actions.Count(); ++a) game_->ExecuteAction(topic->actions.At(a));
      return;
    }
    ADD_FAILURE() << "Tobin has no topic " << name;
  }
};

TEST_F(ShopDemoTest, TheKeepersBladesUpToTierThree) {
  HeroOf()->nMoney = 1000;
  RunTopic("Buy");
  ASSERT_STREQ(Current(), "Shop");
  EXPECT_EQ(Names(), "Long sword,Family blade,Short sword,Dagger")
      << "no axe of tier 4, no knife without a price; ascending subtype, then descending power";
  Ticks(32);
  EXPECT_GT(Picture("shop_demo_buy.png"), 8u) << "see build/shop_demo_buy.png";
  for (int i = 0; i < 2; ++i) {
    Key(1);
    Ticks(1);
  }
  EXPECT_STREQ(Text("NAME"), ("Short sword - " + std::to_string(Shop()->PriceOf(2)) + " gold").c_str());
  const int32_t price = Shop()->PriceOf(2);
  Key(8);
  EXPECT_EQ(HeroOf()->nMoney, 1000 - price);
  EXPECT_EQ(Carried(), "Short sword");
  Ticks(32);  // the page built anew fades in under the message
  EXPECT_GT(Picture("shop_demo_bought.png"), 8u) << "the message over the grid";
}

TEST_F(ShopDemoTest, TheKeeperBuysArmourUntilNoneIsLeft) {
  Carry({kLeatherArmour, kShortSword});
  HeroOf()->Armor = HeroOf()->items.At(0);
  RunTopic("Sell");
  ASSERT_STREQ(Current(), "Shop");
  EXPECT_FALSE(Shop()->Buying());
  ASSERT_EQ(Names(), "Leather armour");
  const int32_t price = Shop()->PriceOf(0);
  EXPECT_EQ(price, HeroOf()->ItemValueByUsage(0) * 6 / 10);
  Ticks(32);
  Key(8);
  EXPECT_GT(Picture("shop_demo_sell.png"), 8u) << "the question: see build/shop_demo_sell.png";
  Key(8);
  EXPECT_EQ(HeroOf()->nMoney, price);
  EXPECT_EQ(HeroOf()->Armor, nullptr);
  EXPECT_EQ(Carried(), "Short sword");
  world_->TakeItem(kShortSword);
  Carry({kLeatherArmour});
  game_->SwitchState("Walking", 0);
  Open(4, 12, 0);
  Key(8);
  Key(8);
  EXPECT_STREQ(Current(), "Story");
  EXPECT_EQ(story_->text, "You have no armor to sell.");
}

}  // namespace
