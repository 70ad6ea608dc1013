// The inventory over the demo world read from build/data.zip, with a new
// hero given the inventory's kit and quest log: the three panels drawn as pictures for a
// look (build/inventory_*.png), and the kit's potions and elixir used.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/hero_start.h"
#include "gfx/render_frame.h"
#include "host/png_writer.h"
#include "tests/screens/inventory_fixture.h"
#include "tests/support/inventory_kit.h"

namespace {

class InventoryDemoTest : public InventoryTest {
 protected:
  void MakeGoods() override { ASSERT_EQ(world_->LoadStory("Story"), 1); }
  void SetUp() override {
    InventoryTest::SetUp();
    LoadHeroStart(world_, nullptr);
    GiveInventoryKit(world_);
  }
};

TEST_F(InventoryDemoTest, TheThreePanelsOfTheStartKit) {
  ASSERT_EQ(HeroOf()->items.Count(), 9);
  HeroOf()->Armor = HeroOf()->items.At(7);
  OpenInventory(0);
  Ticks(40);
  EXPECT_STREQ(Says("GOLD"), "20");
  EXPECT_GT(Picture("inventory_main.png"), 8u) << "see build/inventory_main.png";
  Key(8);
  Ticks(4);
  EXPECT_EQ(Inv()->QuestLines(), 9) << "the kit's quests to do";
  EXPECT_STREQ(Says("QUESTDESC"), "The miller's wheel stands still: find a new axle.");
  EXPECT_GT(Picture("inventory_quests.png"), 8u) << "see build/inventory_quests.png";
  Key(11);
  TapControl(Inv()->Form(), "Items");
  Ticks(40);
  EXPECT_EQ(Page(), "Short sword");
  EXPECT_GT(Picture("inventory_items.png"), 8u) << "see build/inventory_items.png";
  TapTab(kTabMagic);
  Ticks(40);
  EXPECT_EQ(Page(), "Sage's elixir,Healing herbs,Blue potion,Potion of speed,Potion of might");
  ASSERT_TRUE(Pick("Sage's elixir"));
  Key(8);
  EXPECT_EQ(Said(), "You don't know\nhow to use it...");
  Ticks(4);
  EXPECT_GT(Picture("inventory_message.png"), 8u) << "see build/inventory_message.png";
  Dismiss();
  ASSERT_TRUE(Pick("Potion of might"));
  Key(8);
  EXPECT_EQ(HeroOf()->plusStr, 3);
  EXPECT_EQ(Page(), "Sage's elixir,Healing herbs,Blue potion,Potion of speed");
}

}  // namespace
