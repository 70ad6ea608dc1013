// The walking state on fixture levels: keys, the pen, fights, encounters,
// exits, actions and boxes.
#include <gtest/gtest.h>

#include "engine/input_map.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/trigger.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "playfield/collision.h"
#include "playfield/creature_spawn.h"
#include "playfield/encounter.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "playfield/walking_rules.h"
#include "tests/playfield/walking_fixture.h"

namespace {

constexpr uint32_t kLeft = 1, kRight = 2, kDown = 8;

// Adds makers for monsters, persons, encounters and action triggers to the walking fixture. They
// use the current level or a level passed in, so they are called after Walk.
class WalkingStateTest : public WalkingTest {
 protected:
  // The record is both added to the monster list and registered under its uid, so that encounters
  // can find it by number. A null sprite makes a template that no encounter can use for a fight.
  MonsterRecord* MonsterTemplate(uint32_t uid, const char* sprite, int32_t level = 1) {
    MonsterRecord* record = new MonsterRecord;
    record->moveKind = kWalkFaceRight;
    record->sprite = sprite;
    record->level = level;
    world_->Monsters().Add(record);
    world_->RegisterRecord(record, uid);
    return record;
  }
  // The template 0x600 is made on the first call and reused later, so several beasts do not
  // register the same uid twice.
  Monster* Beast(int32_t x, int32_t y) {
    MonsterRecord* record = world_->GetMonster(0x600);
    if (record == nullptr) record = MonsterTemplate(0x600, "m.spr");
    return SpawnCreature(world_, record, world_->CurrentLevel(), SpawnPoint{x, y, x, y}, game_->ObjectLayer());
  }
  Npc* Person(int32_t x, int32_t y, uint32_t uid = 0x500) {
    NpcRecord* record = world_->GetNpc(uid);
    // The comma joins both assignments into the one statement under the if, so moveKind is set
    // just for a new record.
    if (record == nullptr) record = AddNpc(uid), record->moveKind = kWalkFaceRight;
    return SpawnCreature(world_, record, world_->CurrentLevel(), SpawnPoint{x, y, x, y}, game_->ObjectLayer());
  }
  // The method has the same name as the type and hides it inside the class, which is why the type
  // is written with a leading ::.
  void Encounter(MapLevel* level, uint32_t monster, uint8_t levelMatched = 0) {
    ::Encounter* e = new ::Encounter;
    e->monster = monster;
    e->levelMatched = levelMatched;
    level->encounters.Add(e);
  }
  // One encounter of a level-1 monster; the hero walks until it is met.
  bool MeetEncounter(MapLevel* level, uint8_t levelMatched) {
    MonsterTemplate(0x603, "m.spr", HeroOf()->nLev);  // suits the hero
    Encounter(level, 0x603, levelMatched);
    // With one count left, the next movement that counts brings the encounter, so the test need
    // not walk the usual distance.
    walking_->encounterCountdown = 1;
    StepUntilMoved(kRight);
    return walking_->encounterMonster != nullptr;
  }
  // An action trigger at the cell of this level (kind 6, action flag).
  Trigger* ActionTrigger(uint32_t uid, MapLevel* level, int32_t x, int32_t y, uint16_t code = 1) {
    // The cell is packed with x in the low half and y in the high half: (11, 10) becomes 11 + 10 *
    // 65536 = 655371.
    Trigger* t = AddTrigger(uid, true, {MakeCondition(kConditionCellEvent, level->Uid(), uint32_t(x | y << 16), 1)},
                            {{1, code}});
    // The trigger is added first and then collected, so that the level knows of it when the button
    // looks for action cells.
    level->CollectTriggers();
    return t;
  }
};

// ---- rules ----

TEST(WalkingRules, FrontBandSteerAndButtonPlace) {
  // The directions change at tens: 9 is still left and 10 already up. Both 39 and the negative -15
  // give down.
  const struct { int32_t facing, dx, dy; } fronts[] = {{0, -1, 0}, {9, -1, 0}, {10, 0, -1}, {20, 1, 0}, {39, 0, 1}, {-15, 0, 1}};
  for (const auto& c : fronts) {
    EXPECT_EQ(FrontOf(c.facing).dx, c.dx) << c.facing;
    EXPECT_EQ(FrontOf(c.facing).dy, c.dy) << c.facing;
  }
  // The lowest and highest monster level for a hero's level. A hero of level 1 may still meet
  // level 2, while one of level 20 meets 15 to 20.
  const struct { int32_t level, lo, hi; } bands[] = {{1, 1, 2}, {2, 1, 2}, {4, 2, 4}, {8, 6, 8}, {20, 15, 20}};
  for (const auto& c : bands) {
    EXPECT_EQ(EncounterBand(c.level).lo, c.lo) << c.level;
    EXPECT_EQ(EncounterBand(c.level).hi, c.hi) << c.level;
  }
  // On a screen of 320 by 320 a point near the middle height steers sideways, one near the middle
  // column steers up or down, and a corner steers diagonally.
  const struct { int32_t x, y; SteerKind kind; int32_t sign; } steers[] = {
      {300, 160, kSteerHorizontal, 1}, {10, 170, kSteerHorizontal, -1}, {160, 310, kSteerVertical, 1},
      {150, 5, kSteerVertical, -1}, {300, 300, kSteerDiagonal, 1}};
  for (const auto& c : steers) {
    const Steer s = SteerFor(c.x, c.y, 320, 320);
    EXPECT_EQ(s.kind, c.kind) << c.x << "," << c.y;
    // A diagonal has no single direction, so its sign is left unchecked.
    if (c.kind != kSteerDiagonal) {
      EXPECT_EQ(s.sign, c.sign) << c.x << "," << c.y;
    }
  }
  // The button keeps 28 pixels from its y to the lower edge: 480 - 28 = 452 and 320 - 28 = 292.
  EXPECT_EQ(ActionButtonPlace(480, 320).x, 40);
  EXPECT_EQ(ActionButtonPlace(320, 480).y, 452);
  EXPECT_EQ(ActionButtonPlace(320, 320).x, 9);
  EXPECT_EQ(ActionButtonPlace(320, 320).y, 292);
  // One step covers at most 10 and does not overshoot: from 100 towards 95 it lands on 95.
  EXPECT_EQ(StepToward(100, 500), 110);
  EXPECT_EQ(StepToward(100, 95), 95);
  EXPECT_EQ(StepToward(100, -500), 90);
}

// ---- keys ----

TEST_F(WalkingStateTest, KeysMoveTheHeroAndLeftWithRightCancel) {
  Walk();
  // Twenty ticks with both keys must leave the hero in place. The right key alone then proves that
  // the hero was able to move.
  game_->SetHeldKeys(kLeft | kRight);
  Step(20);
  EXPECT_EQ(HeroOf()->PosX, 320);
  EXPECT_EQ(HeroOf()->PosY, 320);
  game_->SetHeldKeys(kRight);
  Step(40);
  EXPECT_GT(HeroOf()->PosX, 320);
  EXPECT_EQ(HeroOf()->PosY, 320);
}

TEST_F(WalkingStateTest, TheSouthEdgeWithoutAnExitHolds) {
  // The hero starts at y 600, 40 pixels above the lower edge. With 16 pixels kept below the
  // position, y may reach 624 at most.
  MapLevel* level = Walk(320, kSide * 32 - 40);
  game_->SetHeldKeys(kDown);
  Step(200);
  EXPECT_EQ(game_->TransitionModeNow(), kTransitionNone);
  EXPECT_LE(HeroOf()->PosY + 16, level->height * 32);
  EXPECT_EQ(world_->CurrentLevel(), level);
}

TEST_F(WalkingStateTest, EachExitOnlyWhileMovingOut) {
  MapLevel* level = Walk(320, 320, 20);
  // The sides are 0 top, 1 left, 2 bottom and 3 right, and the bare 4 is the up key. Each side is
  // tried with the key leading back in and then with the key leading out, from a place already at
  // or past the edge.
  const struct { int side; int32_t x, y; uint32_t keys; bool out; } cases[] = {
      {2, 320, kSide * 32 - 20, 4, false},     {2, 320, kSide * 32 - 20, kDown, true},
      {1, -10, 320, kRight, false},            {1, -10, 320, kLeft, true},
      {0, 320, -10, kDown, false},             {0, 320, -10, 4, true},
      {3, kSide * 32 - 20, 320, kLeft, false}, {3, kSide * 32 - 20, 320, kRight, true},
  };
  for (const auto& c : cases) {
    // Clears the exits of earlier rows, so that just the side under test can let the hero out.
    for (int s = 0; s < kLevelSides; ++s) level->exitCell[s] = 0;
    level->exitCell[c.side] = 3 | 4 << 16;
    level->exitLevel[c.side] = kOtherLevel;
    // Ends the fade that a previous row may have started; otherwise its mode would still be seen
    // after this row's step.
    game_->StartTransition(kTransitionNone, 0, 0, 0);
    PutHero(c.x, c.y);
    game_->SetHeldKeys(c.keys);
    Step();
    EXPECT_EQ(game_->TransitionModeNow(), c.out ? kFadeOutToBlack : kTransitionNone) << c.side << " " << c.keys;
  }
  // The fade out ends on the other level at the exit's cell, faded in again.
  game_->SetHeldKeys(0);
  // The last row leaves by the right side, so its fade is still running here. FadeOut stops as
  // soon as the mode changes; Fade would also run through the fade in that is checked below.
  FadeOut();
  EXPECT_EQ(world_->CurrentLevelUid(), kOtherLevel);
  EXPECT_EQ(HeroOf()->PosX, 3 * 32);
  EXPECT_EQ(HeroOf()->PosY, 4 * 32);
  EXPECT_EQ(game_->TransitionModeNow(), kFadeInFromBlack);
  // The event cell is already the arrival cell.
  EXPECT_EQ(walking_->eventX, 3);
  EXPECT_EQ(walking_->eventY, 4);
  EXPECT_EQ(walking_->eventLevel, kOtherLevel);
}

TEST_F(WalkingStateTest, TravelToAMissingLevelFadesBackInOnTheOldOne) {
  MapLevel* level = Walk();
  // Calls the end of the fade out directly, with a level uid that does not exist and cell (2, 2).
  // The hero must keep the old position, not take that cell.
  walking_->OnTransition(kPhaseFadedOut, 1, 0x999, 2 | 2 << 16);
  EXPECT_EQ(world_->CurrentLevel(), level);
  EXPECT_EQ(HeroOf()->PosX, 320);
  EXPECT_EQ(game_->TransitionModeNow(), kFadeInFromBlack);
}

// ---- fights and encounters ----

TEST_F(WalkingStateTest, AMonsterAt19PixelsStartsTheFightThatTickAt20Not) {
  Walk();
  // Exactly 20 pixels from the hero at x 320, which is still too far. Moving it to 339 makes the
  // distance 19.
  Monster* far = Beast(340, 320);
  Step();
  EXPECT_EQ(game_->TransitionModeNow(), kTransitionNone) << "20 px";
  far->PosX = 339;
  Step();
  EXPECT_EQ(game_->TransitionModeNow(), kFadeOutToWhite);
  EXPECT_EQ(far->fromEncounter, 0);
  Fade();
  EXPECT_STREQ(Current(), "Combat");
  // Combat receives the monster itself as its argument, so the logged number is its address.
  EXPECT_EQ(Logged("Combat.Enter").back(), "Combat.Enter " + std::to_string(intptr_t(far)));
}

TEST_F(WalkingStateTest, NoCandidatesRestartTheCountdownWithoutAFight) {
  MapLevel* level = Walk(320, 320, 20);
  // Three encounters, each unusable for a different reason, so that the list is not empty but no
  // candidate remains.
  MonsterTemplate(0x601, nullptr);  // no combat sprite
  Encounter(level, 0x601);
  Encounter(level, 0x999);  // no template
  MonsterTemplate(0x602, "m.spr", 9);
  Encounter(level, 0x602, 1);  // a level that does not suit the hero
  for (int round = 0; round < 5; ++round) {
    // Alternating left and right keeps the hero near the start over the five rounds. Every round
    // must draw a new countdown from 100 to 249 and start no fade.
    walking_->encounterCountdown = 1;
    StepUntilMoved(round % 2 == 0 ? kLeft : kRight);
    EXPECT_GE(walking_->encounterCountdown, 100);
    EXPECT_LE(walking_->encounterCountdown, 249);
    EXPECT_EQ(game_->TransitionModeNow(), kTransitionNone);
  }
}

TEST_F(WalkingStateTest, ARandomEncounterFightsANewMonsterOwnedUntilCombatTakesIt) {
  MapLevel* level = Walk(320, 320, 20);
  ASSERT_TRUE(MeetEncounter(level, 1));
  // The pointer is copied now because the state clears its own when combat takes over. From then
  // on the test has to delete the monster.
  Monster* monster = walking_->encounterMonster;
  EXPECT_EQ(monster->fromEncounter, 1);
  EXPECT_EQ(game_->TransitionModeNow(), kFadeOutToWhite);
  EXPECT_EQ(level->monsters.Count(), 0) << "on no list";
  Fade();
  EXPECT_STREQ(Current(), "Combat");
  EXPECT_EQ(walking_->encounterMonster, nullptr) << "handed over";
  delete monster;  // as the fight does
}

TEST_F(WalkingStateTest, AnEncounterMonsterNobodyTakesIsDeleted) {
  withCombat_ = false;
  ASSERT_TRUE(MeetEncounter(Walk(320, 320, 20), 0));
  Fade();  // the fixture's heap check finds a leak
  EXPECT_EQ(walking_->encounterMonster, nullptr);
  EXPECT_STREQ(Current(), "none");
}

TEST_F(WalkingStateTest, AnEncounterMonsterGoesWhenAnotherFadeReplacesTheFight) {
  ASSERT_TRUE(MeetEncounter(Walk(320, 320, 20), 0));
  // Travel to cell (1, 1) of the other level replaces the white fade. The fight can no longer
  // begin, so the waiting monster has to be deleted by the walking state.
  game_->StartTransition(kFadeOutToBlack, 1, kOtherLevel, 1 | 1 << 16);
  Fade();
  EXPECT_EQ(walking_->encounterMonster, nullptr);
  EXPECT_EQ(world_->CurrentLevelUid(), kOtherLevel);
}

// ---- the pen ----

TEST_F(WalkingStateTest, AQuickTapSetsAMarkerALongPressSteersAndClearsOnRelease) {
  Walk();
  // Down at 1000 and up at 1200 make a press of 200 ms, short enough for a tap. The target then
  // stays after the release and the hero walks to it.
  SetClock(1000);
  walking_->OnPen(kPenDown, 250, 100);
  SetClock(1200);
  walking_->OnPen(kPenUp, 250, 100);
  ASSERT_NE(walking_->clickMarker, nullptr);
  EXPECT_NE(walking_->targetX, 0);
  EXPECT_EQ(walking_->dragState, 0);
  // Enough ticks to reach the target or give it up; either way the marker has to be gone.
  Step(400);
  EXPECT_EQ(walking_->clickMarker, nullptr) << "reached or ended";

  // This point is right of the screen's middle at half height, so it steers sideways. The target
  // of 10000 lies far beyond the level, which keeps the hero walking while the pen is down.
  walking_->OnPen(kPenDown, 300, 160);
  EXPECT_EQ(walking_->dragState, 2);
  EXPECT_EQ(walking_->targetX, 10000) << "steering right";
  const int32_t x = HeroOf()->PosX;
  Step(10);
  EXPECT_GT(HeroOf()->PosX, x);
  // The clock still stood at 1200, so this press lasts 800 ms and its release clears the target
  // and leaves no marker.
  SetClock(2000);
  walking_->OnPen(kPenUp, 300, 160);
  EXPECT_EQ(walking_->clickMarker, nullptr);
  EXPECT_EQ(walking_->targetX, 0);
  EXPECT_EQ(walking_->targetY, 0);
}

TEST_F(WalkingStateTest, APenTargetOlderThan1500TicksIsDropped) {
  Walk();
  walking_->targetX = 10000;
  walking_->targetY = 0;
  // The age is set to the limit by hand to avoid 1500 real ticks. The next tick drops the target,
  // and the one after it must not move the hero.
  walking_->targetTicks = 1500;
  Step();
  EXPECT_EQ(walking_->targetX, 0);
  const int32_t x = HeroOf()->PosX;
  Step();
  EXPECT_EQ(HeroOf()->PosX, x);
}

TEST_F(WalkingStateTest, HudCommandsOpenTheirScreens) {
  Walk();
  const struct { const char* command; const char* state; intptr_t arg; } cases[] = {
      {"*MENU", "Menu", 0}, {"*ZOOM", "Zoom", 0}, {"*INV", "Inventory", 0}, {"*SLEEP", "Level", 0}, {"*SAVE", "GameIO", 1}};
  for (const auto& c : cases) {
    // The previous command left the walking state, so each row enters it again before its tap.
    game_->SwitchState("Walking", 0);
    forms_.hudCommand = c.command;
    walking_->OnPen(kPenUp, 100, 310);
    EXPECT_STREQ(Current(), c.state) << c.command;
    EXPECT_EQ(Logged(std::string(c.state) + ".Enter").back(), std::string(c.state) + ".Enter" + Args({c.arg}));
  }
  EXPECT_EQ(world_->Saves().continuePossible, 1);
  game_->SwitchState("Walking", 0);
  // Speed is a switch between 0 and 1, so the run command turns it to 1 - speed. The screen does
  // not change for it.
  const int32_t speed = HeroOf()->speed;
  forms_.hudCommand = "*RUN";
  walking_->OnPen(kPenUp, 100, 310);
  EXPECT_EQ(HeroOf()->speed, 1 - speed);
}

TEST_F(WalkingStateTest, LauncherKeysOpenMenuInventoryAndZoom) {
  Walk();
  const struct { int32_t key; const char* state; } cases[] = {{kKeyBack, "Menu"}, {kKeyHotkey2, "Inventory"}, {kKeyHotkey3, "Zoom"}};
  for (const auto& c : cases) {
    game_->SwitchState("Walking", 0);
    // The first argument tells a press from a release: 0 must do nothing, 1 opens the screen.
    walking_->OnKey(0, c.key, 0);
    EXPECT_STREQ(Current(), "Walking") << "a release does nothing";
    walking_->OnKey(1, c.key, 0);
    EXPECT_STREQ(Current(), c.state);
  }
}

// ---- actions ----

TEST_F(WalkingStateTest, TheButtonLightsNearAnActionCellAndTheKeyFiresIt) {
  MapLevel* level = Walk(320, 320);  // cell (10, 10) by the button's formula
  Fade();
  // The hero stands in cell (10, 10), since 320 / 32 is 10, so this trigger lies one cell to the
  // right.
  ActionTrigger(0x700, level, 11, 10, 1);
  walking_->UpdateActionButton();
  EXPECT_EQ(walking_->actionLit, 1);
  EXPECT_EQ(walking_->actionButton->alpha, 32);
  walking_->OnKey(1, kKeySelect, 0);
  // The key does not fire the trigger at once. It stores the action and the target, 11 * 32 = 352
  // in level pixels, and the ticks that follow carry it out.
  EXPECT_EQ(walking_->pendingAction, 1);
  EXPECT_EQ(walking_->actX, 11 * 32);
  for (int i = 0; i < 200 && walking_->pendingAction != 0; ++i) Step();
  EXPECT_EQ(walking_->pendingAction, 0);
  const CellEvent& e = world_->LastCellEvent();
  EXPECT_EQ(e.kind, CellEvent::kAction);
  EXPECT_EQ(e.x, 11u);
  EXPECT_EQ(e.y, 10u);
  EXPECT_EQ(e.levelUid, kLevel);
}

TEST_F(WalkingStateTest, NothingToActOnLeavesNoStaleTarget) {
  Walk();
  // Forces the button on with no trigger or person near. DoAction must then set the target to -1,
  // its value for none, and leave nothing pending.
  walking_->actionLit = 1;  // lit, but nothing is near
  walking_->DoAction();
  EXPECT_EQ(walking_->actX, -1);
  EXPECT_EQ(walking_->pendingAction, 0);
}

TEST_F(WalkingStateTest, ATapInFrontOfAPersonTalks) {
  Walk(320, 320, 20);  // facing right
  Fade();
  Npc* person = Person(350, 320);
  walking_->UpdateActionButton();
  EXPECT_EQ(walking_->actionLit, 1);
  // The cell in front: (336..400, 320..384) in level pixels.
  walking_->OnPen(kPenDown, 370 - game_->ObjectLayer()->originX, 340 - game_->ObjectLayer()->originY);
  EXPECT_STREQ(Current(), "Talking");
  // The talk receives the person's record, not the Npc on the level.
  EXPECT_EQ(Logged("Talking.Enter").back(), "Talking.Enter" + Args({(long long)intptr_t(person->record)}));
}

TEST_F(WalkingStateTest, TheFollowedPersonIsForgottenBeforeTravel) {
  Walk();
  Npc* person = Person(400, 400);
  // The followed person stands on the level being left, so the pointer must be cleared when the
  // hero changes levels.
  walking_->followed = person;
  walking_->OnTransition(kPhaseFadedOut, 1, kOtherLevel, 2 | 2 << 16);
  EXPECT_EQ(walking_->followed, nullptr);
  EXPECT_EQ(world_->CurrentLevelUid(), kOtherLevel);
}

// ---- boxes ----

TEST_F(WalkingStateTest, BackFromSleepTheHealthMessageShowsForItsTicks) {
  Walk();
  // Entering marks the message as due; the box itself opens with the first tick after that.
  game_->SwitchState("Walking", WalkingState::kEnterRested);
  Step();
  ASSERT_EQ(forms_.boxes.size(), 1u);
  EXPECT_EQ(forms_.boxes[0], "menus/io/message.def|message|Your health is fully restored.");
  const int32_t x = HeroOf()->PosX;
  game_->SetHeldKeys(kRight);
  // The box stays for 300 ticks and takes them all, so the held key has no effect. The next tick
  // closes it, and walking resumes after that.
  Step(300);
  EXPECT_EQ(HeroOf()->PosX, x) << "the box holds the tick";
  EXPECT_EQ(forms_.closed, 0);
  Step();
  EXPECT_EQ(forms_.closed, 1);
  StepUntilMoved(kRight);
  EXPECT_GT(HeroOf()->PosX, x);
}

TEST_F(WalkingStateTest, AWalkForTheTalkShowsNoHealthMessage) {
  Walk();
  game_->SwitchState("Walking", WalkingState::kEnterRested);
  // Set after the switch but before the first tick. The message is decided in that tick, so the
  // mark still comes in time to suppress it.
  walking_->returnToTalk = true;  // as the script marks it
  Step();
  EXPECT_TRUE(forms_.boxes.empty());
}

TEST_F(WalkingStateTest, AWornOutPieceAsksAndYesOpensTheInventory) {
  Walk();
  // The flag is read on entering, so it is set before the switch and the box is there without a
  // tick. It is cleared once the question is asked, so the next entry does not ask again.
  HeroOf()->shieldWornOut = 1;
  game_->SwitchState("Walking", 0);
  ASSERT_EQ(forms_.boxes.size(), 1u);
  EXPECT_EQ(forms_.boxes[0], "menus/io/confirm_reset.def|question|Your shield is worn out.\nGrab another?");
  EXPECT_EQ(HeroOf()->shieldWornOut, 0);
  forms_.answer = "*YES";
  // The double gives the chosen answer for whatever key it gets. The inventory is then entered
  // with 1, where the HUD command passes 0.
  walking_->OnKey(1, kKeyHotkey1, 0);
  EXPECT_STREQ(Current(), "Inventory");
  EXPECT_EQ(Logged("Inventory.Enter").back(), "Inventory.Enter 1");
}

}  // namespace

namespace {

// ---- scripted walks ----

TEST_F(WalkingStateTest, AScriptWalkTakesControlUntilTheHeroArrives) {
  Walk(320, 320, 20);
  Action* walk = MakeAction(517);
  // The target cell is packed like a trigger's: (13, 10), which is pixel (416, 320).
  walk->b = 13 | 10 << 16;
  game_->QueueAction(walk);
  // A queued action starts in a tick, so scripted is not set before this step.
  Step();
  EXPECT_EQ(walking_->scripted, 1);
  game_->SetHeldKeys(kLeft);  // the player has no control
  for (int i = 0; i < 300 && walking_->scripted != 0; ++i) Step();
  EXPECT_EQ(walking_->scripted, 0);
  EXPECT_NEAR(HeroOf()->PosX, 13 * 32, 1) << "within a pixel";
  EXPECT_NEAR(HeroOf()->PosY, 10 * 32, 1);
  EXPECT_STREQ(Current(), "Walking");
  // The test still owns the action and frees it after the walk has ended.
  delete walk;
}

TEST_F(WalkingStateTest, AScriptWalkFromTheTalkReturnsToIt) {
  Walk(320, 320, 20);
  game_->SwitchState("Talking", 0);
  Action* walk = MakeAction(517);
  walk->b = 12 | 10 << 16;
  // Executed directly, the action takes effect at once: it leaves the talk for the walking state
  // and marks the return.
  game_->ExecuteAction(walk);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_TRUE(walking_->returnToTalk);
  // Runs until the state changes, at most 300 ticks, so a walk that does not arrive fails the
  // check below and does not hang.
  for (int i = 0; i < 300 && strcmp(Current(), "Walking") == 0; ++i) Step();
  EXPECT_STREQ(Current(), "Talking");
  // The return passes 0, not a person's record as a new talk does.
  EXPECT_EQ(Logged("Talking.Enter").back(), "Talking.Enter 0");
  EXPECT_NEAR(HeroOf()->PosX, 12 * 32, 1);
  delete walk;
}

}  // namespace

namespace {

TEST_F(WalkingStateTest, AnEncounterMonsterOutlivesALeaveDuringItsFade) {
  MapLevel* level = Walk(320, 320, 20);
  ASSERT_TRUE(MeetEncounter(level, 0));
  Monster* monster = walking_->encounterMonster;
  // This leaves and enters the walking state while the white fade still runs. The monster must
  // survive, because the end of the fade passes its address to combat.
  game_->SwitchState("Walking", WalkingState::kEnterScripted);  // a script re-enters the walk
  EXPECT_EQ(walking_->encounterMonster, monster);
  Fade();
  EXPECT_STREQ(Current(), "Combat");
  EXPECT_EQ(Logged("Combat.Enter").back(), "Combat.Enter" + Args({(long long)intptr_t(monster)}));
  delete monster;  // as the fight does
}

}  // namespace

namespace {

TEST_F(WalkingStateTest, TwoScriptWalksFromTheTalkReturnToItAfterTheSecond) {
  Walk(320, 320, 20);
  game_->SwitchState("Talking", 0);
  Action* first = MakeAction(517);
  first->b = 12 | 10 << 16;
  Action* second = MakeAction(517);
  second->b = 12 | 12 << 16;
  // Queued before the first walk is executed, so it is already waiting when that walk ends. The
  // return to the talk must wait until the queued walk is done as well.
  game_->QueueAction(second);
  game_->ExecuteAction(first);
  for (int i = 0; i < 400 && strcmp(Current(), "Walking") == 0; ++i) Step();
  EXPECT_STREQ(Current(), "Talking");
  // The first walk ends at y 320 and the second at 384, so this shows that the talk did not come
  // back between them.
  EXPECT_NEAR(HeroOf()->PosY, 12 * 32, 1) << "after the second walk";
  delete first;
  delete second;
}

}  // namespace
