// Demo fights through the module's entry (tests/e2e/demo_walk_run.h): an
// input script walks into the Hills slime (or the test lets a random
// encounter come) and fights: the white fade, the fight's screen, moves
// each turn until the slime falls (or the hero runs, or dies), the reward
// or funeral page and the way out. Before every frame the test notes the
// state, the fight's phase and what the hero has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/combat_reward.h"
#include "combat/combat_state.h"
#include "engine/launcher_abi.h"
#include "game/monster_record.h"
#include "playfield/monster.h"
#include "playfield/walking_state.h"
#include "tests/e2e/demo_walk_run.h"

namespace {

constexpr int32_t kSlimeDrop = 5;  // the slime's drop gives 5 gold after the fight

// What a frame starts with.
struct FightNote {
  uint32_t frame = 0;
  std::string state;
  int32_t phase = 0;
  int32_t money = 0, exp = 0, items = 0;
};

class CombatRun : public DemoWalkRun {
 protected:
  // heroHealth > 0: the hero starts with that health and carries nothing.
  host::RunResult Fight(const char* script, int32_t heroHealth = 0, const Screen& screen = kSquare,
                        const std::vector<uint32_t>& hashes = {}) {
    Walk walk{script, kVillageUid, 18, 6, 20, &screen};
    notes_.clear();
    return Play(walk, [this, heroHealth] {
      if (heroHealth > 0) Disarm(heroHealth);
    }, [this](uint32_t frame) {
      Note(frame);
      if (encounterNow_ && world_->CurrentLevelUid() == kHillsUid && Walking() != nullptr) {
        Walking()->encounterCountdown = 1;
        encounterNow_ = false;
      }
    }, hashes);
  }
  void Disarm(int32_t health) {
    Hero* hero = HeroOf();
    while (hero->items.Count() > 0) hero->RemoveCarriedItem(hero->items.At(0));
    hero->nHth = health;
  }
  WalkingState* Walking() { return static_cast<WalkingState*>(game_->WalkingState()); }

  void Note(uint32_t frame) {
    const Hero* hero = HeroOf();
    const GameState* state = game_->CurrentState();
    FightNote n;
    n.frame = frame;
    n.state = Current();
    const CombatState* fight = static_cast<const CombatState*>(game_->FindState("Combat"));
    n.phase = state == fight && fight != nullptr ? fight->Phase() : 0;
    n.money = hero->nMoney;
    n.exp = hero->nExp;
    n.items = hero->items.Count();
    if (n.phase == kPhaseMonsterFades) {  // the last frames before the reward
      before_ = n;
      xp_ = XpReward(hero->nLev, hero->nLevExp, fight->Fighting()->nLev, fight->Fighting()->fromEncounter);
      rewardFlag_ = fight->Fighting()->record->rewardFlag;
    }
    if (n.phase == kPhaseTimedWait && fight->NextPhase() == kPhaseLeave && fight->Reward().xp != 0) {
      reward_ = fight->Reward();
    }
    notes_.push_back(n);
  }
  std::vector<int32_t> Phases() const {
    std::vector<int32_t> out;
    for (const FightNote& n : notes_) {
      if (n.phase != 0 && (out.empty() || out.back() != n.phase)) out.push_back(n.phase);
    }
    return out;
  }
  bool Passed(int32_t phase) const {
    const std::vector<int32_t> p = Phases();
    return std::find(p.begin(), p.end(), phase) != p.end();
  }
  // The first frame that starts in the phase, plus later; 0 when none does.
  uint32_t FirstFrameOf(int32_t phase, uint32_t later) const {
    for (const FightNote& n : notes_) {
      if (n.phase == phase) return n.frame + later;
    }
    return 0;
  }
  // The state entered when the first fight ended.
  std::string AfterFirstFight() const {
    bool fought = false;
    for (const FightNote& n : notes_) {
      if (n.state == "Combat") fought = true;
      else if (fought) return n.state;
    }
    return "(none)";
  }

  bool encounterNow_ = false;
  std::vector<FightNote> notes_;
  FightNote before_;
  CombatReward reward_;
  int32_t xp_ = 0;
  uint32_t rewardFlag_ = 0;  // the fallen monster's record
};

TEST_F(CombatRun, TheHillsSlimeIsFoughtAndWon) {
  const host::RunResult r = Fight("slime_fight");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(Passed(kPhaseHeroTurn)) << "the fight's screen after the fade";
  EXPECT_TRUE(Passed(kPhaseHeroMove));
  ASSERT_TRUE(Passed(kPhaseMonsterFades));
  EXPECT_EQ(notes_.back().state, "Walking");
  const FightNote& after = notes_.back();
  EXPECT_EQ(reward_.xp, xp_) << "the experience the rules give";
  EXPECT_EQ(after.exp, before_.exp + reward_.xp);
  EXPECT_EQ(after.money, before_.money + reward_.gold + kSlimeDrop) << "the drop ran";
  EXPECT_EQ(after.items, before_.items + (reward_.itemId != 0 ? 1 : 0));
}

TEST_F(CombatRun, AnEncounterOnTheHillsIsFled) {
  encounterNow_ = true;
  const host::RunResult r = Fight("hills_encounter_flight");
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(Passed(kPhaseHeroTurn));
  EXPECT_TRUE(Passed(kPhaseTimedWait));
  EXPECT_FALSE(Passed(kPhaseMonsterFades));
  EXPECT_FALSE(Passed(kPhaseHeroDied));
  EXPECT_EQ(AfterFirstFight(), "Walking");
  EXPECT_EQ(notes_.back().exp, notes_.front().exp) << "nothing won";
}

TEST_F(CombatRun, TheSlimeWinsAgainstAnEmptyHandedHero) {
  const host::RunResult r = Fight("slime_fight_lost", 1);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(Passed(kPhaseMonsterMove));
  EXPECT_TRUE(Passed(kPhaseHeroDied));
  EXPECT_FALSE(Passed(kPhaseHeroMove)) << "nothing to act with: the turn passes";
  EXPECT_GE(r.requests.count(kRequestHeroHit), 1u) << "the blow's request to the launcher";
  // The end of the game is the stand-in's until that screen is built (it
  // then walks on at once).
  const bool standIn = !screens_.empty() && screens_.front().name == "EndOfGame";
  EXPECT_TRUE(AfterFirstFight() == "EndOfGame" || standIn) << AfterFirstFight();
}

constexpr uint32_t kLowerUid = 0x1204;  // the cave's lower level

// The leviathan's record carries the reward flag: the win gives exactly the
// experience to the next level, so the reward page leads to "Level".
TEST_F(CombatRun, TheLeviathanIsBeatenAndTheHeroLevelsUp) {
  constexpr uint32_t kRewardPage = 155;  // ten frames into the reward page's wait
  const Walk walk{"leviathan_fight", kLowerUid, 8, 6, 20};
  int32_t levExp = 0;
  const host::RunResult r = Play(walk, [this, &levExp] {
    // A hero of the demo's start would lose: one blow of this one fells the leviathan.
    Hero* hero = HeroOf();
    hero->nStr = hero->nDex = hero->nDef = hero->nRes = 40;
    hero->nHthMax = hero->nHth = 500;
    hero->RecalcWorkingStats();
    levExp = hero->nLevExp;
  }, [this](uint32_t frame) { Note(frame); }, {kRewardPage});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(Passed(kPhaseHeroTurn)) << "the fight's screen";
  ASSERT_TRUE(Passed(kPhaseMonsterFades)) << "the leviathan falls";
  EXPECT_FALSE(Passed(kPhaseHeroDied));
  EXPECT_EQ(AfterFirstFight(), "Level");
  EXPECT_EQ(notes_.back().state, "Level");
  EXPECT_NE(rewardFlag_, 0u) << "the leviathan's record carries the reward flag";
  EXPECT_EQ(reward_.xp, levExp) << "the reward flag's experience";
  EXPECT_EQ(reward_.levelUp, 1);
  EXPECT_GE(notes_.back().exp, levExp);
  EXPECT_EQ(FirstFrameOf(kPhaseTimedWait, 10), kRewardPage);
  ExpectGolden(walk, r, {{kRewardPage, 0x520196CF}});
}

// ---- golden frames ----
//
// The picture at moments of a fight, found by a first run (the frame that
// starts in a phase, and a few frames on) and hashed by two more: after the
// fade-in, mid-lunge, the blow's flying text as the slime fades and the
// reward page of the won fight; the slime's blow landing, the shake after
// it and the funeral page of the lost one. A new table, when a picture was
// meant to change:
//   VARNOLT_PRINT_GOLDEN=1 build/tests/e2e_tests --gtest_filter='CombatRun.Golden*'
struct Moment {
  int32_t phase;
  uint32_t later;
};
const std::vector<Moment> kWonMoments = {
    {kPhaseHeroTurn, 2}, {kPhaseHeroMove, 3}, {kPhaseMonsterFades, 2}, {kPhaseTimedWait, 20}};
const std::vector<Moment> kLostMoments = {{kPhaseMonsterMove, 2}, {kPhaseMonsterMove, 6}, {kPhaseTimedWait, 30}};

struct GoldenFight {
  const Screen* screen;
  const char* script;
  int32_t heroHealth;
  const std::vector<Moment>* moments;
  std::vector<uint32_t> hashes;  // by moment
};

const GoldenFight kGoldenFights[] = {
    {&kSquare, "slime_fight", 0, &kWonMoments, {0xC31BE2B8, 0x654B2638, 0x840AEAD2, 0x58B058BF}},
    {&kWide, "slime_fight", 0, &kWonMoments, {0xA65AB043, 0xD98464BC, 0x840E50D6, 0x123F3A7B}},
    {&kTall, "slime_fight", 0, &kWonMoments, {0xBCA61B38, 0x2DEEEBEA, 0x00E75654, 0xE580BCEE}},
    {&kSquare, "slime_fight_lost", 1, &kLostMoments, {0x908A8FF4, 0x6AC3A2EB, 0x85469636}},
};

TEST_F(CombatRun, GoldenMomentsOfTheFightsTwice) {
  for (const GoldenFight& g : kGoldenFights) {
    SCOPED_TRACE(std::string(g.script) + " on " + g.screen->mode);
    Fight(g.script, g.heroHealth, *g.screen);
    std::vector<uint32_t> frames;
    for (const Moment& m : *g.moments) frames.push_back(FirstFrameOf(m.phase, m.later));
    for (uint32_t f : frames) EXPECT_NE(f, 0u) << "a moment's phase was not reached";
    const host::RunResult first = Fight(g.script, g.heroHealth, *g.screen, frames);
    const host::RunResult second = Fight(g.script, g.heroHealth, *g.screen, frames);
    EXPECT_EQ(first.hashes, second.hashes) << "not repeatable";
    std::vector<std::pair<uint32_t, uint32_t>> golden;
    for (size_t i = 0; i < frames.size(); ++i) golden.push_back({frames[i], g.hashes[i]});
    ExpectGolden(Walk{g.script, kVillageUid, 18, 6, 20, g.screen}, first, golden);
  }
}

}  // namespace
