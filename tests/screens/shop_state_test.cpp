// The "Shop" state over the demo archive with goods made in code: what each
// screen lists and in which order, prices, buying and selling, the
// question, the message box, paging, the grid's keys and taps, fading in
// and out, and the way to "Story" of a hero with nothing left to sell.
#include "screens/shop_state.h"

#include <gtest/gtest.h>

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "playfield/hero.h"
#include "tests/screens/shop_fixture.h"

namespace {

TEST_F(ShopTest, WhatEachScreenListsAndInWhichOrder) {
  // The stick has no price and the heirloom is marked to be kept, so neither may appear in a sell
  // list although the hero carries both.
  Carry({kSword, kKey, kMail, kStick, kBuckler, kHeirloom, kAxe});
  // In the first row the heirloom (power 6) comes before the sword (power 5) as both have subtype
  // 0, the axe follows with subtype 1, and the great axe is left out because its tier 4 is above
  // 3. Armour and shields, 4 and 5, name each other as second category; 1 and 6 name themselves,
  // and the list of everything gives -1.
  struct Case {
    uint32_t category, maxTier, buy;
    const char* names;
    int32_t second;
    const char* title;
  } cases[] = {
      // buy: the groups of the tab and the second category, priced, tier at most the maximum;
      // ascending subtype, equal subtype by descending power
      {1, 3, 1, "Heirloom,Sword,Axe", 1, "Buy Weapons"},
      {1, 1, 1, "Heirloom,Sword", 1, "Buy Weapons"},
      {4, 9, 1, "Mail,Buckler", 5, "Buy Armor"},
      {5, 9, 1, "Mail,Buckler", 4, "Buy Armor"},
      {6, 9, 1, "Key", 6, "Buy Items"},
      // sell: the tab's categories, priced and not kept; highest power first, quest items last
      {1, 0, 0, "Axe,Sword", 1, "Inventory - Weapons"},
      {4, 0, 0, "Mail,Buckler", 4, "Inventory - Armor"},
      {6, 0, 0, "Key", 6, "Inventory - Quest Items"},
      {0xFFFFFFFFu, 0, 0, "Axe,Sword,Mail,Buckler,Key", -1, "Inventory - All"},
  };
  for (const Case& c : cases) {
    Open(c.category, c.maxTier, c.buy);
    ASSERT_STREQ(Current(), "Shop");
    EXPECT_EQ(Names(), c.names) << c.category << (c.buy ? " buy" : " sell");
    EXPECT_EQ(Shop()->SecondCategory(), c.second) << c.category;
    EXPECT_STREQ(Text("TITLE"), c.title) << c.category;
    // These lists fit on one page, so the total and the entries shown agree.
    EXPECT_EQ(Shop()->Total(), Shop()->EntryCount());
    game_->SwitchState("Walking", 0);
  }
}

TEST_F(ShopTest, SellPricesInAnArmourShop) {
  Carry({kMail, kBuckler, kKey, kSword});
  Open(0xFFFFFFFFu, 0, 0);  // every tab, to see them all
  params_.category = 4;
  ShopState* shop = Shop();
  ASSERT_EQ(Names(), "Sword,Mail,Buckler,Key");
  game_->SwitchState("Walking", 0);
  Open(4, 0, 0);
  // An armour shop: armour 6/10, a shield 4/10, on the armour tab.
  EXPECT_EQ(shop->PriceOf(0), 300);
  EXPECT_EQ(shop->PriceOf(1), 80);
  Key(9);  // the next tab after armour (1) is weapons (2)
  EXPECT_EQ(Names(), "Sword");
  // The sword's 100 at 4/10 and the key's full 40 happen to give the same number; at 4/10 the key
  // would bring 16.
  EXPECT_EQ(shop->PriceOf(0), 40) << "another category: 4/10";
  Key(9);
  Key(9);
  EXPECT_EQ(Names(), "Key");
  EXPECT_EQ(shop->PriceOf(0), 40) << "a quest item: its full value";
  EXPECT_STREQ(Text("NAME"), "Key - 40 gold");
}

TEST_F(ShopTest, EnteringCapsTheMoneyAndSetsTheTab) {
  Carry({kSword});
  HeroOf()->nMoney = 150000;
  Open(1, 3, 0);
  EXPECT_EQ(HeroOf()->nMoney, 99999);
  EXPECT_EQ(Shop()->Tab(), kTabWeapons);
  EXPECT_EQ(Shop()->Form()->GetVar("TabWeapon"), 1);
  EXPECT_EQ(Shop()->Form()->GetVar("TabArmor"), 0);
  EXPECT_EQ(Shop()->PageSize(), 26);
  std::vector<int32_t> tabs;
  for (int i = 0; i < 3; ++i) {
    TapControl(Shop()->Form(), "Tab");
    tabs.push_back(Shop()->Tab());
  }
  // From the weapons tab, 2, three taps give 3, 4 and then 2 again, so this round does not stop at
  // the armour tab, 1.
  EXPECT_EQ(tabs, (std::vector<int32_t>{3, 4, 2}));
  EXPECT_EQ(Shop()->Form()->GetVar("TabWeapon"), 1);
  EXPECT_EQ(Shop()->Form()->GetVar("TabQuest"), 0);
  EXPECT_STREQ(Text("MONEY"), "99999 gold");
  game_->SwitchState("Walking", 0);
  Open(4, 9, 1);
  EXPECT_EQ(Shop()->Tab(), 4) << "the buy screen's tab is the category";
  EXPECT_EQ(Shop()->Form()->GetVar("TabArmor"), 1);
  EXPECT_EQ(Shop()->Form()->GetVar("ChangeTab"), 1);
}

TEST_F(ShopTest, BuyingSpendsTheMoneyAndCountsWhatIsOwned) {
  HeroOf()->nMoney = 100;  // the sword's price exactly; the hero carries nothing
  Open(1, 3, 1);
  ASSERT_STREQ(Current(), "Shop") << "an empty-handed hero may buy";
  ASSERT_EQ(Names(), "Heirloom,Sword,Axe");
  Key(1);  // onto the sword
  EXPECT_EQ(Shop()->Selection(), 1);
  // The cursor needs a tick to reach the new selection before the next key.
  Ticks(1);
  // Buying happens on the first press, with no question as there is when selling. Money equal to
  // the price is enough: 100 - 100 leaves 0.
  Key(8);
  EXPECT_EQ(HeroOf()->nMoney, 0);
  EXPECT_EQ(Carried(), "Sword");
  ASSERT_NE(Shop()->Message().Text(), nullptr);
  EXPECT_TRUE(Shop()->Message().Shown());
  EXPECT_STREQ(Text("NAME"), "Sword - 100 gold");
  EXPECT_STREQ(Text("MONEY"), "0 gold");
  ASSERT_NE(Shop()->OwnedCount(), nullptr);
  EXPECT_EQ(Shop()->CountOwned(), 1);
  Key(8);  // dismisses the message only
  EXPECT_TRUE(Shop()->Message().Fading());
  Key(8);  // ignored while it fades
  EXPECT_EQ(Carried(), "Sword");
  game_->SwitchState("Walking", 0);
  // Entered again while the message of the first visit is still fading, so the state object has to
  // drop that fade itself.
  Open(1, 3, 1);
  EXPECT_FALSE(Shop()->Message().Fading()) << "a fade does not outlive the visit";
  // Two steps reach the axe at 300 gold, which the hero cannot pay with 0. The refusal also shows
  // a message, so the message alone does not tell whether something was bought.
  for (int i = 0; i < 2; ++i) {
    Key(1);
    Ticks(1);
  }
  Ticks(32);
  EXPECT_EQ(Shop()->Message().Background(), nullptr);
  Key(8);
  EXPECT_EQ(Carried(), "Sword") << "too poor now";
  EXPECT_EQ(HeroOf()->nMoney, 0);
  EXPECT_TRUE(Shop()->Message().Shown());
}

TEST_F(ShopTest, AFullBagRefusesMore) {
  HeroOf()->nMoney = 5000;
  // The bag is filled with copies of one item, so the limit counts pieces and not kinds. The
  // heirloom under the cursor costs 150 and the hero has 5000, so money cannot be the reason for
  // the refusal.
  for (int i = 0; i < ShopState::kCarryMax; ++i) world_->GiveItem(kKey);
  Open(1, 3, 1);
  Key(8);
  EXPECT_EQ(HeroOf()->items.Count(), ShopState::kCarryMax);
  EXPECT_EQ(HeroOf()->nMoney, 5000);
  EXPECT_TRUE(Shop()->Message().Shown());
}

TEST_F(ShopTest, SellingTheWornArmourClearsItAndTheItemInHand) {
  Carry({kMail, kSword});
  Hero* hero = HeroOf();
  // Armor and LastItem both point at the carried mail. Selling removes that entry from the hero's
  // items, so both pointers must be cleared or they would refer to an item he no longer has.
  hero->Armor = hero->items.At(0);
  hero->LastItem = hero->items.At(0);
  hero->nMoney = 10;
  Open(4, 0, 0);
  ASSERT_EQ(Names(), "Mail");
  TapEntry(0);
  TapControl(Shop()->Form(), "Sell");
  ASSERT_NE(Shop()->Confirm(), nullptr);
  EXPECT_EQ(Carried(), "Mail,Sword") << "nothing sold before the answer";
  TapControl(Shop()->Confirm(), "Yes");
  EXPECT_EQ(Shop()->Confirm(), nullptr);
  // 10 gold plus 500 x 6 / 10 for the mail.
  EXPECT_EQ(hero->nMoney, 310);
  EXPECT_EQ(Carried(), "Sword");
  EXPECT_EQ(hero->Armor, nullptr);
  EXPECT_EQ(hero->LastItem, nullptr);
  // The armour list is now empty, but the hero still carries a sword, so the shop stays open. It
  // leaves for "Story" when he has nothing at all.
  EXPECT_STREQ(Current(), "Shop");
  EXPECT_EQ(Names(), "");
  EXPECT_STREQ(Text("NAME"), " ");
}

TEST_F(ShopTest, TheQuestionIsModalAndKeysAnswerIt) {
  Carry({kMail, kBuckler});
  Open(4, 0, 0);
  Key(8);
  ASSERT_NE(Shop()->Confirm(), nullptr);
  Key(1);  // to the question, not the grid
  EXPECT_EQ(Shop()->Selection(), 0);
  // Key 11 answers no and key 8 answers yes, which is why two presses of 8 further down first ask
  // and then sell.
  Key(11);
  EXPECT_EQ(Shop()->Confirm(), nullptr);
  EXPECT_EQ(Carried(), "Mail,Buckler");
  Key(8);
  TapControl(Shop()->Confirm(), "No");
  EXPECT_EQ(Shop()->Confirm(), nullptr);
  EXPECT_EQ(Carried(), "Mail,Buckler");
  Key(8);
  Key(8);
  EXPECT_EQ(Shop()->Confirm(), nullptr);
  EXPECT_EQ(Carried(), "Buckler");
}

TEST_F(ShopTest, SellingTheLastItemGoesToTheStory) {
  Carry({kMail});
  Open(4, 0, 0);
  Key(8);
  Key(8);
  EXPECT_STREQ(Current(), "Story");
  EXPECT_EQ(story_->text, "You have no armor to sell.");
  // The switch happens while the sale is being handled, and the layers are already released when
  // the key call returns.
  EXPECT_EQ(Shop()->ItemsLayer(), nullptr) << "left: nothing kept";
  EXPECT_EQ(HeroOf()->nMoney, 300);
}

TEST_F(ShopTest, AnEmptyHandedHeroCannotSell) {
  struct Case {
    uint32_t category;
    const char* text;
  } cases[] = {{1, "You have no weapons to sell."}, {2, "You have no wand to sell."},
               {3, "You have no magic items to sell."}, {4, "You have no armor to sell."},
               {5, "You have no shield to sell."},  {6, "You have no items to sell."},
               {77, "You have no items to sell."}};
  Open(1, 0, 0);  // the caches keep what the first visit loaded
  for (const Case& c : cases) {
    // Measured anew for each category, so a loss is reported for the visit that caused it. Here
    // the shop is entered and left within a single Open, which must free whatever the entry had
    // built by then.
    const uint32_t before = HeapAllocated();
    Open(c.category, 0, 0);
    EXPECT_STREQ(Current(), "Story") << c.category;
    EXPECT_EQ(story_->text, c.text);
    EXPECT_EQ(HeapAllocated(), before) << "the shop gave back all it took";
    EXPECT_EQ(HeapVerify(), 0);
  }
}

TEST_F(ShopTest, PagesAndTheirButtons) {
  // The blades have powers 0 to 29 and cost 10 each. With the sword and the heirloom that makes 32
  // entries, or a page of 26 and one of 6; the two axes are above tier 1 and the stick has no
  // price.
  for (uint32_t i = 0; i < 30; ++i) AddGoods({0x500 + i, 1, uint16_t(i), 0, 10, 1, 0, "Blade"});
  Open(1, 1, 1);
  ASSERT_EQ(Shop()->Total(), 32) << "the sword, the heirloom and 30 blades of tier 1";
  ASSERT_EQ(Shop()->EntryCount(), 26);
  UiForm* form = Shop()->Form();
  Ticks(1);
  EXPECT_EQ(form->FindControl("rightbutton")->enabled, 1);
  EXPECT_EQ(form->FindControl("leftbutton")->enabled, 0);
  for (int i = 0; i < 25; ++i) {
    Key(1);
    Ticks(1);
  }
  EXPECT_EQ(Shop()->Selection(), 25);
  // A step right from the last cell turns to the next page and lands on its first cell. The step
  // left below does the reverse and lands on cell 25.
  Key(1);
  EXPECT_EQ(Shop()->PageStart(), 26);
  EXPECT_EQ(Shop()->EntryCount(), 6);
  EXPECT_EQ(Shop()->Selection(), 0);
  Ticks(1);
  EXPECT_EQ(form->FindControl("rightbutton")->enabled, 0);
  EXPECT_EQ(form->FindControl("leftbutton")->enabled, 1);
  Key(0);
  EXPECT_EQ(Shop()->PageStart(), 0);
  EXPECT_EQ(Shop()->Selection(), 25);
  TapControl(form, "rightbutton");
  EXPECT_EQ(Shop()->PageStart(), 0) << "disabled until the tick sees the page";
  Ticks(1);
  TapControl(form, "rightbutton");
  EXPECT_EQ(Shop()->PageStart(), 26);
  // No tick has run since the page turned, so the button is still enabled and the tap gets
  // through. The paging itself has to refuse to go past the last page.
  TapControl(form, "rightbutton");
  EXPECT_EQ(Shop()->PageStart(), 26) << "no page after the last";
  Ticks(1);
  TapControl(form, "leftbutton");
  EXPECT_EQ(Shop()->PageStart(), 0);
}

TEST_F(ShopTest, TheCursorMovesOncePerTickAndTapsSelect) {
  Carry({kSword});
  Open(1, 3, 1);
  ASSERT_EQ(Shop()->EntryCount(), 3);
  Ticks(1);
  Key(1);
  // Ignored, as no tick has run since the first press; without that rule the selection would be 2.
  Key(1);
  EXPECT_EQ(Shop()->Selection(), 1) << "the cursor has not caught up yet";
  Ticks(1);
  Key(1);
  EXPECT_EQ(Shop()->Selection(), 2);
  // A tap selects its entry directly, here from 2 back to 0, without passing the entry between.
  TapEntry(0);
  EXPECT_EQ(Shop()->Selection(), 0);
  Pen(2, 2);  // outside the grid
  EXPECT_EQ(Shop()->Selection(), 0);
  TapEntry(5);  // an empty cell
  EXPECT_EQ(Shop()->Selection(), 0);
}

TEST_F(ShopTest, FadesInAndOutAndLeavesTheHeapAsItWas) {
  Carry({kSword});
  Open(1, 3, 1);  // the caches keep what the first visit loaded
  game_->SwitchState("Walking", 0);
  const uint32_t before = HeapAllocated();
  Open(1, 3, 1);
  EXPECT_EQ(Shop()->CursorLayer()->Alpha(), 0u);
  Ticks(32);
  EXPECT_EQ(Shop()->CursorLayer()->Alpha(), 32u);
  EXPECT_EQ(Shop()->ItemsLayer()->At(0)->alpha, 32);
  TapControl(Shop()->Form(), "Back");
  EXPECT_TRUE(Shop()->LeavingFlag());
  // Fading in and out takes one step of alpha a tick, 32 each way. The shop is still current when
  // the fade reaches its end, and the next tick switches to "Walking".
  Ticks(32);
  EXPECT_STREQ(Current(), "Shop");
  Ticks(1);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(HeapAllocated(), before);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(ShopTest, LayoutZerosReadAsOneAndMissingButtonsAreSkipped) {
  IniFile* layout = new IniFile;
  // The zeros for the items per row and the cell width would end as divisors when a tap is turned
  // into a cell, so both must be read as 1.
  layout->Parse("[shop]\nitemperrow = 0\nitemx = 22, 0\nsel = \"menus/inv/sel.spr\", 0, 0\nlayer = 0, 0, 320, 320\n");
  world_->SetGraphics(layout);
  Carry({kSword});
  Open(1, 3, 1);
  EXPECT_EQ(Shop()->Grid().perRow, 1);
  EXPECT_EQ(Shop()->Grid().cellW, 1);
  EXPECT_EQ(Shop()->PageSize(), 18);
  // Key 3 moves down a row, and with one item per row that is the next entry.
  Key(3);
  EXPECT_EQ(Shop()->Selection(), 1);
  Pen(Shop()->ItemsLayer()->x, Shop()->ItemsLayer()->y + 2);  // one pixel a cell
  EXPECT_EQ(Shop()->Selection(), 2);
  EXPECT_FALSE(SetControlEnabled(Shop()->Form(), "nobutton", true));
  Ticks(2);
}

// The wide and the tall view: covers, layouts and page sizes.
using ShopViewTest = InWideOrTallView<ShopTest>;

TEST_P(ShopViewTest, CoversAndLayouts) {
  Carry({kSword, kMail});
  Open(4, 9, 0);
  ShopState* shop = Shop();
  const Layer* cover = shop->CoverLayer();
  ASSERT_EQ(cover->Count(), 2);
  if (GetParam() == 'L') {
    // The 320 wide form sits in the middle of 480, from 80 to 400, and the second cover begins
    // where it ends. The tall view has the same numbers in y.
    EXPECT_EQ(cover->At(1)->x, 400);
    EXPECT_EQ(shop->PageSize(), 26);
    EXPECT_EQ(shop->FormLayer()->x, 80);
  } else {
    EXPECT_EQ(cover->At(1)->y, 400);
    EXPECT_EQ(shop->PageSize(), 18);
    EXPECT_EQ(shop->FormLayer()->y, 80);
  }
  Key(8);
  // The question stands 100 below the top of the form's square, which itself begins at 80 in the
  // tall view.
  EXPECT_EQ(shop->ConfirmLayer()->y, GetParam() == 'L' ? 100 : 180);
  Key(8);
  EXPECT_EQ(Carried(), "Sword");
}

INSTANTIATE_TEST_SUITE_P(Views, ShopViewTest, ::testing::Values('L', 'Q'));

TEST_F(ShopTest, ALongNameIsCutAndThePriceShowsWhole) {
  const std::string name(300, 'n');
  AddGoods({0x600, 3, 1, 0, 1234, 1, 0, name.c_str()});
  Open(3, 1, 1);
  ASSERT_EQ(Shop()->EntryCount(), 1);
  const std::string shown = Text("NAME");
  // The price part takes 12 characters, so 51 of the name's 300 remain. Cutting the finished line
  // instead would have lost the price.
  EXPECT_EQ(shown.size(), 63u);
  EXPECT_EQ(shown.substr(shown.size() - 12), " - 1234 gold");
  HeroOf()->nMoney = 5000;
  Key(8);
  EXPECT_EQ(HeroOf()->nMoney, 5000 - 1234);
  EXPECT_NE(Shop()->Message().Text(), nullptr) << "the message's name is bounded too";
}

}  // namespace
