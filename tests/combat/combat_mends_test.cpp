// The fight's sound behaviour where a plain reading would break: a live
// hero sprite under the actions, no action outliving the fight, a used-up
// item still read, one result a move, no re-choice after a parting blow,
// no leaked monster, and no fight that can lock.
#include <gtest/gtest.h>

#include "gfx/resource_caches.h"
#include "gfx/sprite_flags.h"
#include "combat/tool_rules.h"
#include "tests/combat/combat_state_fixture.h"

namespace {

class CombatMendsTest : public CombatStateTest {
 protected:
  // A fight at the hero's turn with input open.
  CombatState* AtHeroTurn(Monster* monster) {
    HeroOf()->nDex = 30;
    CombatState* s = Fight(monster, 1);
    // A failed wait is recorded but does not stop the test, so the state is still returned and the
    // test goes on to its own checks.
    EXPECT_TRUE(ToHeroTurn());
    return s;
  }
  // The action is looked up by id on each call rather than kept, because ticks can change the
  // list; null means the presence is no longer in it.
  const CombatAction* Presence(CombatState* s) {
    const int i = Player()->FindAction(s->PresenceId());
    return i >= 0 ? &Player()->ActionAt(i) : nullptr;
  }
};

TEST_F(CombatMendsTest, TheHeroSpriteChangesItsFileInPlaceUnderThePresenceAction) {
  Carry(kSword, 1000);
  CombatState* s = AtHeroTurn(Placed(Slime(500, 1, {kClub})));
  Sprite* hero = s->HeroSprite();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(Presence(s), nullptr);
  EXPECT_EQ(Presence(s)->sprite2, hero);
  // Flags and alpha are set before the key press, so the checks below can tell a sprite whose file
  // was swapped from one built anew.
  hero->SetFlags(SpriteFlags::ALPHA_LAYER);
  hero->SetAlpha(20);  // as an effect leaves it
  Key(8);
  Tick();
  EXPECT_STREQ(s->HeroSpriteFile(), "combat\\monsters\\player_sword.spr");
  EXPECT_EQ(s->HeroSprite(), hero) << "the same sprite";
  EXPECT_EQ(Presence(s)->sprite2, hero);
  EXPECT_EQ(hero->alpha, 20);
  EXPECT_NE(hero->flags & SpriteFlags::ALPHA_LAYER, 0u);
  EXPECT_EQ(hero->z, 300);
  ASSERT_TRUE(RunTo(kPhaseHeroTurn));
  EXPECT_STREQ(s->HeroSpriteFile(), "combat\\monsters\\player_base.spr");
  EXPECT_EQ(s->HeroSprite(), hero);
  // The presence action still points at the sprite after two changes of file; these updates would
  // reach a stale pointer had the sprite been replaced.
  for (int i = 0; i < 5; ++i) Player()->Update();
}

TEST_F(CombatMendsTest, NoActionOutlivesTheFightsLayers) {
  Carry(kSword, 1000);
  MonsterRecord* record = Slime(500, 1, {kClub});
  record->combatAction = gStringPool->Add("haunt");
  CombatState* s = AtHeroTurn(Placed(record));
  Key(8);
  // Three ticks stop inside the move, while its action and the presence are both queued, so the
  // switch has something to clear.
  Tick(3);
  EXPECT_GE(Player()->Count(), 2) << "the never-ending presence and the move";
  game_->SwitchState("Walking", 0);
  EXPECT_EQ(Player()->Count(), 0);
  EXPECT_EQ(Player()->DrawLayer(), nullptr);
  EXPECT_EQ(s->SpriteLayer(), nullptr);
  for (int i = 0; i < 5; ++i) Player()->Update();  // touches nothing freed
  Player()->TickWaits();
}

TEST_F(CombatMendsTest, AMoveWithoutAnActionShowsItsResultOnceWithIdZero) {
  const struct {
    const char* name;
    uint32_t tool;
    bool hasAction;
  } moves[] = {
      {"no action", kWand, false},
      {"ends before its result frame", kSpear, true},
      {"names a missing file", kBolt, true},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    Carry(m.tool, 1000);
    HeroOf()->nAction = uint16_t(ToolCategoryOf(world_->GetItem(m.tool)));
    CombatState* s = AtHeroTurn(Placed(Slime(500, 1, {kClub})));
    const int32_t x0 = s->MonsterBar()->x;
    Key(8);
    Tick();
    ASSERT_EQ(s->Phase(), kPhaseHeroMove);
    EXPECT_EQ(s->ActionId() != 0, m.hasAction);
    Tick();
    EXPECT_EQ(s->Phase(), kPhaseHeroResult) << "the move is over at once";
    const std::string line = s->LogLine1();
    const size_t results = (line.find("damage!") != std::string::npos) + (line.find("Misses!") != std::string::npos) +
                           (line.find("No harm!") != std::string::npos);
    EXPECT_EQ(results, 1u) << line;
    // A miss leaves 500 health and the bar where it was, so only a blow that cost health is
    // checked.
    if (s->Fighting()->nHth < 500) {
      EXPECT_LT(s->MonsterBar()->x, x0) << "the bar shows the new health";
    }
    // The fight ends before its tool is taken away, and the removal keeps this tool out of the
    // next row.
    game_->SwitchState("Walking", 0);
    HeroOf()->RemoveCarriedItem(HeroOf()->items.At(0));
  }
}

TEST_F(CombatMendsTest, AnEncountersMonsterGoesWhenTheGameEndsMidFight) {
  Carry(kSword, 1000);
  // Made before the heap is measured, so the record's own memory is part of the baseline.
  MonsterRecord* record = Slime(500, 1, {kClub});
  AtHeroTurn(Placed(Slime(500, 1, {kClub})));  // the first fight fills what the game keeps
  game_->SwitchState("Walking", 0);
  PurgeGfxCaches();
  // The caches are emptied before both readings, so what they keep cannot pass for a leak.
  const size_t before = HeapAllocated();
  CombatState* s = AtHeroTurn(Encounter(record));
  ASSERT_NE(s->Fighting(), nullptr);
  game_->SwitchState(nullptr, 0);
  EXPECT_EQ(s->Fighting(), nullptr);
  PurgeGfxCaches();
  EXPECT_EQ(HeapVerify(), 0);
  EXPECT_EQ(HeapAllocated(), before) << "the monster and the screen are gone";
}

TEST_F(CombatMendsTest, AChoiceTheHeroCannotMakePassesTheTurn) {
  Carry(kMail);  // armour acts on nothing
  CombatState* s = AtHeroTurn(Placed(Slime(500, 1, {kClub})));
  Key(8);
  EXPECT_EQ(s->Phase(), kPhaseMonsterActs);
  Tick();
  EXPECT_EQ(s->Phase(), kPhaseMonsterMove);
  EXPECT_EQ(std::string(s->LogLine1()).rfind("Slime attacks with", 0), 0u);
}

TEST_F(CombatMendsTest, AMonsterHoldingNothingMakesNoMove) {
  Carry(kSword, 1000);
  CombatState* s = AtHeroTurn(Placed(Slime(500, 1, {})));
  Key(8);
  ASSERT_TRUE(RunTo(kPhaseMonsterActs));
  const std::string line = s->LogLine1();
  // Text and health are kept from before the monster's turn; equality afterwards shows that the
  // turn added no line and did no harm.
  const int32_t health = HeroOf()->nHth;
  Tick();
  EXPECT_EQ(s->ActionId(), 0);
  EXPECT_EQ(s->LogLine1(), line) << "no text of a move";
  ASSERT_TRUE(RunTo(kPhaseHeroTurn));
  EXPECT_EQ(HeroOf()->nHth, health);
  EXPECT_EQ(s->LogLine1(), line);
}

// A hero with nothing facing a monster that cannot be fled still loses;
// two sides that both hold nothing end as a flight, with nothing won.
TEST_F(CombatMendsTest, NoFightCanLock) {
  HeroOf()->nHth = 5;
  CombatState* s = AtHeroTurn(Placed(Slime(500, 1, {kClub})));
  Key(11);
  EXPECT_EQ(s->Phase(), kPhaseHeroTurn) << "no place to hide";
  // The bound turns a fight that locks into a failed check instead of a test that never ends. At
  // each open turn the hero presses 8 with nothing in hand, so it is the monster's blows, against
  // 5 health, that must end it.
  for (int i = 0; i < 20000 && InFight() && s->Phase() != kPhaseHeroDied; ++i) {
    if (s->Phase() == kPhaseHeroTurn && s->InputEnabled()) Key(8);
    Tick();
  }
  EXPECT_EQ(s->Phase(), kPhaseHeroDied);
  game_->SwitchState("Walking", 0);

  HeroOf()->nHth = 60;
  const int32_t money = HeroOf()->nMoney, exp = HeroOf()->nExp;
  s = AtHeroTurn(Placed(Slime(500, 1, {})));
  Key(8);
  EXPECT_EQ(s->Phase(), kPhaseMonsterActs);
  Tick();
  EXPECT_EQ(s->Phase(), kPhaseTimedWait);
  EXPECT_EQ(s->NextPhase(), kPhaseLeave);
  Tick(101);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(HeroOf()->nMoney, money);
  EXPECT_EQ(HeroOf()->nExp, exp);
}

}  // namespace
