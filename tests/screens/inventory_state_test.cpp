// The "Inventory" state over the demo archive with goods made in code: the
// panels and their keys, the grid's order, using, wearing and dropping,
// the question, the statistics texts and the quest log.
#include "screens/inventory_state.h"

#include <gtest/gtest.h>

#include "engine/heap.h"
#include "gfx/drawable.h"
#include "gfx/sprite_flags.h"
#include "tests/screens/inventory_fixture.h"

namespace {

using namespace SpriteFlags;

// Drives the running state from outside: a test fills the hero's bag or quest log, enters through
// SwitchState, sends keys, pen events and ticks, then reads back the panel, the page, the form's
// texts and the sprites. Hero, world and game are shared with the state, so a test can also change
// an entry directly and watch the screen follow. Some effects, such as leaving or the paging
// buttons, need a tick before they can be read. A missing sprite counts as hidden, so a test that
// needs the sprite to exist checks that separately.
bool Hidden(const Sprite* s) { return s == nullptr || (s->flags & INVISIBLE) != 0; }

TEST_F(InventoryTest, EnterOpensTheMainPanelOrTheArmourTabAndLeavesTheHeapAsBefore) {
  Carry({kSword, kMail, kBuckler});
  for (int panel : {1, 0}) {  // the caches keep the pictures of a first visit to each panel
    OpenInventory(panel);
    game_->SwitchState("Walking", 0);
  }
  // Taken with "Walking" current, as it is at the final comparison, so what the inventory holds
  // while open is in neither figure.
  const uint32_t before = HeapAllocated();
  OpenInventory(1);
  ASSERT_STREQ(Current(), "Inventory");
  EXPECT_EQ(Inv()->CurrentPanel(), InventoryState::kPanelItems);
  EXPECT_EQ(Inv()->Tab(), kTabArmour);
  EXPECT_EQ(Inv()->PageStart(), 0);
  // The sword is carried too, but the armour tab lists just the armour and shield categories.
  EXPECT_EQ(Page(), "Mail,Buckler");
  EXPECT_EQ(Inv()->TabVar(kTabArmour), 1);
  EXPECT_EQ(Inv()->TabVar(kTabWeapons), 0);
  EXPECT_STREQ(Says("TITLE"), "Inventory - Armor");
  EXPECT_EQ(Inv()->Form()->CurrentPage(), Inv()->Form()->PageAt(Inv()->Form()->FindPage("INVENTORY")));
  EXPECT_EQ(Inv()->ItemsLayer()->visible, 1u);
  EXPECT_EQ(Inv()->QuestLayer()->visible, 0u);
  game_->SwitchState("Walking", 0);
  // Entering with 0 starts on the weapons tab, although the visit before ended on the armour tab.
  OpenInventory(0);
  EXPECT_EQ(Inv()->CurrentPanel(), InventoryState::kPanelMain);
  EXPECT_EQ(Inv()->Tab(), kTabWeapons);
  EXPECT_EQ(Inv()->ItemsLayer()->visible, 0u);
  EXPECT_TRUE(Hidden(Inv()->Cursor()));
  Key(11);
  EXPECT_STREQ(Current(), "Inventory") << "the screen ends at the next tick";
  Ticks(1);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(log_.back(), "Walking.Enter 0");
  EXPECT_EQ(HeapVerify(), 0);
  EXPECT_EQ(HeapAllocated(), before) << "Enter and Leave give back what they took";
}

// A key's meaning depends on the panel: 8 opens the quests from the main panel, while on the items
// panel it uses the selected item.
TEST_F(InventoryTest, PanelsByKeysAndCommands) {
  Carry({kSword});
  OpenInventory(0);
  Key(8);
  EXPECT_EQ(Inv()->CurrentPanel(), InventoryState::kPanelQuest);
  EXPECT_EQ(Inv()->QuestLayer()->visible, 1u);
  Key(5);
  EXPECT_EQ(Inv()->CurrentPanel(), InventoryState::kPanelMain);
  TapControl(Inv()->Form(), "Items");
  EXPECT_EQ(Inv()->CurrentPanel(), InventoryState::kPanelItems);
  EXPECT_EQ(Inv()->Tab(), kTabWeapons) << "*INV keeps the tab";
  EXPECT_FALSE(Hidden(Inv()->Cursor()));
  Key(11);
  EXPECT_EQ(Inv()->CurrentPanel(), InventoryState::kPanelMain);
  // Tapped with the weapons tab still remembered from the last look at the items, so the change of
  // tab comes from this control.
  TapControl(Inv()->Form(), "Shield");
  EXPECT_EQ(Inv()->Tab(), kTabArmour) << "*SHIELD opens the armour tab";
  TapControl(Inv()->Form(), "Stats");
  TapControl(Inv()->Form(), "Back");
  // Leaving takes effect in the tick, as it does with key 11.
  Ticks(1);
  EXPECT_STREQ(Current(), "Walking");
}

TEST_F(InventoryTest, TheGridRunsByAscendingSubtypeWithHighestPowerFirstAndQuestItemsLast) {
  // Sword (5, 0), Axe (9, 1), Great axe (12, 0), Stick (1, 0), Heirloom (6, 0)
  Carry({kKey, kSword, kAxe, kStick, kGreatAxe, kHeirloom, kMail});
  OpenInventory(0);
  TapControl(Inv()->Form(), "Items");
  // Four weapons of subtype 0 run 12, 6, 5, 1 by power; the axe comes last despite its 9, because
  // its subtype is 1. Mail and key belong to other tabs.
  EXPECT_EQ(Page(), "Great axe,Heirloom,Sword,Stick,Axe") << "no price or keep test either";
  // Two presses are needed from the weapons, as one tab lies between them and the quest items.
  Key(9);
  Key(9);
  EXPECT_EQ(Inv()->Tab(), kTabQuest);
  EXPECT_EQ(Page(), "Key");
  EXPECT_STREQ(Says("TITLE"), "Inventory - Quest Items");
  Key(9);
  EXPECT_EQ(Inv()->Tab(), kTabWeapons) << "after the quest tab come the weapons";
}

TEST_F(InventoryTest, UsingEachKindOfItem) {
  Carry({kSpeed, kMight, kHerbs, kElixir, kMail, kBuckler, kSword, kWand});
  Hero* hero = HeroOf();
  // Below the 30 the elixir asks for, so using it is refused.
  hero->nKnw = 20;
  // A strength bonus already in place makes the second potion refuse; it must stay 4 and neither
  // become 3 nor grow to 7.
  hero->plusStr = 4;
  OpenInventory(0);
  TapControl(Inv()->Form(), "Items");
  TapTab(kTabMagic);
  ASSERT_EQ(Inv()->Tab(), kTabMagic);
  struct Case {
    const char* item;
    const char* said;
    bool kept;
  } cases[] = {
      {"Speed", "You got +2 Dexterity\ntill the end of\nnext combat.", false},
      {"Might", "You have already used\nsuch potion!", true},
      {"Herbs", "You are at full Health!", true},
      {"Elixir", "You don't know\nhow to use it...", true},
  };
  // Items are picked by name, not by position, because the speed potion leaves the page after its
  // single use and the rest move up.
  for (const Case& c : cases) {
    ASSERT_TRUE(Pick(c.item)) << c.item;
    Key(8);
    EXPECT_EQ(Said(), c.said) << c.item;
    EXPECT_EQ(Page().find(c.item) != std::string::npos, c.kept) << c.item;
    Dismiss();
  }
  EXPECT_EQ(hero->plusDex, 2);
  EXPECT_EQ(hero->plusStr, 4);
  // healing below full health: consumed one use, health up to the maximum
  hero->nHth = hero->nHthMax - 10;
  ASSERT_TRUE(Pick("Herbs"));
  Key(8);
  // The herbs have power 15 and 10 points are missing, so the gain stops at the maximum.
  EXPECT_EQ(hero->nHth, hero->nHthMax);
  EXPECT_EQ(Said(), "Your Health is now\n" + std::to_string(hero->nHthMax) + " : " + std::to_string(hero->nHthMax));
  // Three of four uses are left: the earlier try at full health cost nothing.
  EXPECT_EQ(Inv()->EntryAt(Inv()->Selection())->uses, 3);
  Dismiss();
  TapTab(kTabArmour);
  ASSERT_TRUE(Pick("Mail"));
  Key(8);
  EXPECT_EQ(Said(), "You put on\nMail.");
  // The hero points at the carried entry itself, which is why a removed entry must also be cleared
  // from such pointers.
  EXPECT_EQ(hero->Armor, Inv()->EntryAt(0));
  EXPECT_NE(Inv()->ArmourMarker(), nullptr);
  Dismiss();
  // The same key on the worn piece takes it off again, and the marker goes with it.
  Key(8);
  EXPECT_EQ(Said(), "You took off\nMail.");
  EXPECT_EQ(hero->Armor, nullptr);
  EXPECT_EQ(Inv()->ArmourMarker(), nullptr);
  Dismiss();
  ASSERT_TRUE(Pick("Buckler"));
  // Key 6 works the shield here just as key 8 worked the armour, on and off.
  Key(6);
  EXPECT_EQ(Said(), "You grabbed\nBuckler.");
  EXPECT_EQ(hero->Shield, Inv()->EntryAt(1));
  Dismiss();
  Key(6);
  EXPECT_EQ(Said(), "You put down\nBuckler.");
  EXPECT_EQ(hero->Shield, nullptr);
  Dismiss();
  // From the armour tab this leads to the weapons, where the sword is listed but cannot be used
  // from this screen.
  Key(9);  // weapons
  Key(8);
  EXPECT_EQ(Said(), "You cannot use it\nright now!");
}

TEST_F(InventoryTest, AUsedUpItemRebuildsTheGridAndLeavesNothingPointingAtIt) {
  Carry({kHerbs, kBook});
  Hero* hero = HeroOf();
  // The use count belongs to the carried entry: 1 here, while the item itself has 4, so a single
  // use empties it.
  hero->items.At(0)->uses = 1;
  hero->LastItem = hero->items.At(0);
  // Below full health, or the herbs would be refused and not used up.
  hero->nHth = 1;
  OpenInventory(0);
  TapControl(Inv()->Form(), "Items");
  TapTab(kTabMagic);
  // Both have subtype 0, so the book's power of 25 puts it before the herbs' 15, and the herbs are
  // selection 1.
  ASSERT_EQ(Page(), "Book,Herbs");
  ASSERT_TRUE(Pick("Herbs"));
  Key(8);
  EXPECT_EQ(Page(), "Book");
  EXPECT_EQ(hero->LastItem, nullptr);
  EXPECT_EQ(hero->items.Count(), 1);
  // Selection 1 no longer exists on a page of one entry.
  EXPECT_EQ(Inv()->Selection(), 0) << "the selection is clamped into the page";
}

TEST_F(InventoryTest, DroppingAsksAndKeepsWhatMustStay) {
  Carry({kSword, kHeirloom, kKey, kMail, kAxe});
  Hero* hero = HeroOf();
  // With this count the axe joins the refused drops at the end of the test.
  Find(kAxe)->uses = 1000;
  // Worn before the screen opens, so the marker has to come from the hero's state on entry and not
  // from a key press.
  hero->Armor = hero->items.At(3);
  OpenInventory(1);
  ASSERT_EQ(Page(), "Mail");
  EXPECT_NE(Inv()->ArmourMarker(), nullptr) << "the worn armour is marked";
  TapControl(Inv()->Form(), "Drop");
  EXPECT_EQ(Said(), "You took off\nMail.");
  EXPECT_EQ(hero->Armor, nullptr);
  EXPECT_EQ(Inv()->Confirm(), nullptr);
  EXPECT_EQ(Carried(), "Sword,Heirloom,Key,Mail,Axe") << "only taken off";
  Dismiss();
  TapControl(Inv()->Form(), "Drop");
  ASSERT_NE(Inv()->Confirm(), nullptr) << "the second drop asks";
  TapControl(Inv()->Confirm(), "No");
  EXPECT_NE(Inv()->Confirm(), nullptr) << "a pen-down only moves the focus";
  // Lifting the pen here gives no answer; the question must still be up for the lookup of "No"
  // that follows.
  PenUp(0, 0);
  const UiControl* no = Control(Inv()->Confirm(), "No");
  ASSERT_NE(no, nullptr);
  const Layer* c = Inv()->ConfirmLayer();
  // The button's placed position is relative to the question's layer, so the layer's origin is
  // added, plus two pixels to land inside.
  PenUp(c->x + no->placedX + 2, c->y + no->placedY + 2);
  EXPECT_EQ(Inv()->Confirm(), nullptr);
  EXPECT_EQ(Carried(), "Sword,Heirloom,Key,Mail,Axe");
  TapControl(Inv()->Form(), "Drop");
  // The question listens to the key's release, unlike the panels, which act on the press.
  Release(8);
  EXPECT_EQ(Carried(), "Sword,Heirloom,Key,Axe") << "key 8 answers yes";
  // The mail was the armour tab's one entry, so the page is empty and the name falls back to a
  // single space.
  EXPECT_EQ(Page(), "");
  EXPECT_STREQ(Says("NAME"), " ");
  struct Case {
    int32_t tab;
    const char* item;
  } refused[] = {{kTabWeapons, "Heirloom"}, {kTabWeapons, "Axe"}, {kTabQuest, "Key"}};
  // Three separate reasons to refuse: a weapon that must be kept, one with the raised use count,
  // and a quest item.
  for (const Case& r : refused) {
    TapTab(r.tab);
    ASSERT_TRUE(Pick(r.item)) << r.item;
    TapControl(Inv()->Form(), "Drop");
    EXPECT_EQ(Said(), "You shouldn't drop it!") << r.item;
    EXPECT_EQ(Inv()->Confirm(), nullptr);
    Dismiss();
  }
  // The refusals left the bag as it was after the mail went.
  EXPECT_EQ(Carried(), "Sword,Heirloom,Key,Axe");
}

TEST_F(InventoryTest, TheTapThatAsksDoesNotAnswer) {
  Carry({kSword});
  Hero* hero = HeroOf();
  hero->LastItem = hero->items.At(0);
  OpenInventory(0);
  TapControl(Inv()->Form(), "Items");
  // This tap opens the question while the pen is still down, which sets up the stray release
  // below.
  TapControl(Inv()->Form(), "Drop");
  ASSERT_NE(Inv()->Confirm(), nullptr);
  // The pen comes up over "Yes": the question has not had its own pen-down.
  const UiControl* yes = Control(Inv()->Confirm(), "Yes");
  ASSERT_NE(yes, nullptr);
  const Layer* c = Inv()->ConfirmLayer();
  const int32_t x = c->x + yes->placedX + 2, y = c->y + yes->placedY + 2;
  // The pen moves and lifts over "Yes", yet without a pen-down since the question appeared neither
  // event counts.
  game_->CurrentState()->OnPen(3, x, y);
  PenUp(x, y);
  EXPECT_NE(Inv()->Confirm(), nullptr);
  EXPECT_EQ(Carried(), "Sword");
  // A tap of its own answers.
  Pen(x, y);
  PenUp(x, y);
  EXPECT_EQ(Inv()->Confirm(), nullptr);
  EXPECT_EQ(Carried(), "");
  EXPECT_EQ(hero->LastItem, nullptr) << "dropped through the one removal function";
}

// Defence adds up base, bonus, worn armour and worn shield, here 10, 3, 5 and 2. Power is set on
// the items and uses on the carried entry, since the texts draw on both.
TEST_F(InventoryTest, MainPanelTexts) {
  Carry({kMail, kBuckler});
  Hero* hero = HeroOf();
  hero->nDef = 10, hero->plusDef = 3;
  hero->nDex = 12, hero->plusDex = 2;
  hero->nStr = 9, hero->plusStr = 0;
  // More than the panel shows: the text stops at 99999 while the hero keeps the full sum.
  hero->nMoney = 120000;
  Find(kMail)->power = 5;
  Find(kBuckler)->power = 2;
  hero->Armor = hero->items.At(0);
  hero->Shield = hero->items.At(1);
  hero->items.At(0)->uses = 7;
  OpenInventory(0);
  EXPECT_STREQ(Says("DEF"), "10+3+5+2");
  EXPECT_STREQ(Says("DEX"), "12+2");
  EXPECT_STREQ(Says("STR"), "9");
  EXPECT_STREQ(Says("GOLD"), "99999");
  EXPECT_STREQ(Says("ARMORIDX"), "7");
  EXPECT_STREQ(Says("SHIELDIDX"), "10");
  // Checked for existence first, as a missing icon would pass the hidden test on the quest panel.
  ASSERT_NE(Inv()->ArmourIcon(), nullptr);
  EXPECT_FALSE(Hidden(Inv()->ArmourIcon()));
  EXPECT_FALSE(Hidden(Inv()->ShieldIcon()));
  Key(8);
  EXPECT_TRUE(Hidden(Inv()->ArmourIcon())) << "only the main panel shows the worn pieces";
  Key(11);
  EXPECT_FALSE(Hidden(Inv()->ArmourIcon()));
  // Changed behind the screen's back, so the inventory is left and entered again before the texts
  // are read.
  hero->Shield = nullptr;
  game_->SwitchState("Walking", 0);
  OpenInventory(0);
  EXPECT_STREQ(Says("SHIELDIDX"), "");
  // With no shield the last term disappears instead of showing as +0.
  EXPECT_STREQ(Says("DEF"), "10+3+5");
}

TEST_F(InventoryTest, ItemDetails) {
  Carry({kSword, kStick});
  HeroOf()->items.At(0)->uses = 5;
  OpenInventory(0);
  TapControl(Inv()->Form(), "Items");
  ASSERT_TRUE(Pick("Sword"));
  EXPECT_STREQ(Says("MONEY"), "30 gold") << "price 100, 5 of 10 uses, 6/10 of it";
  EXPECT_STREQ(Says("NAME"), "Sword");
  EXPECT_STREQ(Says("DESC"), "about it");
  ASSERT_TRUE(Pick("Stick"));
  // The sword's "30 gold" was showing just before, so an item without a price must clear the text.
  EXPECT_STREQ(Says("MONEY"), "") << "no price";
}

TEST_F(InventoryTest, NineQuestsScrollALineAtATimeTwoPixelsATick) {
  // Quests 0 and 1 are done, which leaves nine to do, with quest 2 on the first line.
  Quests(11, 2);
  OpenInventory(0);
  Key(8);
  InventoryState* inv = Inv();
  ASSERT_EQ(inv->QuestLines(), 9);
  const int32_t lineH = inv->QuestLineH();
  ASSERT_EQ(inv->QuestLayer()->h, 7 * lineH) << "the demo layout shows seven lines";
  EXPECT_STREQ(Says("QUESTDESC"), "About 2");
  for (int i = 0; i < 7; ++i) Key(3);
  EXPECT_EQ(inv->QuestSelection(), 7);
  EXPECT_EQ(inv->QuestTarget(), lineH);
  EXPECT_STREQ(Says("QUESTDESC"), "About 9");
  std::vector<int32_t> origins;
  // At two pixels a tick this is enough to reach the target plus a spare tick, which shows that
  // the origin stays there. A line of 16 pixels gives 9 ticks.
  for (int i = 0; i < lineH / 2 + 1; ++i) {
    Ticks(1);
    origins.push_back(inv->QuestLayer()->originY);
  }
  EXPECT_EQ(origins.front(), 2);
  EXPECT_EQ(origins.back(), lineH);
  // The cursor's position counts from the top of the whole list; scrolling moves the layer's
  // origin, not the cursor.
  EXPECT_EQ(inv->QuestCursor()->y, 7 * lineH);
  Key(3);
  Key(3);
  EXPECT_EQ(inv->QuestSelection(), 8) << "the last line stops it";
  EXPECT_EQ(inv->QuestTarget(), 2 * lineH);
  // taps pick the line under the pen, clamped into the list
  const Layer* q = inv->QuestLayer();
  Pen(q->x + 10, q->y);
  // No tick has run since the last two keys, so the origin lags behind; the line is worked out
  // from the target, two lines down.
  EXPECT_EQ(inv->QuestSelection(), 2);
  Pen(q->x + 10, q->y + q->h);
  // A tap just below the seventh visible line would be past the end of the list and is held to the
  // last line.
  EXPECT_EQ(inv->QuestSelection(), 8);
  // the done quests, then back
  Key(9);
  EXPECT_EQ(inv->QuestMode(), 1);
  EXPECT_EQ(inv->Form()->GetVar("questtab"), 1);
  EXPECT_EQ(inv->QuestLines(), 2);
  // Changing the list starts the scrolling again from the top.
  EXPECT_EQ(inv->QuestTarget(), 0);
  EXPECT_EQ(inv->QuestCopies().Count(), 2);
  EXPECT_STREQ(Says("QUESTDESC"), "About 0");
  Key(0);
  EXPECT_EQ(inv->QuestMode(), 0);
  // The copies are rebuilt for the list being shown, not added to those of the other one.
  EXPECT_EQ(inv->QuestCopies().Count(), 9);
}

TEST_F(InventoryTest, WithoutQuestLinesTheKeysDoNothingAndNullTextsShowEmpty) {
  OpenInventory(0);
  Key(8);
  EXPECT_EQ(Inv()->QuestLines(), 0);
  EXPECT_EQ(Inv()->QuestCursor(), nullptr);
  EXPECT_STREQ(Says("QUESTDESC"), " ");
  Key(3);
  Key(2);
  Pen(Inv()->QuestLayer()->x + 5, Inv()->QuestLayer()->y + 5);
  // Neither the keys nor the tap may move the selection when there is no line to select.
  EXPECT_EQ(Inv()->QuestSelection(), 0);
  game_->SwitchState("Walking", 0);
  Quest* q = new Quest;  // a story quest whose texts are all empty
  world_->Quests().Add(q);
  // Registered before the hero takes the quest, because AddQuest is given nothing but this number.
  world_->RegisterRecord(q, 0x7FF);
  HeroOf()->AddQuest(0x7FF);
  OpenInventory(0);
  Key(8);
  EXPECT_EQ(Inv()->QuestLines(), 1);
  EXPECT_STREQ(Inv()->QuestCopies().At(0)->text2, "");
  // A quest without text shows an empty string, which tells it apart from the single space shown
  // when there is no quest.
  EXPECT_STREQ(Says("QUESTDESC"), "");
}

TEST_F(InventoryTest, ItemsPanelKeysPagesAndTheCursor) {
  // The same item thirty times makes thirty separate entries, enough for a second page.
  for (int i = 0; i < 30; ++i) Carry({kSword});
  OpenInventory(0);
  TapControl(Inv()->Form(), "Items");
  EXPECT_EQ(Inv()->PageSize(), 26);
  EXPECT_EQ(Inv()->Total(), 30);
  EXPECT_EQ(Inv()->EntryCount(), 26);
  // The paging buttons are switched in the tick, so one must run before they are read.
  Ticks(1);
  EXPECT_EQ(Inv()->Form()->FindControl("rightbutton")->enabled, 1);
  EXPECT_EQ(Inv()->Form()->FindControl("leftbutton")->enabled, 0);
  TapControl(Inv()->Form(), "rightbutton");
  EXPECT_EQ(Inv()->PageStart(), 26);
  EXPECT_EQ(Inv()->EntryCount(), 4);
  Key(0);  // the cursor is at entry 0: left turns back a page
  EXPECT_EQ(Inv()->PageStart(), 0);
  // Turning back lands on the last entry of the earlier page, 25, and not on its first.
  EXPECT_EQ(Inv()->Selection(), 25);
  Ticks(1);
  Key(2);
  // Up one row of seven: 25 - 7 = 18.
  EXPECT_EQ(Inv()->Selection(), 18);
  // the cursor cycles its frames, a frame each ten ticks
  std::vector<int32_t> frames;
  for (int i = 0; i < 4; ++i) {
    Ticks(10);
    frames.push_back(Inv()->Cursor()->frame);
  }
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_NE(frames[0], frames[1]);
  // Back to the first picture after three steps, having changed after one, so the cycle is three
  // frames long.
  EXPECT_EQ(frames[0], frames[3]);
}

TEST_F(InventoryTest, AFormWithoutAPagingButtonSkipsItEveryTick) {
  for (int i = 0; i < 30; ++i) Carry({kSword});
  OpenInventory(0);
  TapControl(Inv()->Form(), "Items");
  UiControl* left = Inv()->Form()->FindControl("leftbutton");
  ASSERT_NE(left, nullptr);
  // Renaming the control makes the lookup by name fail, which stands for a layout that lacks this
  // button.
  left->SetObjName("gone");
  Ticks(2);
  EXPECT_EQ(Inv()->Form()->FindControl("rightbutton")->enabled, 1) << "the other still follows the pages";
  TapControl(Inv()->Form(), "rightbutton");
  Ticks(2);
  // Entries 26 to 29 are the last page of thirty, so there is nothing further to turn to.
  EXPECT_EQ(Inv()->Form()->FindControl("rightbutton")->enabled, 0);
}

TEST_F(InventoryTest, WithLittleMemoryFreeEnterAndLeaveStillGiveEverythingBack) {
  Carry({kSword, kMail});
  Quests(3);
  // A full visit before memory is squeezed, so the caches have pictures to lose.
  OpenInventory(1);
  game_->SwitchState("Walking", 0);
  Squeeze(1);  // below every purge line: the blocks go, the caches are purged twice
  OpenInventory(0);
  EXPECT_STREQ(Current(), "Inventory");
  Key(8);
  EXPECT_EQ(Inv()->QuestLines(), 3);
  // The first press returns from the quests to the main panel; the second asks to leave, which the
  // tick carries out.
  Key(11);
  Key(11);
  Ticks(1);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(HeapVerify(), 0);
}

}  // namespace
