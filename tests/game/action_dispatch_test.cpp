// The script action dispatcher, by what the actions change: the handler
// table and the rules it shares, items, money and notices, screens and
// their arguments, skipping, switches to states nobody registered, the
// hero, flags, music and sound. Travel, people, the camera and the map are
// in action_dispatch_world_test.cpp.
#include "game/action_dispatch.h"

#include <gtest/gtest.h>

#include "engine/heap.h"
#include "engine/random.h"
#include "game/price.h"
#include "game/trigger.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "tests/game/dispatch_fixture.h"

namespace {

// ---- the table and the rules ----

TEST(ActionRules, EveryCodeOfTheScriptHasAHandlerAndNoOtherCodeDoes) {
  // The high byte of a code is its group and the low byte its number there, counted from 1: 513 is
  // 0x0201, the first of group 2. The rejected codes below include the neighbours of each group,
  // such as 256 and 262, so a table that is one entry too long is noticed.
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
  // The low half is x and the high half y, so 0x00050003 is cell (3, 5). LowCellOf also drops the
  // top bit of x but not of y: 0x8004 becomes 4, and 0xFFFFFFFF gives (32767, 65535).
  const Case cases[] = {{0x00050003, {3, 5}, {3, 5}},
                        {0xFFFFFFFF, {65535, 65535}, {32767, 65535}},
                        {0x00008004, {0x8004, 0}, {4, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(CellOf(c.packed).x, c.cell.x) << std::hex << c.packed;
    EXPECT_EQ(CellOf(c.packed).y, c.cell.y);
    EXPECT_EQ(LowCellOf(c.packed).x, c.low.x);
    EXPECT_EQ(LowCellOf(c.packed).y, c.low.y);
  }
  // x is cut to 16 bits before it is combined; otherwise the sign bits of -1 would overwrite y.
  EXPECT_EQ(PackCell(-1, 2), 0x0002FFFFu) << "a cell left of 0 keeps its 16 bits";
}

TEST(ActionRules, HealingStopsAtTheMaximumAndNeverWraps) {
  struct Case { int32_t health; uint32_t a; int32_t maximum, healed; };
  // In 32 bits, 50 + 0xFFFFFFF0 would wrap to 34, but the expected result is the maximum. Health
  // already above the maximum is brought down to it, even when the amount is 0.
  const Case cases[] = {{50, 30, 100, 80}, {50, 80, 100, 100}, {50, 0xFFFFFFF0u, 100, 100},
                        {120, 0, 100, 100}, {0, 0x80000000u, INT32_MAX, INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(HealedHealth(c.health, c.a, c.maximum), c.healed) << c.a;
}

TEST(ActionRules, MoneyTakenAndTheWorkReward) {
  EXPECT_EQ(MoneyTaken(30, 100), 30u);
  EXPECT_EQ(MoneyTaken(500, 100), 100u);
  // As unsigned, -1 is 4294967295, so the smaller of the two values is 5.
  EXPECT_EQ(MoneyTaken(5, -1), 5u) << "compared as unsigned";
  struct Case { int32_t draw, maximum, raw; };
  // ((50 + draw) x maximum x 5) / 100 / 8
  for (const Case& c : {Case{0, 100, 31}, Case{24, 100, 46}, Case{10, 800, 300}, Case{0, 0, 0},
                        Case{24, INT32_MAX, 993211186}}) {
    // Each division rounds down: (50 + 24) x 100 x 5 = 37000, then 370, then 46. With INT32_MAX
    // the product goes far beyond 32 bits, so it has to be computed in a wider type.
    EXPECT_EQ(RawWorkReward(c.draw, c.maximum), c.raw) << c.draw << " " << c.maximum;
  }
}

TEST(ActionRules, TheHeroTravelsFromTheCellUnderItsFeet) {
  // The values fit (x + 16) / 32 and (y + 26) / 32: x changes cell between 15 and 16, y between 5
  // and 6, and (80, 102) gives 96 / 32 = 3 and 128 / 32 = 4.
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
  // Skipping suppresses the notice but not the change itself. Actions that change nothing, such as
  // giving an unknown item or taking one that isn't carried, show no notice. A payment reports
  // what was really taken: 500 asked of 100 gives -100.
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
    // The cases share one hero and one game, so counter, money and swords are reset before each
    // case.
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
    // Undoes what the case left behind: the skipping, and the Item state that a notice switches
    // to.
    if (c.skipping) game_->SetCutsceneMode(0);
    game_->SwitchState("Walking", 0);
  }
}

TEST_F(ActionDispatchTest, TheWorkRewardIsRoundedAndPinnedByTheSharedGenerator) {
  Play();
  TargetState* item = Target("Item", true);
  SRand(1234);
  Run(529);
  // Seeding again and drawing once repeats the number the handler used, which shows that its
  // single draw comes from the shared generator and is reduced to 0..24.
  SRand(1234);
  const int32_t draw = Rand() % 25;
  const int32_t reward = HeroOf()->nMoney - 100;
  EXPECT_EQ(reward, RoundMoney(world_, RawWorkReward(draw, 100))) << "draw " << draw;
  // The literal pins the outcome for this seed, so a change to the generator, the formula or the
  // rounding shows even if handler and helpers change together.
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
  // Argument b of the shop packs two values: 0x00030002 is category 2 with a highest tier of 3.
  // The second shop names a person without a record and still opens, with a null merchant.
  const Case cases[] = {{514, kPerson, 0x00030002, 1, "Shop"}, {514, 0x999, 5, 0, "Shop"}, {515, kPerson, 0, 0, "Talking"},
                        {520, 0, 0, 0, "Sleep"},               {523, 0, 0, 0, "EndOfGame"}, {524, 0, 0, 0, "EndOfGame"},
                        {525, 0, 0, 0, "EndOfGame"},           {530, 0, 0, 0, "Stats"}};
  for (const char* name : {"Shop", "Sleep", "EndOfGame", "Stats", "Story"}) Target(name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Run(c.code, c.a, c.b, c.c);
    ASSERT_TRUE(CurrentIs(c.state));
    // Talking is the game's own state here, while the other screens are the recording states
    // registered above, so the argument is read from a different type.
    const intptr_t arg = c.code == 515 ? Talking()->arg : static_cast<TargetState*>(game_->CurrentState())->arg;
    switch (c.code) {
      case 514: {
        const ShopParams* shop = reinterpret_cast<const ShopParams*>(arg);
        // The argument points to the one ShopParams the game holds, so it is still valid after the
        // action has run. The next shop action overwrites it.
        ASSERT_EQ(shop, &game_->ShopArgument());
        EXPECT_EQ(shop->merchant, c.a == kPerson ? world_->GetNpc(kPerson) : nullptr) << "opens without its merchant";
        EXPECT_EQ(shop->category, c.b & 0xFFFF);
        EXPECT_EQ(shop->maxTier, c.b >> 16);
        EXPECT_EQ(shop->buy, c.c);
        break;
      }
      case 515: EXPECT_EQ(arg, intptr_t(world_->GetNpc(kPerson))); break;
      // The argument points to a number: 0, 1 or 2 for codes 523, 524 and 525.
      case 523: case 524: case 525: EXPECT_EQ(*reinterpret_cast<const int32_t*>(arg), c.code - 523); break;
      default: EXPECT_EQ(arg, 0);
    }
    // Returns to Walking so that the next case has to switch state by itself.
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
  // While skipping, these actions must neither show a screen nor wait; 519 would otherwise wait
  // for the given 1000000. The story count stays at the 2 from before.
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
  // The portrait action reaches the talking state only while that state is current, so the same
  // action counts once the talk has begun.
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
  // The game knows its talking state by its own pointer and not by the name, so a state registered
  // under that name receives no portrait calls.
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
  // Starts without the game's own states, so Field is the only one registered and the switches the
  // actions make find no target.
  Play(false);
  AddState("Field");
  Action* after = Make(770, kFlag, 9, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    game_->SwitchState("Field", 0);
    // The shield has to be carried and the person alive on the map; otherwise these two actions
    // would have nothing to change.
    if (c.code == 258) world_->GiveItem(kShield);
    if (c.code == 1028 && world_->LiveNpcs().Count() == 0) {
      SpawnCreature(world_, world_->GetNpc(kPerson), Level(kMiddle), SpawnPoint{64, 64, 64, 64}, nullptr);
    }
    game_->QueueAction(Make(c.code, c.a, c.b));
    game_->QueueAction(after);
    // Takes the action off the queue before it runs and leaves "after" as the next one. The heap
    // is measured only then, so the queueing itself doesn't count.
    Action* action = game_->PopAction();
    const uint32_t heap = HeapAllocated();
    Run(action);
    // Switching to an unknown name leaves no current state at all; Field isn't kept. The next case
    // therefore starts by entering Field again.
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
  // b = 0x00060004 is cell (4, 6), and a cell is 32 pixels wide and high, so the target is (128,
  // 192).
  EXPECT_EQ(Walking()->walkTargetX, 4 * 32);
  EXPECT_EQ(Walking()->walkTargetY, 6 * 32);
  EXPECT_FALSE(Walking()->returnToTalk);
  Run(515, kPerson);
  Run(517, 0, 0x00020001);
  EXPECT_TRUE(CurrentIs("Walking"));
  EXPECT_TRUE(Walking()->returnToTalk) << "the walk began in the talk";
  // Clears the target of the walk before, so that the check at the end shows whether skipping set
  // a new one.
  Walking()->hasWalkTarget = false;
  const int enters = Walking()->enters;
  Skip();
  Run(517, 0, 0x00070008);
  // While skipping, the hero is put on cell (8, 7) at once and Walking isn't entered again.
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
  // The first run adds the quest as open. The second finds the same entry and marks it done, so b
  // chooses between open and done.
  ASSERT_EQ(hero->quests.Count(), 1);
  EXPECT_EQ(hero->quests.At(0)->Done, 0);
  Run(521, kQuest, 1);
  EXPECT_NE(hero->quests.At(0)->Done, 0);
  hero->nHth = 3;
  // One action raises the five bonus values by 1 and heals the hero fully.
  Run(522);
  EXPECT_EQ(hero->nHth, 100);
  for (int32_t plus : {hero->plusDex, hero->plusStr, hero->plusDef, hero->plusKnw, hero->plusRes}) EXPECT_EQ(plus, 1);
  // An unknown person leaves the look as it was, whereas 0 below is a valid request that resets it
  // to zeros.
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
  // The first three codes have handlers and 9999 has none; none of them may leave the current
  // state.
  for (uint16_t code : {528, 531, 1284, 9999}) Run(code, 1, 2, 3);
  EXPECT_TRUE(CurrentIs("Walking"));
}

// ---- flags and travel ----

TEST_F(ActionDispatchTest, FlagsAreSetByValueOrByExpression) {
  Play();
  Flag* flag = world_->GetFlag(kFlag);
  // Setting by value writes both halves: b goes to nValue and c to nHiValue.
  Run(770, kFlag, 7, 0x00030004);
  EXPECT_EQ(flag->nValue, 7u);
  EXPECT_EQ(flag->nHiValue, 0x00030004u);
  // An expression stores its truth as 1 or 0 and clears nHiValue, which still held a value from
  // the action before.
  Run(WithExpression(Make(769, kFlag), kConditionConstant, 1));
  EXPECT_EQ(flag->nValue, 1u);
  EXPECT_EQ(flag->nHiValue, 0u);
  Run(WithExpression(Make(769, kFlag), kConditionConstant, 0));
  EXPECT_EQ(flag->nValue, 0u);
  flag->nValue = 5;
  Run(769, kFlag);
  EXPECT_EQ(flag->nValue, 5u) << "no expression, no change";
  // An unknown flag is ignored by both actions, and the existing flag keeps its 5.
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
  // Inserted in reverse on purpose: the key decides the order, so the action with key 0 must be
  // queued before the one with key 1.
  trigger->actions.InsertSorted(second, 1);
  trigger->actions.InsertSorted(first, 0);
  // Leaves the new trigger as the only one on this level, so nothing else can add actions to the
  // queue.
  Level(kMiddle)->triggerIndexes.Clear();
  Level(kMiddle)->triggerIndexes.Add(world_->Triggers().Count() - 1);
  ASSERT_EQ(RunMapTriggers(world_, &game_->Queue()), 1);
  Run(game_->PopAction());
  EXPECT_EQ(world_->GetFlag(kFlag)->nValue, 1u);
  Run(game_->PopAction());
  EXPECT_EQ(world_->GetFlag(kFlag)->nValue, 2u);
  EXPECT_EQ(game_->PeekAction(), nullptr);
}

// ---- music (what the manager then does: game_music_test.cpp) ----

TEST_F(ActionDispatchTest, ScriptedMusicHoldsAgainstOtherMusicUntilUnlocked) {
  Play();
  const GameMusic& music = game_->Music();
  // The text is the file and b the order to start at.
  Run(WithText(Make(1538, 0, 3), "music/a.xm"));
  EXPECT_STREQ(music.Name(), "music/a.xm");
  EXPECT_EQ(music.Order(), 3);
  Run(1539);
  EXPECT_STREQ(music.Name(), "");
  // Code 1540 starts the music and also locks it. Until 1541, other music, a stop and the region's
  // music have no effect.
  Run(WithText(Make(1540, 0, 1), "music/boss.xm"));
  EXPECT_TRUE(music.Locked());
  Run(WithText(Make(1538, 0, 0), "music/b.xm"));
  Run(1539);
  game_->PlayRegionMusic();
  EXPECT_STREQ(music.Name(), "music/boss.xm") << "the lock keeps the first";
  // Unlocking also stops the music, so the name is empty afterwards.
  Run(1541);
  EXPECT_FALSE(music.Locked());
  EXPECT_STREQ(music.Name(), "");
  Run(WithText(Make(1538, 0, 0), "music/b.xm"));
  Run(Make(1538));
  EXPECT_STREQ(music.Name(), "") << "no name stops";
  // Without a name the lock still takes hold, which keeps the game silent until it is unlocked.
  Run(Make(1540));
  EXPECT_STREQ(music.Name(), "");
  EXPECT_TRUE(music.Locked());
  Run(1541);
  Run(Make(1537));  // no sound named, no manager: nothing
}

TEST_F(ActionDispatchTest, TheHerosLevelDecidesTheRegionMusic) {
  Play();
  // The region's music is a field of the map under the hero's level, so PlayRegionMusic needs no
  // argument.
  Level(kMiddle)->map->music = DupString("music/meadows.xm");
  Level(kMiddle)->map->musicOrder = 2;
  game_->PlayRegionMusic();
  EXPECT_STREQ(game_->Music().Name(), "music/meadows.xm");
  EXPECT_EQ(game_->Music().Order(), 2);
}

TEST_F(ActionDispatchTest, ASoundIsAskedForUnlessSkipping) {
  Play();
  gVtSound = new VTSOUND;
  gVtSound->Configure(1, 256, 256);
  Skip();
  Run(WithText(Make(1537), "sfx/door.wav"));
  // While skipping, the sound isn't even looked up, so no sample is created.
  EXPECT_EQ(gVtSound->Samples().Count(), 0);
  game_->SetCutsceneMode(0);
  Run(WithText(Make(1537), "sfx/door.wav"));
  ASSERT_EQ(gVtSound->Samples().Count(), 1) << "the file was looked for (the test has none)";
  EXPECT_STREQ(gVtSound->Samples().At(0)->Name(), "sfx/door.wav");
  delete gVtSound;
  // The global is cleared after the delete so that later tests don't find a dangling sound object;
  // the output is reset for the same reason.
  gVtSound = nullptr;
  SoundKit::SetOutput(nullptr);
}

}  // namespace
