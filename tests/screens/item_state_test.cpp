// The "Item" notice: its line for items and money, the panel, icon and
// text, the fade in and out, the keys and the pen, the way back to the
// notice's state (or the walk), and the notice freed exactly once.
#include "screens/item_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/heap.h"
#include "game/action_arguments.h"
#include "game/item.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "tests/screens/short_screens_fixture.h"
#include "tests/screens/talk_fixture.h"

namespace {

// NoticeText hands back a heap string, so the text is copied into a std::string before MemFree and
// the tests can compare by value without leaking. A null result reads as "(null)", which the row
// for an item without a name expects.
std::string TextOf(uint32_t uid, const char* name, int32_t amount) {
  char* text = NoticeText(uid, name, amount);
  const std::string s = text != nullptr ? text : "(null)";
  MemFree(text);
  return s;
}

class ItemNoticeTest : public ShortScreensTest {
 protected:
  static constexpr uint32_t kKeyUid = 0x401;

  // The key goes both into the items of group 6 and under kKeyUid in the world's records, so that
  // a notice carrying only a uid can lead to its name and icon.
  void SetUp() override {
    ShortScreensTest::SetUp();
    ItemGroup* group = new ItemGroup;
    group->category = 6;
    world_->ItemGroups().Add(group);
    Item* key = new Item;
    key->name = gStringPool->Add("Old key");
    key->kind = 6;
    key->icon = 5;
    group->items.Add(key);
    world_->RegisterRecord(key, kKeyUid);
  }

  // The notice travels to the state as the integer argument of SwitchState. From then on it
  // belongs to the state, so no test deletes it.
  void Show(uint32_t uid, int32_t amount, const char* back = "Walking") {
    ItemNotice* notice = new ItemNotice;
    notice->returnState = back;
    notice->itemUid = uid;
    notice->amount = amount;
    game_->SwitchState("Item", intptr_t(notice));
  }
  ItemState* Notice() { return static_cast<ItemState*>(game_->FindState("Item")); }
  int32_t TextAlpha() { return Notice()->TextSprite()->alpha; }
};

// Uid 0 stands for gold and the sign of the amount picks the verb, with 0 counted as giving.
// INT32_MIN has no positive counterpart in 32 bits, so its row catches a plain negation. The
// 5000-character name catches a line built in a buffer of fixed size. longName is declared before
// the table because a row keeps its c_str().
TEST_F(ItemNoticeTest, TheLineSaysTookForMoreThanNothingGaveOtherwiseAndGoldWhole) {
  const std::string longName(5000, 'x');
  struct Case {
    uint32_t uid;
    const char* name;
    int32_t amount;
    std::string text;
  } cases[] = {
      {0, nullptr, 50, "You took 50 gold"},
      {0, nullptr, -30, "You gave 30 gold"},
      {0, nullptr, 0, "You gave 0 gold"},
      {0, nullptr, INT32_MIN, "You gave 2147483648 gold"},
      {0, nullptr, INT32_MAX, "You took 2147483647 gold"},
      {7, "Old key", 1, "You took Old key"},
      {7, "Old key", -1, "You gave Old key"},
      {7, longName.c_str(), 1, "You took " + longName},
      {7, nullptr, 1, "(null)"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.uid, c.name, c.amount), c.text) << c.amount;
}

// Checked before the first tick, so the sprites are already placed while both alphas are still 0.
// The layer's count of 3 is the panel, the icon and the text.
TEST_F(ItemNoticeTest, ThePanelSitsAtTheBottomWithTheIconAndTheLineOnIt) {
  Show(0, 50);
  ASSERT_STREQ(Current(), "Item");
  EXPECT_STREQ(Notice()->ShownText(), "You took 50 gold");
  const Sprite* panel = Notice()->Panel();
  EXPECT_EQ(panel->x, (320 - panel->w) / 2);
  EXPECT_EQ(panel->y, 320 - panel->h);
  ASSERT_NE(Notice()->Icon(), nullptr) << "tiles/item_86.bmp";
  EXPECT_EQ(Notice()->Icon()->x, panel->x + 10);
  EXPECT_EQ(Notice()->Icon()->y, panel->y + 10);
  EXPECT_EQ(Notice()->TextSprite()->x, panel->x + 50);
  EXPECT_EQ(Notice()->TextSprite()->y, panel->y + 10);
  EXPECT_LE(Notice()->TextSprite()->w, panel->w - 20);
  EXPECT_EQ(Notice()->NoticeLayer()->Count(), 3);
  EXPECT_EQ(panel->alpha, 0);
  EXPECT_EQ(TextAlpha(), 0);
}

TEST_F(ItemNoticeTest, AnItemShowsItsNameAndIcon) {
  Show(kKeyUid, -1);
  EXPECT_STREQ(Notice()->ShownText(), "You gave Old key");
  ASSERT_NE(Notice()->Icon(), nullptr);
}

// The text gains 2 per tick: 30 after 15 ticks and 32 after 16. The panel takes four fifths in
// whole numbers, so 30 gives 24 and 32 gives 25, the fraction of 25.6 being dropped. Twenty more
// ticks must not close the notice by themselves.
TEST_F(ItemNoticeTest, FullAfterSixteenTicksThePanelAtFourFifthsOfTheText) {
  Show(0, -30);
  Ticks(15);
  EXPECT_EQ(TextAlpha(), 30);
  EXPECT_EQ(Notice()->Panel()->alpha, 24);
  Ticks(1);
  EXPECT_EQ(TextAlpha(), 32);
  EXPECT_EQ(Notice()->Panel()->alpha, 25);
  Ticks(20);
  EXPECT_STREQ(Current(), "Item") << "it waits for a key";
}

// Five ticks bring the text to 10 and the close turns it round there, so five more bring it to 0
// instead of first rising to 32. The tick that reaches 0 still belongs to "Item"; the next one
// switches state and leaves the state without a notice.
TEST_F(ItemNoticeTest, ACloseDuringTheFadeInFadesOutFromThereAndGoesBack) {
  Show(0, 50);
  Ticks(5);
  ASSERT_EQ(TextAlpha(), 10);
  Key(6);
  EXPECT_TRUE(Notice()->CloseRequested());
  Ticks(5);
  EXPECT_EQ(TextAlpha(), 0);
  EXPECT_STREQ(Current(), "Item");
  Ticks(1);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(LastEnter("Walking"), "Walking.Enter 0");
  EXPECT_EQ(Notice()->Notice(), nullptr);
}

TEST_F(ItemNoticeTest, OnlyKeysSixEightAndElevenAndThePenDownClose) {
  struct Case {
    bool pen;
    int32_t pressed, key;  // pen: pressed is the pen kind
    bool closes;
  } cases[] = {
      {false, 1, 6, true},  {false, 1, 8, true},  {false, 1, 11, true}, {false, 2, 6, false},
      {false, 1, 0, false}, {false, 1, 10, false}, {true, 4, 0, true},   {true, 5, 0, false},
      {true, 3, 0, false},
  };
  for (const Case& c : cases) {
    // No tick runs between rows, so "Item" is entered again while it is still current. The request
    // left by a closing row must be cleared by that entry, or the first row that expects false
    // would fail.
    Show(0, 1);
    if (c.pen) Notice()->OnPen(c.pressed, 5, 5);
    else Notice()->OnKey(c.pressed, c.key, 0);
    EXPECT_EQ(Notice()->CloseRequested(), c.closes) << c.pen << " " << c.pressed << " " << c.key;
  }
}

// An unknown name and a null one both fall back to "Walking". The key comes before the first tick,
// and 40 ticks leave ample room for the fade and the switch.
TEST_F(ItemNoticeTest, BackToTheNoticesStateOrTheWalkWhenNoStateHasItsName) {
  struct Case {
    const char* back;
    const char* state;
  } cases[] = {{"Talking", "Talking"}, {"Walking", "Walking"}, {"Nowhere", "Walking"}, {nullptr, "Walking"}};
  for (const Case& c : cases) {
    Show(0, 10, c.back);
    Key(8);
    Ticks(40);
    EXPECT_STREQ(Current(), c.state) << (c.back != nullptr ? c.back : "null");
    EXPECT_EQ(LastEnter(c.state), std::string(c.state) + ".Enter 0");
  }
}

// Uid 0x999 has no record here, so there is no line to show. The state is still entered, but it
// makes no text or icon and the first tick leaves it without waiting for a key.
TEST_F(ItemNoticeTest, ANoticeOfAnUnknownItemShowsNothingAndGoesBackAtOnce) {
  Show(0x999, 1, "Talking");
  ASSERT_STREQ(Current(), "Item");
  EXPECT_EQ(Notice()->TextSprite(), nullptr);
  EXPECT_EQ(Notice()->Icon(), nullptr);
  Ticks(1);
  EXPECT_STREQ(Current(), "Talking");
}

TEST_F(ItemNoticeTest, EachNoticeIsFreedOnceWhetherClosedOrLeftWhileShowing) {
  for (uint32_t uid : {0u, kKeyUid}) {  // the panel, the font's sheet and both icons come into the caches
    Show(uid, 50);
    Key(6);
    Ticks(40);
  }
  // Both ways out are measured against this one figure. It is taken after the warming loop because
  // pictures loaded for the first time would otherwise look like a leak.
  const uint32_t before = HeapAllocated();
  Show(kKeyUid, 1);
  Key(6);
  Ticks(40);
  ASSERT_STREQ(Current(), "Walking");
  EXPECT_EQ(HeapAllocated(), before) << "closed: the notice, text and sprites are gone";
  Show(kKeyUid, 1);
  Ticks(3);
  game_->SwitchState("Walking", 0);  // as the end of the game does
  EXPECT_EQ(HeapAllocated(), before) << "left while showing: freed by Leave";
}

// The real "Talking" and "Item": a notice raised by a topic's action.
class TalkNoticeTest : public TalkGameTest {
 protected:
  // The factory for the real "Item" is set before the Game is made, while "Menu" and "Walking" are
  // added to the finished Game. "Walking" is entered before the hero and the camera are placed.
  void SetUp() override {
    TalkGameTest::SetUp();
    RegisterItemState();
    Region(0x40, "Vale", {{0x41, 20, 20}});
    MakeGame();
    AddState("Menu");
    AddState("Walking");
    Start();
    game_->SwitchState("Walking", 0);
    HeroOf()->PosX = HeroOf()->PosY = 288;
    game_->SetCameraPosition(160, 160);
  }
  void TearDown() override {
    // The factory is set outside the Game object, so it is taken out again here and does not carry
    // over into later tests.
    SetStateFactory(8, nullptr);
    TalkGameTest::TearDown();
  }
};

// The topic queues two actions: the first raises the notice for 50 gold, the second sets flag
// 0x621 to 1. The flag starts at 0, so finding 1 after the return proves that the rest of the
// queue survived the notice.
TEST_F(TalkNoticeTest, AGoldNoticeInATalkClosesBackIntoTheSameDialogueWhichGoesOn) {
  AddFlag(0x621, 0);
  NpcRecord* person = MakePerson("Ada", {{"[main]:Hello", 0, 0, "Hi.", nullptr, nullptr, {{259, 50}, {770, 0x621, 1}}},
                                         {"Bye", 0, 0, "Farewell.", "Goodbye."}});
  world_->Npcs().Add(person);
  world_->RegisterRecord(person, 0x2100);
  game_->SwitchState("Talking", intptr_t(person));
  Key(6);
  ASSERT_EQ(Talk()->Phase(), 2);
  const Layer* layer = Talk()->TalkLayer();
  Ticks(1);
  ASSERT_STREQ(Current(), "Item");
  EXPECT_STREQ(static_cast<ItemState*>(game_->FindState("Item"))->ShownText(), "You took 50 gold");
  Key(11);
  // One tick at a time, so the loop stops on the very tick that returns to the talk and the layer
  // is compared before the dialogue moves on. The limit of 40 keeps a stuck notice from hanging
  // the test.
  for (int i = 0; i < 40 && StateIsNamed(game_->CurrentState(), "Item"); ++i) Ticks(1);
  ASSERT_STREQ(Current(), "Talking");
  EXPECT_EQ(Talk()->TalkLayer(), layer) << "the same dialogue";
  Ticks(1);
  EXPECT_EQ(world_->GetFlag(0x621)->nValue, 1u) << "the queue goes on";
}

}  // namespace
