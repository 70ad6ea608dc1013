// The fight's screen as the state builds it on a 240 x 320 view and on the
// square one: every placed item where the layout puts it, the backdrop the
// level names, the bars by health, and the wide monster's shift for one
// fight only.
#include <gtest/gtest.h>

#include "gfx/sprite_def.h"
#include "gfx/view.h"
#include "tests/combat/combat_state_fixture.h"

namespace {

// No display mode gives a 240-wide picture: the game's view is sized so.
class NarrowCombatTest : public CombatStateTest {
 protected:
  void SetUp() override {
    CombatStateTest::SetUp();
    game_->GetView()->SetSize(240, 320);
  }
};

std::string At(const Sprite* s) { return s == nullptr ? "none" : std::to_string(s->x) + "," + std::to_string(s->y); }

TEST_F(NarrowCombatTest, TheScreenStandsWhereTheNarrowLayoutPutsIt) {
  Carry(kSword, 1000);
  level_->value56 = 3;  // "field": the list's second of two
  CombatState* s = Fight(Placed(Slime(40, 1, {kClub})), 1);
  Tick();
  ASSERT_EQ(game_->GetView()->W(), 240);
  EXPECT_EQ(s->Layout().form, std::string("combat\\combat.def"));
  EXPECT_EQ(At(s->Backdrop()), "0,0");
  EXPECT_EQ(s->Backdrop()->def->bitmap, s->Backdrop()->GetBitmap());
  EXPECT_EQ(At(s->Helper()), "110,2");
  EXPECT_EQ(At(s->MonsterSprite()), "10,200") << "distance 10 + 0";
  EXPECT_EQ(At(s->HeroSprite()), "230,200") << "240 - distance 10";
  EXPECT_EQ(At(s->DimPanel()), "0,255");
  EXPECT_EQ(s->DimPanel()->w, 240);
  EXPECT_EQ(At(s->HeroBar()), "227,4") << "full health at its base";
  EXPECT_EQ(At(s->MonsterBar()), "13,4");
  EXPECT_EQ(s->CoverLayer()->Count(), 0);
  EXPECT_EQ(Text("enemy"), "Slime - 40");
  EXPECT_EQ(Text("hero"), "Hero - 60");
  s->SetMaxHealth(40, 60);
  s->ShowHealth(10, 0);
  EXPECT_EQ(At(s->MonsterBar()), "-62,4") << "13 - 100 + 100 x 10 / 40";
  EXPECT_EQ(At(s->HeroBar()), "127,4") << "empty";
  s->SetMaxHealth(0, 60);
  s->ShowHealth(10, 60);
  EXPECT_EQ(At(s->MonsterBar()), "-87,4") << "no scale: empty";
}

TEST_F(CombatStateTest, TheLeviathanStandsFortyPixelsLeftForItsFightOnly) {
  Carry(kSword, 1000);
  CombatState* s = Fight(Placed(Slime(40, 1, {kClub}, "Leviathan")), 1);
  Tick();
  EXPECT_EQ(s->MonsterOffset(), -40);
  EXPECT_EQ(At(s->MonsterSprite()), "10,200") << "10 - 40 + 40";
  EXPECT_EQ(At(s->HeroSprite()), "230,200") << "-40 - 10 + 280";
  EXPECT_EQ(s->Backdrop() != nullptr, true) << "value56 0: cave";
  game_->SwitchState("Walking", 0);
  s = Fight(Placed(Slime(40, 1, {kClub})), 1);
  Tick();
  EXPECT_EQ(s->MonsterOffset(), 0);
  EXPECT_EQ(At(s->MonsterSprite()), "50,200");
  EXPECT_EQ(At(s->HeroSprite()), "270,200");
}

}  // namespace
