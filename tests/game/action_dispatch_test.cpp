// The script action dispatcher over a started game on a map of three
// levels: the world before, the action, the world after; the state each
// switch enters with its argument (stand-ins registered under the names);
// the notices; what skipping a cut-scene leaves out; and every switch to a
// state nobody registered. WorldTest's heap check covers every notice.
#include "game/action_dispatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/heap.h"
#include "engine/input_map.h"
#include "engine/random.h"
#include "game/game_states.h"
#include "game/monster_record.h"
#include "game/price.h"
#include "game/screen_state.h"
#include "game/trigger.h"
#include "gfx/layer.h"
#include "playfield/creature_spawn.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "tests/game/game_fixture.h"

namespace {

constexpr uint32_t kRegion = 0x40;
constexpr uint32_t kWest = 0x41, kMiddle = 0x42, kEast = 0x43;  // the map's levels, in order
constexpr uint32_t kElsewhere = 0x51;                          // a level of another map
constexpr uint32_t kSword = 0x200, kShield = 0x201;
constexpr uint32_t kFlag = 0x300;
constexpr uint32_t kPerson = 0x400, kStranger = 0x401;
constexpr uint32_t kBeast = 0x500;
constexpr uint32_t kQuest = 0x600;
constexpr int32_t kSide = 12;

// A stand-in for a screen: counts its entries and keeps the last argument;
// the item state takes the notice it is handed, as the real one does.
class TargetState : public GameState {
 public:
  explicit TargetState(bool takesNotice = false) : takesNotice_(takesNotice) {}
  void Enter(intptr_t arg) override {
    ++enters;
    this->arg = arg;
    if (!takesNotice_ || arg == 0) return;
    ItemNotice* notice = reinterpret_cast<ItemNotice*>(arg);
    returnState = notice->returnState != nullptr ? notice->returnState : "(null)";
    item = notice->itemUid;
    amount = notice->amount;
    delete notice;
  }

  int enters = 0;
  intptr_t arg = 0;
  std::string returnState;
  uint32_t item = 0;
  int32_t amount = 0;

 private:
  bool takesNotice_;
};

struct ScriptWalking : WalkingStateBase {
  void Enter(intptr_t a) override {
    WalkingStateBase::Enter(a);
    ++enters;
    arg = a;
  }
  int32_t OnTransition(int32_t, intptr_t a, intptr_t b, intptr_t c) override {
    travel = {int64_t(a), int64_t(b), int64_t(c)};
    return 0;
  }
  int enters = 0;
  intptr_t arg = 0;
  std::vector<int64_t> travel;  // the arguments of the last fade heard
};

struct ScriptTalking : TalkingStateBase {
  void Enter(intptr_t a) override {
    TalkingStateBase::Enter(a);
    arg = a;
  }
  intptr_t arg = 0;
  void SetPortraitPart(uint32_t part, uint32_t value) override {
    ++calls;
    this->part = part;
    this->value = value;
  }
  int calls = 0;
  uint32_t part = 0, value = 0;
};

class ActionDispatchTest : public GameTest {
 protected:
  void TearDown() override {
    actions_.clear();
    SetWalkingStateFactory(nullptr);
    SetTalkingStateFactory(nullptr);
    GameTest::TearDown();
  }

  // The map, the records, a game walking on the middle level with the
  // game's own walking and talking states (typed = false: none, and no
  // state is current).
  void Play(bool typed = true) {
    Region(kRegion, "Meadows", {{kWest, kSide, kSide}, {kMiddle, kSide, kSide}, {kEast, kSide, kSide}});
    Region(0x50, "Hills", {{kElsewhere, kSide, kSide}});
    AddItem(kSword, "sword");
    AddItem(kShield, "shield");
    AddFlag(kFlag, 0);
    NpcRecord* person = AddNpc(kPerson);
    person->walkPremade = 3;
    person->walkBody = 4;
    person->walkHead = 5;
    person->walkHair = 6;
    MonsterRecord* beast = new MonsterRecord;
    world_->Monsters().Add(beast);
    world_->RegisterRecord(beast, kBeast);
    AddQuest(kQuest, "the lost ring");
    if (typed) {
      SetWalkingStateFactory([]() -> WalkingStateBase* { return new ScriptWalking; });
      SetTalkingStateFactory([]() -> TalkingStateBase* { return new ScriptTalking; });
    }
    MakeGame();
    Start();
    game_->GoToLevel(kMiddle, 5 * 32, 5 * 32, kFacingDown);
    game_->SwitchState("Walking", 0);
    HeroOf()->nMoney = 100;
    HeroOf()->nHth = 50;
    HeroOf()->nHthMax = 100;
  }
  ScriptWalking* Walking() { return static_cast<ScriptWalking*>(game_->WalkingState()); }
  ScriptTalking* Talking() { return static_cast<ScriptTalking*>(game_->TalkingState()); }

  TargetState* Target(const char* name, bool takesNotice = false) {
    TargetState* state = new TargetState(takesNotice);
    game_->AddState(name, state);
    return state;
  }
  // A cut-scene skipped by the pen.
  void Skip() {
    game_->SetCutsceneMode(1);
    game_->OnPen(kPenUp, 200, 310);
    ASSERT_TRUE(game_->Skipping());
  }

  Action* Make(uint16_t code, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
    actions_.push_back(std::make_unique<Action>());
    Action* action = actions_.back().get();
    action->code = code;
    action->a = a;
    action->b = b;
    action->c = c;
    return action;
  }
  Action* WithText(Action* action, const char* text) {
    action->AdoptText(text != nullptr ? DupString(text) : nullptr);
    return action;
  }
  Action* WithExpression(Action* action, uint8_t kind, uint32_t b) {
    Expression* expression = new Expression;
    Condition condition;
    condition.kind = kind;
    condition.b = b;
    expression->Add(condition);
    action->AdoptExpression(expression);
    return action;
  }
  void Run(Action* action) { EXPECT_EQ(game_->ExecuteAction(action), 0); }
  void Run(uint16_t code, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) { Run(Make(code, a, b, c)); }

  bool CurrentIs(const char* name) const {
    const GameState* state = game_->CurrentState();
    return state != nullptr && strcmp(state->Name(), name) == 0;
  }
  Npc* LivePerson(int i) { return world_->LiveNpcs().At(i); }
  MapLevel* Level(uint32_t uid) { return world_->GetLevel(uid); }

  std::vector<std::unique_ptr<Action>> actions_;
};

// ---- the table and the rules ----

TEST(ActionRules, EveryCodeOfTheScriptHasAHandlerAndNoOtherCodeDoes) {
  const uint16_t codes[] = {257, 258, 259, 260, 261, 513, 514, 515, 516, 517, 518, 519, 520, 521, 522,
                            523, 524, 525, 526, 527, 528, 529, 530, 531, 769, 770, 1025, 1026, 1027, 1028,
                            1029, 1030, 1281, 1282, 1283, 1284, 1285, 1286, 1537, 1538, 1539, 1540, 1541};
  for (uint16_t code : codes) EXPECT_NE(ActionHandlerOf(code), nullptr) << code;
  for (uint16_t code : {0, 1, 256, 262, 512, 532, 768, 771, 1024, 1031, 1280, 1287, 1536, 1542, 65535}) {
    EXPECT_EQ(ActionHandlerOf(uint16_t(code)), nullptr) << code;
  }
}

TEST(ActionRules, CellsUnpackAsUnsignedHalves) {
  struct Case { uint32_t packed; ScriptCell cell, low; };
  const Case cases[] = {{0x00050003, {3, 5}, {3, 5}},
                        {0xFFFFFFFF, {65535, 65535}, {32767, 65535}},
                        {0x00008004, {0x8004, 0}, {4, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(CellOf(c.packed).x, c.cell.x) << std::hex << c.packed;
    EXPECT_EQ(CellOf(c.packed).y, c.cell.y);
    EXPECT_EQ(LowCellOf(c.packed).x, c.low.x);
    EXPECT_EQ(LowCellOf(c.packed).y, c.low.y);
  }
  EXPECT_EQ(PackCell(-1, 2), 0x0002FFFFu) << "a cell left of 0 keeps its 16 bits";
}

TEST(ActionRules, HealingStopsAtTheMaximumAndNeverWraps) {
  struct Case { int32_t health; uint32_t a; int32_t maximum, healed; };
  const Case cases[] = {{50, 30, 100, 80}, {50, 80, 100, 100}, {50, 0xFFFFFFF0u, 100, 100},
                        {120, 0, 100, 100}, {0, 0x80000000u, INT32_MAX, INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(HealedHealth(c.health, c.a, c.maximum), c.healed) << c.a;
}

TEST(ActionRules, MoneyTakenAndTheWorkReward) {
  EXPECT_EQ(MoneyTaken(30, 100), 30u);
  EXPECT_EQ(MoneyTaken(500, 100), 100u);
  EXPECT_EQ(MoneyTaken(5, -1), 5u) << "compared as unsigned";
  struct Case { int32_t draw, maximum, raw; };
  // ((50 + draw) x maximum x 5) / 100 / 8
  for (const Case& c : {Case{0, 100, 31}, Case{24, 100, 46}, Case{10, 800, 300}, Case{0, 0, 0},
                        Case{24, INT32_MAX, 993211186}}) {
    EXPECT_EQ(RawWorkReward(c.draw, c.maximum), c.raw) << c.draw << " " << c.maximum;
  }
}

TEST(ActionRules, TheHeroTravelsFromTheCellUnderItsFeet) {
  struct Case { int32_t x, y; ScriptCell cell; };
  for (const Case& c : {Case{0, 0, {0, 0}}, Case{15, 5, {0, 0}}, Case{16, 6, {1, 1}}, Case{80, 102, {3, 4}}}) {
    EXPECT_EQ(HeroTravelCell(c.x, c.y).x, c.cell.x) << c.x;
    EXPECT_EQ(HeroTravelCell(c.x, c.y).y, c.cell.y) << c.y;
  }
}

// ---- items, money and notices ----

TEST_F(ActionDispatchTest, ItemsAndMoneyChangeAndTheNoticeSaysWhat) {
  struct Case {
    const char* what;
    uint16_t code;
    uint32_t a;
    bool carrying;  // a sword before
    bool skipping;
    int32_t money;  // after
    bool sword;     // carried after
    bool notice;
    uint32_t item;
    int32_t amount;
  };
  const Case cases[] = {
      {"give", 257, kSword, false, false, 100, true, true, kSword, 1},
      {"give while skipping", 257, kSword, false, true, 100, true, false, 0, 0},
      {"give no such item", 257, 0x999, false, false, 100, false, false, 0, 0},
      {"take", 258, kSword, true, false, 100, false, true, kSword, -1},
      {"take what is not carried", 258, kSword, false, false, 100, false, false, 0, 0},
      {"money", 259, 50, false, false, 150, false, true, 0, 50},
      {"money while skipping", 259, 50, false, true, 150, false, false, 0, 0},
      {"pay", 260, 30, false, false, 70, false, true, 0, -30},
      {"pay more than there is", 260, 500, false, false, 0, false, true, 0, -100},
  };
  Play();
  TargetState* item = Target("Item", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    item->enters = 0;
    HeroOf()->nMoney = 100;
    while (HeroOf()->HasItem(kSword)) world_->TakeItem(kSword);
    if (c.carrying) world_->GiveItem(kSword);
    if (c.skipping) Skip();
    Run(c.code, c.a);
    EXPECT_EQ(HeroOf()->nMoney, c.money);
    EXPECT_EQ(HeroOf()->HasItem(kSword), c.sword ? 1 : 0);
    EXPECT_EQ(item->enters, c.notice ? 1 : 0);
    if (c.notice) {
      EXPECT_EQ(item->returnState, "Walking");
      EXPECT_EQ(item->item, c.item);
      EXPECT_EQ(item->amount, c.amount);
    }
    if (c.skipping) game_->SetCutsceneMode(0);
    game_->SwitchState("Walking", 0);
  }
}

TEST_F(ActionDispatchTest, TheWorkRewardIsRoundedAndPinnedByTheSharedGenerator) {
  Play();
  TargetState* item = Target("Item", true);
  SRand(1234);
  Run(529);
  SRand(1234);
  const int32_t draw = Rand() % 25;
  const int32_t reward = HeroOf()->nMoney - 100;
  EXPECT_EQ(reward, RoundMoney(world_, RawWorkReward(draw, 100))) << "draw " << draw;
  EXPECT_EQ(reward, 36) << "draw " << draw;
  EXPECT_EQ(item->amount, reward);
  EXPECT_EQ(item->item, 0u);
}

// ---- screens ----

TEST_F(ActionDispatchTest, ScreensAreEnteredWithTheirArguments) {
  Play();
  struct Case {
    uint16_t code;
    uint32_t a, b, c;
    const char* state;
  };
  const Case cases[] = {{514, kPerson, 0x00030002, 1, "Shop"}, {514, 0x999, 5, 0, "Shop"}, {515, kPerson, 0, 0, "Talking"},
                        {520, 0, 0, 0, "Sleep"},               {523, 0, 0, 0, "EndOfGame"}, {524, 0, 0, 0, "EndOfGame"},
                        {525, 0, 0, 0, "EndOfGame"},           {530, 0, 0, 0, "Stats"}};
  for (const char* name : {"Shop", "Sleep", "EndOfGame", "Stats", "Story"}) Target(name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Run(c.code, c.a, c.b, c.c);
    ASSERT_TRUE(CurrentIs(c.state));
    const intptr_t arg = c.code == 515 ? Talking()->arg : static_cast<TargetState*>(game_->CurrentState())->arg;
    switch (c.code) {
      case 514: {
        const ShopParams* shop = reinterpret_cast<const ShopParams*>(arg);
        ASSERT_EQ(shop, &game_->ShopArgument());
        EXPECT_EQ(shop->merchant, c.a == kPerson ? world_->GetNpc(kPerson) : nullptr) << "opens without its merchant";
        EXPECT_EQ(shop->category, c.b & 0xFFFF);
        EXPECT_EQ(shop->maxTier, c.b >> 16);
        EXPECT_EQ(shop->buy, c.c);
        break;
      }
      case 515: EXPECT_EQ(arg, intptr_t(world_->GetNpc(kPerson))); break;
      case 523: case 524: case 525: EXPECT_EQ(*reinterpret_cast<const int32_t*>(arg), c.code - 523); break;
      default: EXPECT_EQ(arg, 0);
    }
    game_->SwitchState("Walking", 0);
  }
  Run(515, 0x999);
  EXPECT_TRUE(CurrentIs("Walking")) << "talking to no record does nothing";
}

TEST_F(ActionDispatchTest, StoryTextsAndWhatSkippingLeavesOut) {
  Play();
  TargetState* story = Target("Story");
  TargetState* sleep = Target("Sleep");
  TargetState* stats = Target("Stats");
  Run(WithText(Make(513), "Once upon a time"));
  EXPECT_STREQ(reinterpret_cast<const char*>(story->arg), "Once upon a time");
  game_->SwitchState("Walking", 0);
  Run(Make(513));
  EXPECT_STREQ(reinterpret_cast<const char*>(story->arg), "") << "no text shows an empty one";
  game_->SwitchState("Walking", 0);
  Skip();
  for (uint16_t code : {513, 519, 520, 530, 1537}) Run(WithText(Make(code, 1000000), "x"));
  EXPECT_EQ(story->enters, 2);
  EXPECT_EQ(sleep->enters, 0);
  EXPECT_EQ(stats->enters, 0);
  EXPECT_TRUE(CurrentIs("Walking"));
  game_->SetCutsceneMode(0);
  Run(519, 0);  // a wait of nothing returns
}

TEST_F(ActionDispatchTest, OnlyTheGamesOwnTalkingStateGetsAPortraitPart) {
  Play();
  Run(516, 2, 7);
  EXPECT_EQ(Talking()->calls, 0) << "not current";
  Run(515, kPerson);
  Run(516, 2, 7);
  EXPECT_EQ(Talking()->calls, 1);
  EXPECT_EQ(Talking()->part, 2u);
  EXPECT_EQ(Talking()->value, 7u);
}

TEST_F(ActionDispatchTest, AStateMerelyNamedTalkingHasNoPortrait) {
  Play(false);
  TargetState* talking = Target("Talking");
  Run(515, kPerson);
  ASSERT_EQ(game_->CurrentState(), talking);
  Run(516, 2, 7);  // nothing to call, nothing broken
  EXPECT_EQ(game_->TalkingState(), nullptr);
  EXPECT_EQ(game_->CurrentState(), talking);
}

TEST_F(ActionDispatchTest, SwitchesToStatesNobodyRegisteredEnterNothingAndLoseNothing) {
  struct Case {
    uint16_t code;
    uint32_t a, b;
    bool heapKept;  // nothing but the notice is made or freed
  };
  const Case cases[] = {{257, kSword, 0, false}, {258, kShield, 0, false}, {259, 5, 0, true}, {260, 5, 0, true},
                        {529, 0, 0, true},       {513, 0, 0, true},        {514, kPerson, 0, true},
                        {515, kPerson, 0, true}, {520, 0, 0, true},        {523, 0, 0, true}, {524, 0, 0, true},
                        {525, 0, 0, true},       {530, 0, 0, true},        {517, 0, 0x00030003, true},
                        {1028, kPerson, 0x00040004, false}, {1029, 0, 0x00020002, false}, {1030, 0, 0, false}};
  Play(false);
  AddState("Field");
  Action* after = Make(770, kFlag, 9, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    game_->SwitchState("Field", 0);
    if (c.code == 258) world_->GiveItem(kShield);
    if (c.code == 1028 && world_->LiveNpcs().Count() == 0) {
      SpawnCreature(world_, world_->GetNpc(kPerson), Level(kMiddle), SpawnPoint{64, 64, 64, 64}, nullptr);
    }
    game_->QueueAction(Make(c.code, c.a, c.b));
    game_->QueueAction(after);
    Action* action = game_->PopAction();
    const uint32_t heap = HeapAllocated();
    Run(action);
    EXPECT_EQ(game_->CurrentState(), nullptr);
    if (c.heapKept) {
      EXPECT_EQ(HeapAllocated(), heap);
    }
    EXPECT_EQ(game_->PeekAction(), after) << "the rest stays queued";
    EXPECT_EQ(game_->PopAction(), after);
  }
}

// ---- the hero ----

TEST_F(ActionDispatchTest, TheHeroWalksToACellOrIsPlacedThereWhileSkipping) {
  Play();
  Run(517, 0, 0x00060004);
  EXPECT_TRUE(CurrentIs("Walking"));
  EXPECT_EQ(Walking()->arg, 1);
  EXPECT_TRUE(Walking()->hasWalkTarget);
  EXPECT_EQ(Walking()->walkTargetX, 4 * 32);
  EXPECT_EQ(Walking()->walkTargetY, 6 * 32);
  EXPECT_FALSE(Walking()->returnToTalk);
  Run(515, kPerson);
  Run(517, 0, 0x00020001);
  EXPECT_TRUE(CurrentIs("Walking"));
  EXPECT_TRUE(Walking()->returnToTalk) << "the walk began in the talk";
  Walking()->hasWalkTarget = false;
  const int enters = Walking()->enters;
  Skip();
  Run(517, 0, 0x00070008);
  EXPECT_EQ(HeroOf()->PosX, 8 * 32);
  EXPECT_EQ(HeroOf()->PosY, 7 * 32);
  EXPECT_EQ(Walking()->enters, enters);
  EXPECT_FALSE(Walking()->hasWalkTarget);
}

TEST_F(ActionDispatchTest, HealthQuestsStatisticsLookAndTheCutscene) {
  Play();
  Hero* hero = HeroOf();
  Run(518, 30);
  EXPECT_EQ(hero->nHth, 80);
  Run(518, 0xFFFFFFF0u);
  EXPECT_EQ(hero->nHth, 100) << "a huge amount heals fully";
  Run(521, kQuest, 0);
  ASSERT_EQ(hero->quests.Count(), 1);
  EXPECT_EQ(hero->quests.At(0)->Done, 0);
  Run(521, kQuest, 1);
  EXPECT_NE(hero->quests.At(0)->Done, 0);
  hero->nHth = 3;
  Run(522);
  EXPECT_EQ(hero->nHth, 100);
  for (int32_t plus : {hero->plusDex, hero->plusStr, hero->plusDef, hero->plusKnw, hero->plusRes}) EXPECT_EQ(plus, 1);
  Run(526, 0x999);
  EXPECT_EQ(hero->Body, Hero::kBodyStart) << "no such record";
  Run(526, kPerson);
  EXPECT_EQ((std::vector<int32_t>{hero->Premade, hero->Body, hero->Head, hero->Hair}),
            (std::vector<int32_t>{3, 4, 5, 6}));
  ASSERT_NE(hero->sprite, nullptr);
  EXPECT_EQ(hero->layer, game_->ObjectLayer());
  Run(526, 0);
  EXPECT_EQ((std::vector<int32_t>{hero->Premade, hero->Body, hero->Head, hero->Hair}),
            (std::vector<int32_t>{0, 0, 0, 0}));
  Run(527, 1);
  EXPECT_TRUE(game_->CutsceneMode());
  Run(527, 0);
  EXPECT_FALSE(game_->CutsceneMode());
  Run(261, 40);
  EXPECT_EQ(hero->nExp, 40);
  for (uint16_t code : {528, 531, 1284, 9999}) Run(code, 1, 2, 3);
  EXPECT_TRUE(CurrentIs("Walking"));
}

// ---- flags and travel ----

TEST_F(ActionDispatchTest, FlagsAreSetByValueOrByExpression) {
  Play();
  Flag* flag = world_->GetFlag(kFlag);
  Run(770, kFlag, 7, 0x00030004);
  EXPECT_EQ(flag->nValue, 7u);
  EXPECT_EQ(flag->nHiValue, 0x00030004u);
  Run(WithExpression(Make(769, kFlag), kConditionConstant, 1));
  EXPECT_EQ(flag->nValue, 1u);
  EXPECT_EQ(flag->nHiValue, 0u);
  Run(WithExpression(Make(769, kFlag), kConditionConstant, 0));
  EXPECT_EQ(flag->nValue, 0u);
  flag->nValue = 5;
  Run(769, kFlag);
  EXPECT_EQ(flag->nValue, 5u) << "no expression, no change";
  Run(770, 0x999, 1, 1);
  Run(WithExpression(Make(769, 0x999), kConditionConstant, 1));
  EXPECT_EQ(flag->nValue, 5u);
}

TEST_F(ActionDispatchTest, TwoActionsOfOneTriggerRunInTheirOrderKeyOrder) {
  Play();
  Trigger* trigger = AddTrigger(0x700, false, {});
  Action* second = MakeAction(770, kFlag);
  second->b = 2;
  Action* first = MakeAction(770, kFlag);
  first->b = 1;
  trigger->actions.InsertSorted(second, 1);
  trigger->actions.InsertSorted(first, 0);
  Level(kMiddle)->triggerIndexes.Clear();
  Level(kMiddle)->triggerIndexes.Add(world_->Triggers().Count() - 1);
  ASSERT_EQ(RunMapTriggers(world_, &game_->Queue()), 1);
  Run(game_->PopAction());
  EXPECT_EQ(world_->GetFlag(kFlag)->nValue, 1u);
  Run(game_->PopAction());
  EXPECT_EQ(world_->GetFlag(kFlag)->nValue, 2u);
  EXPECT_EQ(game_->PeekAction(), nullptr);
}

// The travel each action starts, as the walking state hears it at the
// first frame of the fade: {a, b, c}, empty for none.
class TravelTest : public ActionDispatchTest {
 protected:
  std::vector<int64_t> Travel(Action* action) {
    game_->StartTransition(kTransitionNone, 0, 0, 0);
    Walking()->travel.clear();
    Run(action);
    if (game_->TransitionModeNow() == kTransitionNone) return {};
    EXPECT_EQ(game_->TransitionModeNow(), kFadeOutToBlack);
    game_->FrameTick();
    return Walking()->travel;
  }
};

TEST_F(TravelTest, AlongTheMapByTheStairSideOfTheHerosCell) {
  Play();
  using V = std::vector<int64_t>;
  struct Case {
    const char* what;
    uint32_t level;
    int32_t x, y;
    uint32_t walls;
    uint32_t a;
    V travel;
  };
  const Case cases[] = {
      {"next, stair", kMiddle, 80, 102, 1, 0, V{1, kEast, PackCell(4, 4)}},
      {"previous, stair", kMiddle, 80, 102, 1, 1, V{1, kWest, PackCell(2, 4)}},
      {"next, no stair", kMiddle, 80, 102, 0, 0, V{1, kEast, PackCell(2, 4)}},
      {"next from the east edge", kMiddle, 11 * 32 + 16, 102, 0, 0, V{1, kEast, PackCell(11, 4)}},
      {"previous from the first level", kWest, 80, 102, 1, 1, V{}},
      {"next from the last level", kEast, 80, 102, 1, 0, V{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapLevel* level = Level(c.level);
    HeroOf()->level = level;
    HeroOf()->PosX = c.x;
    HeroOf()->PosY = c.y;
    level->SetCell(3, 4, kLayerWalls, c.walls, 0);
    EXPECT_EQ(Travel(Make(1025, c.a)), c.travel);
  }
}

TEST_F(TravelTest, ToALevelOrToWhereAFlagPoints) {
  Play();
  using V = std::vector<int64_t>;
  EXPECT_EQ(Travel(Make(1026, kWest, PackCell(2, 3))), (V{1, kWest, PackCell(2, 3)}));
  Flag* flag = world_->GetFlag(kFlag);
  flag->nValue = kEast;
  flag->nHiValue = PackCell(5, 6);
  EXPECT_EQ(Travel(Make(1027, kFlag)), (V{1, kEast, PackCell(5, 6)}));
  EXPECT_EQ(Travel(Make(1027, 0x999)), V{}) << "no such flag";
}

// ---- people, the camera and the walk ----

TEST_F(ActionDispatchTest, APersonWalksAndTheWalkFollowsItUntilItIsRemoved) {
  Play();
  Npc* person = SpawnCreature(world_, world_->GetNpc(kPerson), Level(kMiddle), SpawnPoint{64, 64, 64, 64}, nullptr);
  Run(1028, kPerson, PackCell(4, 2));
  EXPECT_TRUE(CurrentIs("Walking"));
  EXPECT_EQ(Walking()->arg, 1);
  EXPECT_EQ(Walking()->followed, person);
  EXPECT_FALSE(Walking()->returnToTalk);
  ASSERT_EQ(person->waypoints.Count(), 1);
  EXPECT_EQ(person->waypoints.At(0), PackCell(4, 2));
  Run(515, kPerson);
  Run(1028, kPerson, PackCell(5, 2));
  EXPECT_EQ(Walking()->arg, 2) << "from the talk";
  EXPECT_TRUE(Walking()->returnToTalk);
  EXPECT_EQ(person->waypoints.Count(), 2);
  game_->QueueAction(Make(528));  // the camera follows while the queue is not empty
  game_->UpdateCameraTarget();
  EXPECT_TRUE(game_->CameraFollowing());
  Run(1286, kPerson);
  EXPECT_EQ(Walking()->followed, nullptr) << "a removed person is let go";
  EXPECT_EQ(world_->LiveNpcs().Count(), 0);
  game_->UpdateCamera();
  EXPECT_FALSE(game_->CameraFollowing());
  Run(1028, kPerson, PackCell(4, 2));
  EXPECT_EQ(Walking()->arg, 2) << "nobody lives: nothing";
  game_->PopAction();
}

TEST_F(ActionDispatchTest, WhileSkippingAPersonIsPlacedAndStillGetsItsWaypoint) {
  Play();
  Npc* person = SpawnCreature(world_, world_->GetNpc(kPerson), Level(kMiddle), SpawnPoint{64, 64, 64, 64}, nullptr);
  const int enters = Walking()->enters;
  Skip();
  Run(1028, kPerson, PackCell(7, 3));
  EXPECT_EQ(person->PosX, 7 * 32);
  EXPECT_EQ(person->PosY, 3 * 32);
  EXPECT_EQ(person->waypoints.Count(), 1);
  EXPECT_EQ(Walking()->enters, enters);
  EXPECT_EQ(Walking()->followed, nullptr);
}

TEST_F(ActionDispatchTest, TheCameraGoesToACellAndBackToTheHero) {
  Play();
  Run(515, kPerson);
  game_->QueueAction(Make(528));
  Run(1029, 0, PackCell(6, 2));
  EXPECT_TRUE(CurrentIs("Walking"));
  EXPECT_EQ(Walking()->arg, 1);
  EXPECT_TRUE(Walking()->returnToTalk);
  EXPECT_TRUE(game_->CameraOverridden());
  EXPECT_TRUE(game_->CameraFollowing());
  EXPECT_EQ(game_->EaseFrames(), Game::kEaseFrames - 1) << "eased from the first step";
  Run(1030);
  EXPECT_FALSE(game_->CameraOverridden());
  EXPECT_FALSE(game_->CameraFollowing());
  EXPECT_FALSE(Walking()->returnToTalk);
  EXPECT_GT(game_->EaseFrames(), 0);
  game_->PopAction();
}

TEST_F(ActionDispatchTest, PeopleAndMonstersArePutOnLevelsAndPeopleRemembered) {
  Play();
  struct Case {
    const char* what;
    uint16_t code;
    uint32_t record, level, cell;
    bool skipping;
    bool made, sprite;
  };
  const Case cases[] = {
      {"person here", 1283, kPerson, kMiddle, PackCell(6, 7), false, true, true},
      {"person elsewhere", 1283, kPerson, kWest, PackCell(0x8000 | 6, 7), false, true, false},
      {"person while skipping", 1283, kPerson, kMiddle, PackCell(6, 7), true, true, false},
      {"no such person", 1283, 0x999, kMiddle, PackCell(6, 7), false, false, false},
      {"no such level", 1283, kPerson, 0x999, PackCell(6, 7), false, false, false},
      {"outside the level", 1283, kPerson, kMiddle, PackCell(12, 0), false, false, false},
      {"monster here", 1285, kBeast, kMiddle, PackCell(6, 7), false, true, true},
      {"monster elsewhere", 1285, kBeast, kEast, PackCell(6, 7), false, true, false},
      {"no such monster", 1285, 0x999, kMiddle, PackCell(6, 7), false, false, false},
      {"monster outside", 1285, kBeast, kMiddle, PackCell(3, 0xFFFF), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool person = c.code == 1283;
    const int live = person ? world_->LiveNpcs().Count() : world_->LiveMonsters().Count();
    const int saved = world_->SavedNpcs().Count();
    if (c.skipping) Skip();
    Run(c.code, c.record, c.level, c.cell);
    const int now = person ? world_->LiveNpcs().Count() : world_->LiveMonsters().Count();
    if (c.skipping) {
      EXPECT_EQ(world_->LiveNpcs().At(now - 1)->sprite, nullptr);
      game_->SetCutsceneMode(0);  // the end of the skip attaches everyone
    }
    ASSERT_EQ(now, live + (c.made ? 1 : 0));
    EXPECT_EQ(world_->SavedNpcs().Count(), saved + (c.made && person ? 1 : 0));
    if (!c.made) continue;
    Creature* made = person ? static_cast<Creature*>(world_->LiveNpcs().At(now - 1))
                            : static_cast<Creature*>(world_->LiveMonsters().At(now - 1));
    EXPECT_EQ(made->level, Level(c.level));
    EXPECT_EQ(made->PosX, 6 * 32);
    EXPECT_EQ(made->PosY, 7 * 32);
    EXPECT_EQ(made->homeX, 6 * 32);
    EXPECT_EQ(made->homeY, 7 * 32);
    if (!c.skipping) {
      EXPECT_EQ(made->sprite != nullptr, c.sprite);
    }
    const int listed = person ? Level(c.level)->people.Count() : Level(c.level)->monsters.Count();
    EXPECT_GE(listed, 1);
    if (person) {
      const SavedNpcPosition p = world_->SavedNpcs().At(saved);
      EXPECT_EQ((std::vector<uint32_t>{p.npcUid, p.levelUid, p.x, p.y, p.homeX, p.homeY}),
                (std::vector<uint32_t>{kPerson, c.level, 192, 224, 192, 224}));
    }
  }
}

TEST_F(ActionDispatchTest, RemovingAPersonTakesEveryOneOfItsRecordAndItsSavedPlaces) {
  Play();
  AddNpc(kStranger);
  Run(1283, kPerson, kMiddle, PackCell(2, 2));
  Run(1283, kStranger, kMiddle, PackCell(3, 3));
  Run(1283, kPerson, kMiddle, PackCell(4, 4));
  Run(1283, kPerson, kWest, PackCell(5, 5));
  ASSERT_EQ(world_->LiveNpcs().Count(), 4);
  const int sprites = game_->ObjectLayer()->Count();
  Run(1286, kPerson);
  EXPECT_EQ(game_->ObjectLayer()->Count(), sprites - 2) << "the two on the hero's level had sprites";
  ASSERT_EQ(world_->LiveNpcs().Count(), 1);
  EXPECT_EQ(world_->LiveNpcs().At(0)->record, world_->GetNpc(kStranger));
  ASSERT_EQ(Level(kMiddle)->people.Count(), 1);
  EXPECT_EQ(Level(kWest)->people.Count(), 0);
  ASSERT_EQ(world_->SavedNpcs().Count(), 1);
  EXPECT_EQ(world_->SavedNpcs().At(0).npcUid, kStranger);
  Run(1286, 0x999);
  EXPECT_EQ(world_->LiveNpcs().Count(), 1);
}

// ---- the map ----

// Blocks of the middle level built around the hero (block 1, 1); every cell is empty.
class MapEditTest : public ActionDispatchTest {
 protected:
  void Build() {
    game_->ClearMapBlocks();
    game_->UpdateMapBlocks(HeroOf()->PosX, HeroOf()->PosY, 0, 1);
    ASSERT_NE(game_->Blocks().Ground(1, 1), nullptr);
  }
  // The ground block's pixel over cell (4, 4), 0 where nothing is drawn.
  uint16_t GroundAtCell() const { return game_->Blocks().Ground(1, 1)->GetBitmap()->PixelAt(48, 48); }
  static uint32_t Value(uint32_t layer, uint32_t value) { return layer | value << 16; }
};

TEST_F(MapEditTest, ACellChangeOnTheLoadedLevelRebuildsItsGroundOrObjectBlock) {
  Play();
  Build();
  MapLevel* middle = Level(kMiddle);
  ASSERT_EQ(GroundAtCell(), 0);
  // Another level: logged there; the loaded level's blocks are not touched.
  Run(1281, kWest, PackCell(4, 4), Value(kLayerBackground, 1));
  EXPECT_EQ(Level(kWest)->edits.Count(), 1);
  EXPECT_EQ(GroundAtCell(), 0);
  // An object layer: the object block is rebuilt, the ground block kept.
  middle->SetCell(4, 4, kLayerBackground, 1, 0);
  Run(1281, kMiddle, PackCell(4, 4), Value(kLayerObject, 1));
  EXPECT_EQ(middle->CellAt(4, 4)->object, 1);
  EXPECT_EQ(GroundAtCell(), 0) << "the ground block was not rebuilt";
  EXPECT_NE(game_->Blocks().Objects().Upper(1, 1), nullptr);
  // A ground layer: the ground block shows the new cell at once.
  Run(1281, kMiddle, PackCell(4, 4), Value(kLayerBackground, 2));
  EXPECT_EQ(middle->CellAt(4, 4)->background, 2);
  EXPECT_NE(GroundAtCell(), 0);
  EXPECT_EQ(middle->edits.Count(), 2);
}

TEST_F(MapEditTest, ACellOutsideItsLevelOrOnNoLevelChangesNothing) {
  Play();
  Build();
  const BlockWindow window = game_->Blocks().LastWindow();
  for (uint32_t cell : {PackCell(12, 3), PackCell(3, 12), 0xFFFFFFFFu, PackCell(16 * 3 + 1, 3)}) {
    Run(1281, kMiddle, cell, Value(kLayerBackground, 1));
  }
  Run(1281, 0x999, PackCell(1, 1), Value(kLayerBackground, 1));
  EXPECT_EQ(Level(kMiddle)->edits.Count(), 0);
  EXPECT_TRUE(game_->Blocks().LastWindow() == window) << "no window far from the camera";
  EXPECT_NE(game_->Blocks().Ground(1, 1), nullptr);
}

TEST_F(MapEditTest, ASwitchThatChangesOnTheHerosLevelResetsTheBlocks) {
  Play();
  MapLevel* middle = Level(kMiddle);
  Build();
  Run(1282, kMiddle, PackCell(3, 3));  // no expression: on
  EXPECT_EQ(middle->GetSwitchState(3, 3, 1), 1);
  EXPECT_EQ(game_->Blocks().GroundCount(), 0) << "reset";
  Build();
  Run(1282, kMiddle, PackCell(3, 3));
  EXPECT_GT(game_->Blocks().GroundCount(), 0) << "unchanged: kept";
  Run(WithExpression(Make(1282, kMiddle, PackCell(3, 3)), kConditionConstant, 0));
  EXPECT_EQ(middle->GetSwitchState(3, 3, 1), 0);
  EXPECT_EQ(game_->Blocks().GroundCount(), 0);
  Build();
  Run(1282, kWest, PackCell(3, 3));
  EXPECT_EQ(Level(kWest)->GetSwitchState(3, 3, 1), 1);
  EXPECT_GT(game_->Blocks().GroundCount(), 0) << "another level: kept";
  Run(1282, kMiddle, PackCell(0x8000 | 3, 3));  // the object switch: no object there
  Run(1282, 0x999, PackCell(3, 3));
  EXPECT_EQ(middle->GetSwitchState(3, 3, 0), 0);
  EXPECT_GT(game_->Blocks().GroundCount(), 0);
}

}  // namespace
