// The combat state's phase machine over the fixture game: who begins, a
// move of each side with its one result, the pause, wear, defeat, flight
// and death, the way out, and what the game is like after the fight.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gfx/resource_caches.h"
#include "tests/combat/combat_state_fixture.h"

namespace {

using Phases = std::vector<int32_t>;

// The first seed from 1 on whose generator passes the test.
uint32_t SeedWhere(const std::function<bool(CombatRandom)>& ok) {
  // Each trial gets a fresh generator by value, so the test passed in must make its draws in the
  // order the fight will: the initiative roll first, then whatever the first move asks for. A draw
  // left out or swapped would pick a seed that plays out differently.
  for (uint32_t seed = 1; seed < 200000; ++seed) {
    if (ok(CombatRandom{seed})) return seed;
  }
  // The failure is recorded but doesn't stop the caller, which goes on with seed 0.
  ADD_FAILURE() << "no seed";
  return 0;
}

// r of the initiative roll, the first draw of the fight.
int32_t Roll(CombatRandom* r, uint32_t sum) { return r->RandBelow(sum); }

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The hero begins when the roll over the sum of both Dex fields is not above his own. With 10
// against 5 the sum is 15: a roll of 10 is still his, 11 is the monster's. A sum of 0 also goes to
// the hero, even when it comes from -3 and 3.
TEST_F(CombatStateTest, InitiativeComesFromTheDexFieldsAndTiesGoToTheHero) {
  const struct {
    int32_t heroDex, monsterDex;
    int32_t r;  // the roll the seed gives; -1 for a sum of 0
    int32_t first;
  } cases[] = {
      {10, 5, 10, kPhaseHeroTurn},
      {10, 5, 11, kPhaseMonsterActs},
      {10, 5, 0, kPhaseHeroTurn},
      {0, 0, -1, kPhaseHeroTurn},
      {-3, 3, -1, kPhaseHeroTurn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.heroDex) + " vs " + std::to_string(c.monsterDex) + " r " + std::to_string(c.r));
    HeroOf()->nDex = c.heroDex;
    HeroOf()->workDex = 99;  // GetDex is not what counts
    const uint32_t sum = uint32_t(c.heroDex + c.monsterDex);
    // A sum of 0 leaves no roll to look for, so seed 1 serves for those rows.
    const uint32_t seed = c.r < 0 ? 1 : SeedWhere([&](CombatRandom r) { return Roll(&r, sum) == c.r; });
    CombatState* s = Fight(Encounter(Slime(50, c.monsterDex, {kClub})), seed);
    Tick();
    EXPECT_EQ(s->Phase(), c.first);
    // One step of the generator from the starting seed, in the rows with a sum of 0 as well: the
    // fight draws for the initiative whatever the fields hold.
    EXPECT_EQ(s->Seed(), CombatRandom{seed}.seed * CombatRandom::kMultiplier + CombatRandom::kIncrement)
        << "one draw";
    game_->SwitchState("Walking", 0);
  }
}

TEST_F(CombatStateTest, SetupRunsAndTheFadeInGoesOnInTheSameTick) {
  Carry(kSword);
  // The fader loses 2 a tick, so 6 needs three ticks to reach 0, and the fourth is the first in
  // which it reports no change. That is why the phase is still the fade-in after three ticks and
  // has moved on after the fourth.
  game_->WhiteFader()->SetLevel(6);
  CombatState* s = Fight(Placed(Slime(40, 1, {kClub})), 5);
  Tick();
  EXPECT_EQ(s->Phase(), kPhaseFadeIn);
  EXPECT_EQ(WhiteLevel(), 4) << "setup and the first fade step in one tick";
  // The map is hidden and its camera held while the fight has the screen; the last test of this
  // file checks that both are undone.
  EXPECT_EQ(game_->GroundLayer()->visible, 0u);
  EXPECT_EQ(game_->ObjectLayer()->visible, 0u);
  EXPECT_TRUE(game_->cameraFrozen);
  Tick(2);
  EXPECT_EQ(s->Phase(), kPhaseFadeIn);
  Tick();
  EXPECT_NE(s->Phase(), kPhaseFadeIn) << "the roll once the fader reports no change";
  EXPECT_EQ(s->InputEnabled(), 0) << "the roll's tick opens nothing";
}

// Each side moves once with one result; the pause is 30 ticks.
TEST_F(CombatStateTest, ARoundPassesEveryPhaseOnceWithOneResultEach) {
  Carry(kSword, 1000);
  HeroOf()->nDex = 30;
  // 30 + 1 = 31 is the sum the fight will roll on, and any roll up to 30 lets the hero begin.
  const uint32_t seed = SeedWhere([](CombatRandom r) { return Roll(&r, 31) <= 30; });
  CombatState* s = Fight(Placed(Slime(500, 1, {kClub})), seed);
  ASSERT_TRUE(ToHeroTurn());
  Key(8);
  std::vector<int32_t> phases;
  int pause = 0;
  std::vector<std::string> heroLog, monsterLog;
  // The round ends when the hero's turn comes back. The check for an empty list lets the first
  // pass through in any phase, so a key that failed to act would show up as a wrong phase list.
  while (InFight() && (phases.empty() || s->Phase() != kPhaseHeroTurn)) {
    const int32_t p = s->Phase();
    if (phases.empty() || phases.back() != p) phases.push_back(p);
    pause += p == kPhasePause;
    Tick();
    // The line is read after the tick but filed under the phase that tick began in. The result
    // joins the line some frames into the move (frame 2 for the blow), so the last entry is the
    // one to judge.
    if (p == kPhaseHeroMove || p == kPhaseHeroResult) heroLog.push_back(s->LogLine1());
    if (p == kPhaseMonsterMove) monsterLog.push_back(s->LogLine1());
  }
  EXPECT_EQ(phases, (Phases{kPhaseHeroActs, kPhaseHeroMove, kPhaseHeroResult, kPhasePause, kPhaseMonsterActs,
                            kPhaseMonsterMove, kPhaseMonsterResult}));
  EXPECT_EQ(pause, 30);
  const std::string hero = heroLog.back(), monster = monsterLog.back();
  EXPECT_EQ(hero.rfind("Hero attacks with Sword!", 0), 0u) << hero;
  // The three outcomes exclude each other, so their counts must add up to 1; a result written
  // twice would give 2.
  EXPECT_EQ(Count(hero, "damage!") + Count(hero, "Misses!") + Count(hero, "No harm!"), 1u) << hero;
  EXPECT_EQ(Count(monster, "damage!") + Count(monster, "Misses!") + Count(monster, "No harm!"), 1u) << monster;
  EXPECT_EQ(s->HalfRounds(), 0) << "two half-rounds make a round";
  EXPECT_NE(s->ActionId(), 0);
}

// The blow kills and uses up the sword at once. Defeat must win: the trace goes from the result
// straight to the defeated phase, with no worn-out phase, although a club is there to replace the
// sword.
TEST_F(CombatStateTest, AMonsterAtNoHealthIsDefeatedEvenWhenTheBlowWoreTheSwordOut) {
  Carry(kSword, 1);
  Carry(kClub, 5);
  HeroOf()->nDex = 30;
  // The second draw, below 60 of 100, makes the hero's first blow hit. It must follow the roll
  // here because the fight makes the two draws in that order.
  const uint32_t seed = SeedWhere([](CombatRandom r) { return Roll(&r, 31) <= 30 && r.RandBelow(100) < 60; });
  CombatState* s = Fight(Placed(Slime(1, 1, {kClub})), seed);
  ASSERT_TRUE(ToHeroTurn());
  Key(6);
  EXPECT_EQ(Trace(kPhaseDefeated), (Phases{kPhaseHeroActs, kPhaseHeroMove, kPhaseHeroResult, kPhaseDefeated}));
  // The sword's entry has had its last use by now, so the log can't depend on that entry still
  // being carried.
  EXPECT_EQ(std::string(s->LogLine1()).rfind("Hero attacks with Sword!", 0), 0u) << "the used-up sword's texts";
  EXPECT_EQ(Trace(kPhaseTimedWait), (Phases{kPhaseDefeated, kPhaseMonsterFades, kPhaseReward, kPhaseTimedWait}));
  EXPECT_EQ(s->Fighting(), nullptr) << "removed";
  EXPECT_EQ(world_->LiveMonsters().Count(), 0);
  EXPECT_EQ(s->ContinueFlag(), 1);
  Tick();
  // Key 3 ends the wait because the continue flag is set. Without the flag it would be ignored, as
  // key 1 is in the death test below.
  Key(3);
  EXPECT_EQ(s->Phase(), kPhaseLeave) << "a key with the continue flag";
  Tick();
  EXPECT_STREQ(Current(), "Walking");
}

TEST_F(CombatStateTest, AWornOutToolIsReplacedBeforeTheMonsterMoves) {
  Carry(kSword, 1);
  Carry(kClub, 5);
  HeroOf()->nDex = 30;
  const uint32_t seed = SeedWhere([](CombatRandom r) { return Roll(&r, 31) <= 30 && r.RandBelow(100) < 60; });
  // With 500 health the slime outlives the blow, so this time the worn-out phase does come,
  // between the hero's result and the monster's turn, and the trace shows no pause.
  CombatState* s = Fight(Placed(Slime(500, 1, {kClub})), seed);
  ASSERT_TRUE(ToHeroTurn());
  Key(8);
  EXPECT_EQ(Trace(kPhaseMonsterActs),
            (Phases{kPhaseHeroActs, kPhaseHeroMove, kPhaseHeroResult, kPhaseWornOut, kPhaseMonsterActs}));
  EXPECT_EQ(s->LogLine1(), std::string("Your item is worn out."));
  ASSERT_NE(HeroOf()->LastItem, nullptr);
  // The club takes over by itself, and the count of 1 shows that the sword's entry has left the
  // carried items.
  EXPECT_EQ(HeroOf()->LastItem->item, world_->GetItem(kClub)) << "the next weapon";
  EXPECT_EQ(HeroOf()->items.Count(), 1);
}

// ---- flight -----------------------------------------------------------------------

TEST_F(CombatStateTest, AnEncounterIsFledAndItsMonsterGoesWithTheFight) {
  Carry(kSword);
  HeroOf()->nDex = 30;
  // After the roll, an odd second draw lets the hero get away.
  const uint32_t seed = SeedWhere([](CombatRandom r) { return Roll(&r, 31) <= 30 && r.Rand() % 2 != 0; });
  CombatState* s = Fight(Encounter(Slime(50, 1, {kClub})), seed);
  ASSERT_TRUE(ToHeroTurn());
  Key(11);
  // The key alone settles the flight: before another tick the monster is gone, the text is set and
  // the wait is running.
  EXPECT_EQ(s->Phase(), kPhaseTimedWait);
  EXPECT_EQ(s->Wait(), 100);
  EXPECT_EQ(s->NextPhase(), kPhaseLeave);
  EXPECT_EQ(s->Fighting(), nullptr);
  EXPECT_EQ(Text("status1"), "Hero cowardly runs away!");
  // Enough ticks for the wait of 100 and the step out; the helper stops by itself once the fight
  // is left.
  Tick(101);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(CombatStateTest, APartingBlowKeepsTheAttemptsItemForTheMonstersMove) {
  Carry(kSword);
  HeroOf()->nDex = 30;
  // Health enough for the hero to live through the parting blow, so that the fight ends by flight
  // and not by his death.
  HeroOf()->nHth = HeroOf()->nHthMax = 500;
  // Three items give the monster a real choice, so a second choice in its turn could be noticed.
  MonsterRecord* record = Slime(50, 1, {kClub, kSpear, kHerb});
  CombatState* s = nullptr;
  for (uint32_t seed = 1; seed < 100; ++seed) {  // the first seed whose monster strikes as the hero runs
    s = Fight(Encounter(record), seed);
    if (!ToHeroTurn()) continue;
    Key(11);
    // A set flag means the hero is running but the monster still has its blow; the fight is kept
    // in that state for the checks below. Other outcomes are dropped and the next seed is tried
    // with a new monster from the same record.
    if (s->Fleeing() != 0) break;
    game_->SwitchState("Walking", 0);
  }
  // A search that ends on a dropped attempt has gone back to walking, so it's caught here before
  // the monster is touched.
  ASSERT_TRUE(InFight());
  ASSERT_EQ(s->Phase(), kPhaseMonsterActs);
  const CarriedItem* blow = s->Fighting()->LastItem;
  ASSERT_NE(blow, nullptr);
  // The attempt has already drawn for the blow. An unchanged seed after the monster's turn proves
  // that neither the item nor the result is drawn again.
  const uint32_t before = s->Seed();
  Tick();
  EXPECT_EQ(s->Fighting()->LastItem, blow) << "no new choice";
  EXPECT_EQ(s->MoveItem(), blow->item);
  EXPECT_EQ(s->Seed(), before) << "the blow was resolved by the attempt";
  // After the blow the fight goes to the wait and out, without the pause and the hero's turn of an
  // ordinary round.
  EXPECT_EQ(Trace(kPhaseTimedWait), (Phases{kPhaseMonsterMove, kPhaseMonsterResult, kPhaseTimedWait}));
  EXPECT_EQ(s->NextPhase(), kPhaseLeave);
  Tick(101);
  EXPECT_STREQ(Current(), "Walking");
}

TEST_F(CombatStateTest, APlacedMonsterCannotBeFledAndTheTurnGoesOn) {
  Carry(kSword);
  HeroOf()->nDex = 30;
  CombatState* s = Fight(Placed(Slime(50, 1, {kClub})), SeedWhere([](CombatRandom r) { return Roll(&r, 31) <= 30; }));
  ASSERT_TRUE(ToHeroTurn());
  // A placed monster refuses the flight before any draw, so the seed stays and the hero keeps his
  // turn.
  const uint32_t before = s->Seed();
  Key(11);
  EXPECT_EQ(s->Phase(), kPhaseHeroTurn);
  EXPECT_EQ(s->Seed(), before);
  EXPECT_EQ(Text("status1"), "There's no place to hide!");
  EXPECT_EQ(Text("status2"), "Slime appeared!");
}

// ---- death ------------------------------------------------------------------------

TEST_F(CombatStateTest, TheHeroDiesThroughTheFuneralToTheEndOfTheGame) {
  // One health, no Dex and nothing carried (the fixture empties the hero's items): a single hit
  // from the monster ends the fight.
  HeroOf()->nHth = 1;
  HeroOf()->nDex = 0;
  game_->SetCutsceneMode(1);
  const size_t before = HeapAllocated();
  CombatState* s = Fight(Encounter(Slime(50, 30, {kClub})), 3);
  bool died = false;
  for (int i = 0; i < 5000 && InFight() && !died; ++i) {
    if (s->Phase() == kPhaseHeroTurn && s->InputEnabled()) Key(8);  // nothing to act with: the turn passes
    // The loop stops on entering the phase and doesn't tick it. The funeral page is thus seen to
    // be current already, while its texts and picture are looked for after the next tick.
    died = s->Phase() == kPhaseHeroDied;
    if (!died) Tick();
  }
  ASSERT_TRUE(died);
  EXPECT_EQ(s->Form()->CurrentPage(), s->Form()->PageAt(s->Form()->FindPage("FUNERAL")));
  Tick();
  EXPECT_EQ(s->Phase(), kPhaseTimedWait);
  EXPECT_EQ(s->NextPhase(), kPhaseEndOfGame);
  EXPECT_EQ(Text("status1c"), "Hero, you died!");
  ASSERT_NE(s->FuneralSprite(), nullptr);
  Key(1);
  EXPECT_EQ(s->Phase(), kPhaseTimedWait) << "only key 0 cuts the wait without the continue flag";
  // The death animation gets time to run out; its end sets the continue flag, and from then on key
  // 1, ignored a moment ago, ends the wait.
  Tick(6);
  EXPECT_EQ(s->ContinueFlag(), 1) << "the death animation ended";
  Key(1);
  EXPECT_EQ(s->Phase(), kPhaseEndOfGame);
  Tick();
  EXPECT_STREQ(Current(), "EndOfGame");
  EXPECT_FALSE(game_->CutsceneMode());
  // Pictures the fight loaded may stay in the caches, so they are dropped before the heap is
  // compared.
  PurgeGfxCaches();
  EXPECT_EQ(HeapVerify(), 0);
  EXPECT_LE(HeapAllocated(), before) << "the encounter's monster went with the fight";
}

TEST_F(CombatStateTest, TheRewardFlagLeavesToTheLevelUpWithItsPicture) {
  Carry(kSword, 1000);
  HeroOf()->nDex = 30;
  MonsterRecord* record = Slime(1, 1, {kClub});
  record->rewardFlag = 1;
  const uint32_t seed = SeedWhere([](CombatRandom r) { return Roll(&r, 31) <= 30 && r.RandBelow(100) < 60; });
  CombatState* s = Fight(Placed(record), seed);
  ASSERT_TRUE(ToHeroTurn());
  Key(8);
  ASSERT_TRUE(RunTo(kPhaseTimedWait));
  // The level-up picture takes the place of the hero's sprite.
  EXPECT_EQ(s->HeroSprite(), nullptr);
  ASSERT_NE(s->LevelUpSprite(), nullptr);
  EXPECT_EQ(s->LevelUpSprite()->y, 30);
  // The flag lifts the experience from 0 straight to the 1000 the next level needs, whatever the
  // slime itself was worth.
  EXPECT_EQ(HeroOf()->nExp, HeroOf()->nLevExp);
  Tick(301);
  EXPECT_STREQ(Current(), "Level");
}

// ---- input ------------------------------------------------------------------------

TEST_F(CombatStateTest, InputActsOnlyInTheHeroesTurnAWaitAndAnOpenTimedWait) {
  Carry(kSword, 1000);
  HeroOf()->nDex = 30;
  CombatState* s = Fight(Placed(Slime(500, 1, {kClub})), SeedWhere([](CombatRandom r) { return Roll(&r, 31) <= 30; }));
  Key(8);
  // With no white to fade, one tick holds the setup, the fade-in and the roll.
  Tick();
  EXPECT_EQ(s->Phase(), kPhaseHeroTurn) << "keys before the fight are not heard";
  Key(8);
  EXPECT_EQ(s->Phase(), kPhaseHeroTurn) << "the input opens at the next tick";
  Tick();
  Key(8);
  EXPECT_EQ(s->Phase(), kPhaseHeroActs);
  Tick();
  Tick();
  ASSERT_EQ(s->Phase(), kPhaseHeroMove);
  EXPECT_EQ(s->InputEnabled(), 0);
  // Both ways to flee, the key and the pen on the Run button at 60,150, are tried in the middle of
  // a move.
  Key(11);
  State()->OnPen(5, 62, 152);
  EXPECT_EQ(s->Phase(), kPhaseHeroMove);
  EXPECT_EQ(s->Fighting()->nHth > 0, true);
}

TEST_F(CombatStateTest, ThePenActsThroughTheFormsCommands) {
  Carry(kSword, 1000);
  HeroOf()->nDex = 30;
  CombatState* s = Fight(Placed(Slime(500, 1, {kClub})), SeedWhere([](CombatRandom r) { return Roll(&r, 31) <= 30; }));
  ASSERT_TRUE(ToHeroTurn());
  // The point lies on the Act button, which the fixture's form puts at 2,150.
  s->OnPen(4, 8, 154);
  EXPECT_EQ(s->Phase(), kPhaseHeroTurn) << "a pen down acts on nothing but the arrows";
  s->OnPen(5, 8, 154);
  EXPECT_EQ(s->Phase(), kPhaseHeroActs) << "*ACTION on the pen's release";
}

// ---- after the fight --------------------------------------------------------------

struct AfterFight {
  const char* name;
  bool encounter;
  bool flee;
  // Also tells the rows apart: above 1 the hero gets Dex 30 against a slime of 1 health, at 1 he
  // gets Dex 0 against one of 500.
  int32_t heroHealth;
  const char* next;
};

TEST_F(CombatStateTest, AfterAWonFledAndLostFightTheGameIsAsBefore) {
  const AfterFight cases[] = {
      {"won", false, false, 60, "Walking"},
      {"fled", true, true, 60, "Walking"},
      {"lost", true, false, 1, "EndOfGame"},
  };
  Carry(kSword, 1000);
  level_->music = gStringPool->Add("music\\meadow.xm");
  for (const AfterFight& c : cases) {
    SCOPED_TRACE(c.name);
    Hero* hero = HeroOf();
    hero->nHth = c.heroHealth;
    hero->nDex = c.heroHealth > 1 ? 30 : 0;
    game_->savedMusicOrder = 3;
    MonsterRecord* record = Slime(c.heroHealth > 1 ? 1 : 500, c.heroHealth > 1 ? 1 : 30, {kClub});
    record->combatMusic = gStringPool->Add("music\\battle.xm");
    // Caches are emptied before both measurements so that they compare alike. The record is made
    // before the first one because it stays with the world; the monster comes after it because it
    // has to go with the fight.
    PurgeGfxCaches();
    const size_t before = HeapAllocated();
    Monster* monster = c.encounter ? Encounter(record) : Placed(record);
    // One test serves all rows: the side meant to begin wins the roll, and the odd second draw is
    // what the flight needs. The won row may take more than one blow, which the loop below allows
    // for.
    const uint32_t seed = SeedWhere([&](CombatRandom r) {
      const bool heroFirst = Roll(&r, uint32_t(hero->nDex + record->dex)) <= hero->nDex;
      return heroFirst == (c.heroHealth > 1) && r.Rand() % 2 != 0 && r.RandBelow(100) < 60;
    });
    CombatState* s = Fight(monster, seed);
    Tick();
    EXPECT_STREQ(game_->Music().Name(), "music\\battle.xm");
    for (int i = 0; i < 5000 && InFight(); ++i) {
      if (s->Phase() == kPhaseHeroTurn && s->InputEnabled()) {
        hero->plusDex = 4;  // a potion's one-fight bonus
        Key(c.flee ? 11 : 8);
      }
      // Key 0 cuts a timed wait even without the continue flag, so each ending is reached quickly.
      if (s->Phase() == kPhaseTimedWait) Key(0);
      if (InFight()) Tick();
    }
    EXPECT_STREQ(Current(), c.next);
    EXPECT_EQ(game_->GroundLayer()->visible, 1u);
    EXPECT_EQ(game_->ObjectLayer()->visible, 1u);
    EXPECT_EQ(game_->Hud().FormLayer() == nullptr || game_->Hud().FormLayer()->visible == 1u, true);
    EXPECT_FALSE(game_->cameraFrozen);
    EXPECT_STREQ(game_->Music().Name(), "music\\meadow.xm") << "the region's music again";
    EXPECT_EQ(hero->plusDex, 0);
    // The action player belongs to the game and outlives the fight, so it must keep neither the
    // fight's actions nor its layer, which is gone by now.
    EXPECT_EQ(Player()->Count(), 0);
    EXPECT_EQ(Player()->DrawLayer(), nullptr);
    EXPECT_EQ(s->SpriteLayer(), nullptr);
    PurgeGfxCaches();
    EXPECT_EQ(HeapVerify(), 0);
    if (c.encounter) {
      EXPECT_LE(HeapAllocated(), before);
    }
    game_->SwitchState("Walking", 0);
    hero->nHth = hero->nHthMax = 60;
  }
}

}  // namespace
