// The game's ticks, fades, cut-scene skipping and sprite release.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "engine/input_map.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "gfx/render_frame.h"
#include "gfx/screen_tint.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "tests/game/game_fixture.h"

namespace {

// A started game in its "Walking" state on a single level of 12 cells a side. The state writes
// what it hears to log_, so a test clears the log and then reads back the transition reports.
class GameFadeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    level_ = OneLevel(0x41, 12);
    MakeGame();
    walking_ = AddState("Walking");
    Start();
    game_->SwitchState("Walking", 0);
    // Entering the state may already have logged something, so the tests begin with an empty log.
    log_.clear();
  }

  // FrameTicks until the transition ends (at most 100); how many ran.
  int RunFade() {
    // The limit turns a transition that never ends into a wrong count instead of a hanging test.
    int frames = 0;
    while (game_->TransitionModeNow() != kTransitionNone && frames < 100) {
      game_->FrameTick();
      ++frames;
    }
    return frames;
  }
  int Count(const std::string& entry) const { return int(std::count(log_.begin(), log_.end(), entry)); }

  // A person the script placed on the level, re-created by each load.
  void PlacePerson(uint32_t npcUid, int32_t x, int32_t y) {
    // This only adds the record and the saved placement; the Npc itself appears with the next
    // GoToLevel. Coordinates are cut to 16 bits.
    AddNpc(npcUid);
    world_->SavedNpcs().Add({npcUid, level_->Uid(), uint16_t(x), uint16_t(y), uint16_t(x), uint16_t(y)});
  }

  MapLevel* level_ = nullptr;
  GameTestState* walking_ = nullptr;
};

TEST_F(GameFadeTest, FadesByModeAndSkipping) {
  struct Case {
    int32_t mode;
    bool skipping;
    int frames;        // FrameTicks until the mode is 0
    int fadingOut;     // phase 4 reports
    int32_t endPhase;  // the last report
    int32_t black, white;
  };
  // Black moves one level a frame, so 32 levels take 32 frames and one more ends the fade; white
  // moves by two, giving 16 + 1 = 17. A fade-out reports phase 4 in each frame, the last included,
  // while a fade-in reports only its end. When skipping, one frame is enough and the screen ends
  // black whatever the mode.
  const Case kCases[] = {
      {kFadeInFromBlack, false, 33, 0, kPhaseFadedIn, 0, 0},
      {kFadeOutToBlack, false, 33, 33, kPhaseFadedOut, 32, 0},
      {kFadeOutToWhite, false, 17, 17, kPhaseFadedOut, 0, 32},
      {kFadeInFromBlack, true, 1, 0, kPhaseFadedIn, 32, 0},
      {kFadeOutToBlack, true, 1, 1, kPhaseFadedOut, 32, 0},
      {kFadeOutToWhite, true, 1, 1, kPhaseFadedOut, 32, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.skipping ? " skipping" : ""));
    game_->SetCutsceneMode(c.skipping ? 1 : 0);
    if (c.skipping) game_->OnPen(kPenUp, 200, 310);
    // The levels are set after this tick because a tick while skipping writes both faders itself.
    game_->Tick();
    game_->BlackFader()->SetLevel(c.mode == kFadeInFromBlack || c.skipping ? 32 : 0);
    game_->WhiteFader()->SetLevel(0);
    log_.clear();
    game_->StartTransition(c.mode, 7, 8, 9);
    EXPECT_EQ(RunFade(), c.frames);
    EXPECT_EQ(Count("Walking.OnTransition 4 7 8 9"), c.fadingOut);
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "Walking.OnTransition" + Args({c.endPhase, 7, 8, 9}));
    EXPECT_EQ(BlackLevel(), c.black);
    EXPECT_EQ(WhiteLevel(), c.white);
    // Leaving the cut-scene also ends the skip, so the next case starts without it.
    if (c.skipping) game_->SetCutsceneMode(0);
  }
}

TEST_F(GameFadeTest, OneWholeFrameIsRenderedBeforeAFadeOutEnds) {
  std::vector<uint32_t> framesAt;
  walking_->onTransition = [&](int32_t, intptr_t) { framesAt.push_back(FrameCounter); };
  // Level 30 is two steps short of black: the first two frames reach 31 and 32, and the third ends
  // the fade.
  game_->BlackFader()->SetLevel(30);
  game_->StartTransition(kFadeOutToBlack, 0, 0, 0);
  EXPECT_EQ(RunFade(), 3);
  // Three frames give four reports because the last frame sends both 4 and 2. The frame counter
  // grows by one between those two, so the fully black picture has been rendered before the state
  // hears that the fade is over.
  ASSERT_EQ(framesAt.size(), 4u);  // 4, 4, 4, then 2
  EXPECT_EQ(framesAt[1], framesAt[0]);
  EXPECT_EQ(framesAt[2], framesAt[1]);
  EXPECT_EQ(framesAt[3], framesAt[2] + 1);
}

TEST_F(GameFadeTest, ANewTransitionReplacesARunningOneAndKeepsAPointerArgument) {
  MonsterRecord* record = new MonsterRecord;
  Monster* monster = new Monster(world_, record);
  // The argument is kept as intptr_t so that a pointer comes through whole where pointers are
  // wider than 32 bits.
  intptr_t heard = 0;
  walking_->onTransition = [&](int32_t, intptr_t b) { heard = b; };
  game_->BlackFader()->SetLevel(0);
  game_->StartTransition(kFadeOutToBlack, 1, 2, 3);
  // Five frames bring black to 5. The new fade then runs its full 17 frames, and the arguments 1,
  // 2, 3 of the replaced one are not reported again.
  for (int i = 0; i < 5; ++i) game_->FrameTick();
  game_->StartTransition(kFadeOutToWhite, 0, reinterpret_cast<intptr_t>(monster), 0);
  log_.clear();
  EXPECT_EQ(RunFade(), 17);
  EXPECT_EQ(Count("Walking.OnTransition 4 1 2 3"), 0);
  EXPECT_EQ(reinterpret_cast<Monster*>(heard), monster);
  EXPECT_EQ(BlackLevel(), 5);  // the black fade stopped where it was
  // The monster was built on the record, so it goes first.
  delete monster;
  delete record;
}

TEST_F(GameFadeTest, TicksSetTheIntervalsAndSkippingHoldsTheFaders) {
  game_->Tick();
  EXPECT_EQ(game_->Interval(kLogicTimer), 12u);
  EXPECT_EQ(game_->Interval(kFrameTimer), 10u);
  game_->SetCutsceneMode(1);
  game_->OnPen(kPenUp, 121, 301);
  // Both levels are deliberately wrong for a skip, so the tick has to force black to 32 and white
  // to 0.
  game_->WhiteFader()->SetLevel(20);
  game_->BlackFader()->SetLevel(3);
  game_->Tick();
  EXPECT_EQ(game_->Interval(kLogicTimer), 1u);
  EXPECT_EQ(game_->Interval(kFrameTimer), 1u);
  EXPECT_EQ(BlackLevel(), 32);
  EXPECT_EQ(WhiteLevel(), 0);
}

TEST_F(GameFadeTest, ObjectsAnimateEveryTenthFrameAndPlayTimeRunsOnlyWhenAllowed) {
  std::vector<int32_t> phases;
  // Entry i is taken after i + 1 frames: the phase is still 0 after nine, becomes 1 with the
  // tenth, and is back at 0 with the fortieth.
  for (int i = 0; i < 45; ++i) {
    game_->FrameTick();
    phases.push_back(game_->AnimationPhase());
  }
  EXPECT_EQ(phases[8], 0);
  EXPECT_EQ(phases[9], 1);
  EXPECT_EQ(phases[19], 2);
  EXPECT_EQ(phases[39], 0);  // modulo 4
  EXPECT_EQ(world_->PlayTime(), 0u);
  game_->SetPlayTimeRunning(1);
  // Each frame adds 10 while play time is running, so three give 30; the 45 frames before added
  // nothing.
  for (int i = 0; i < 3; ++i) game_->FrameTick();
  EXPECT_EQ(world_->PlayTime(), 30u);
  game_->SetPlayTimeRunning(0);
  game_->FrameTick();
  EXPECT_EQ(world_->PlayTime(), 30u);
}

TEST_F(GameFadeTest, TheHundredTickFlushRunsOnlyBelowOneMegabyte) {
  // With enough memory the counter simply climbs past 100. Once memory is short, the next tick
  // finds it over the limit and sets it back to 0.
  for (int i = 0; i < 101; ++i) game_->Tick();
  EXPECT_EQ(game_->LowMemoryTicks(), 101);
  game_->Tick();
  EXPECT_EQ(game_->LowMemoryTicks(), 102) << "plenty of memory: no flush";
  Squeeze(0);
  game_->Tick();
  EXPECT_EQ(game_->LowMemoryTicks(), 0);
  game_->SetLowMemoryTicks(-7);
  game_->Tick();
  EXPECT_EQ(game_->LowMemoryTicks(), 0) << "a negative counter flushes too";
  // Memory is still short here, yet the counter reaches 100 without being reset, so a flush does
  // not come with every tick.
  for (int i = 0; i < 100; ++i) game_->Tick();
  EXPECT_EQ(game_->LowMemoryTicks(), 100);
}

TEST_F(GameFadeTest, OnlyAPenReleaseInTheCornerOfACutsceneStartsSkipping) {
  struct Case {
    bool cutscene;
    int32_t kind, x, y;
    bool skips;
  };
  // Both bounds are exclusive: x must be above 120 and y above 300, so (121, 301) is the first
  // point that skips. OnPen returns 1 whether or not a skip begins.
  const Case kCases[] = {
      {true, kPenUp, 121, 301, true},   {true, kPenUp, 120, 301, false}, {true, kPenUp, 121, 300, false},
      {true, kPenDown, 121, 301, false}, {true, kPenMove, 300, 310, false}, {false, kPenUp, 121, 301, false},
      {false, kPenUp, 300, 319, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.cutscene << " " << c.kind << " (" << c.x << ", " << c.y << ")");
    game_->SetCutsceneMode(c.cutscene ? 1 : 0);
    EXPECT_EQ(game_->OnPen(c.kind, c.x, c.y), 1);
    EXPECT_EQ(game_->Skipping(), c.skips);
    game_->SetCutsceneMode(0);
    EXPECT_FALSE(game_->Skipping());
  }
}

TEST_F(GameFadeTest, LeavingACutsceneAutosavesWithOrWithoutASkip) {
  struct Case {
    int from, to;
    bool skip, saves;
  };
  // Only the change from 1 to 0 saves; entering a cut-scene or setting the same mode again does
  // not.
  const Case kCases[] = {
      {1, 0, false, true}, {1, 0, true, true}, {0, 0, false, false}, {0, 1, false, false}, {1, 1, false, false},
  };
  uint32_t playTime = 500;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.skip ? " skipped" : ""));
    game_->SetCutsceneMode(c.from);
    if (c.skip) game_->OnPen(kPenUp, 200, 310);
    // A new play time for each case identifies its autosave, so one left by an earlier case, or by
    // the reset at the end of the loop, is not mistaken for it.
    world_->SetPlayTime(++playTime);
    game_->SetCutsceneMode(c.to);
    EXPECT_EQ(AutosavedAt(playTime), c.saves);
    game_->SetCutsceneMode(0);
  }
}

TEST_F(GameFadeTest, WhileSkippingNoSpritesAreAttachedAndLeavingRebuildsThem) {
  PlacePerson(0x900, 64, 64);
  game_->SetCutsceneMode(1);
  // The skip has to begin before the level is loaded, so that the load itself creates the person
  // without a sprite.
  game_->OnPen(kPenUp, 200, 310);
  game_->GoToLevel(level_->Uid(), 96, 96, kFacingDown);
  ASSERT_EQ(level_->people.Count(), 1);
  Npc* person = level_->people.At(0);
  EXPECT_EQ(person->sprite, nullptr);
  game_->UpdateCamera();
  EXPECT_EQ(game_->Blocks().GroundCount(), 0) << "nothing is built behind black";
  // Ending the cut-scene clears the black and attaches the sprites that were held back, the hero's
  // included. The blocks follow at the next camera update.
  game_->SetCutsceneMode(0);
  EXPECT_FALSE(game_->Skipping());
  EXPECT_EQ(BlackLevel(), 0);
  EXPECT_NE(person->sprite, nullptr);
  EXPECT_NE(HeroOf()->sprite, nullptr);
  EXPECT_EQ(HeroOf()->layer, game_->ObjectLayer());
  game_->UpdateCamera();
  EXPECT_GT(game_->Blocks().GroundCount(), 0);
}

TEST_F(GameFadeTest, SpritesAreReleasedBehindFullScreensOnlyWhenMemoryIsShort) {
  PlacePerson(0x900, 64, 64);
  game_->GoToLevel(level_->Uid(), 96, 96, kFacingDown);
  Npc* person = level_->people.At(0);
  ASSERT_NE(person->sprite, nullptr);
  // With enough memory the call changes nothing and SpritesReleased stays false.
  game_->ReleaseNpcSprites();
  EXPECT_FALSE(game_->SpritesReleased());
  EXPECT_NE(person->sprite, nullptr);
  Squeeze(3);
  game_->ReleaseNpcSprites();
  EXPECT_TRUE(game_->SpritesReleased());
  EXPECT_EQ(person->sprite, nullptr);
  EXPECT_EQ(HeroOf()->sprite, nullptr);
  // Memory is given back before the restore, which has to attach the sprites again.
  Unsqueeze();
  game_->RestoreNpcSprites();
  EXPECT_NE(person->sprite, nullptr);
  EXPECT_NE(HeroOf()->sprite, nullptr);
  EXPECT_FALSE(game_->SpritesReleased());
}

TEST_F(GameFadeTest, TravelToALevelThatDoesNotExistChangesNothing) {
  const MapLevel* before = game_->LoadedLevel();
  HeroOf()->PosX = 100;
  // Blocks are built first so that there is a count to lose; an early teardown by the failed
  // travel would show as a change in it.
  game_->UpdateCamera();
  const int blocks = game_->Blocks().GroundCount();
  ASSERT_GT(blocks, 0);
  game_->GoToLevel(0xDEAD, 5, 5, kFacingUp);
  EXPECT_EQ(game_->LoadedLevel(), before);
  EXPECT_EQ(world_->CurrentLevel(), before);
  EXPECT_EQ(HeroOf()->PosX, 100);
  EXPECT_EQ(game_->Blocks().GroundCount(), blocks);
}

}  // namespace
