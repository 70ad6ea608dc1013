// The demo's particle, lightning and lens-flare moves, played from the demo
// archive's own action and effect files and its effect sprites on test
// fighters: each move ends and leaves nothing behind, and pictures of the
// fighters' view are pinned by CRC32 mid-spray, at a strike, mid-flight
// and mid-flare (a changed picture is written as a PNG into the build
// folder; print the table anew with VARNOLT_PRINT_HASHES=1).
#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "tests/combat/demo_stage_fixture.h"

namespace {

constexpr char kFighterMoves[] =
    "bmp = \"fighters/f.bmp\"\n"
    "Stripes = 10\n"
    "Animation = \"Attack\", 0, \"CDE\", \"\", \"\"\n"
    "Animation = \"Drink\", 0, \"DCB\", \"\", \"\"\n"
    "Animation = \"Damage1\", 1, \"FG\", \"\", \"\"\n"
    "Animation = \"Back1\", 1, \"H\", \"\", \"\"\n";

class DemoEffectsTest : public DemoStageTest {
 protected:
  void SetUp() override {
    DemoStageTest::SetUp();
    StartFromDemo({{"fighters/moves.spr", kFighterMoves}}, {"actions/", "effects/", "gfx/", "combat/"});
    Stage("fighters/moves.spr", 240, "fighters/moves.spr", 60, 0x2104, 0x1082);
    SRand(44);
  }
  void Expect(const std::string& name, uint32_t golden) { ExpectPicture("demo_effects", name, golden); }
};

TEST_F(DemoEffectsTest, EveryMoveWithParticlesBoltsOrFlaresEndsAndLeavesNothingBehind) {
  struct Move {
    const char* name;
    bool heroActs;  // the hero is sprite1
    int32_t wanted;
  };
  const Move moves[] = {
      {"spear_thrust", true, 4}, {"mace_smash", true, 4},     {"wand_bolt", true, 2},
      {"monster_spell", false, 2}, {"curse", false, 2},       {"potion_drink", false, 0},
      {"monster_potion", false, 0}, {"barbar_axe", false, 4}, {"leviathan_tail", false, 4},
      {"level_up", true, 0},
  };
  for (const Move& m : moves) {
    Sprite* actor = m.heroActs ? hero_ : monster_;
    Sprite* other = m.heroActs ? monster_ : hero_;
    const bool alone = std::string(m.name) == "level_up";  // the screen's show has no sprites
    const int32_t id = player_->AddAction(m.name, layer_, alone ? nullptr : actor, alone ? nullptr : other, m.wanted, 0);
    int updates = 0;
    for (; updates < 600 && player_->FindAction(id) >= 0; ++updates) {
      player_->Update();
      if (updates % 3 == 0) player_->TickWaits();
    }
    EXPECT_LT(updates, 600) << m.name << " never ended";
    EXPECT_EQ(layer_->Count(), 3) << m.name << ": the backdrop and the fighters alone";
    ASSERT_NE(player_->DrawLayer(), nullptr);
    EXPECT_EQ(player_->DrawLayer()->Count(), 0) << m.name;
    EXPECT_EQ(hero_->x, 240) << m.name;
    EXPECT_EQ(monster_->x, 60) << m.name;
  }
}

TEST_F(DemoEffectsTest, SparksBoltsADragonflyAndAFlareAsTheyShow) {
  player_->AddAction("mace_smash", layer_, hero_, monster_, 4, -1);
  Run(10);  // sparks thrown at frame 7, falling
  EXPECT_GT(player_->DrawLayer()->Count(), 0);
  Expect("mace_sparks", 0xF13A2C60);
  Run(60);
  player_->AddAction("wand_bolt", layer_, hero_, monster_, 2, -1);
  Run(7);  // the bolt's first strike at frame 6
  Expect("wand_strike", 0xAB332A57);
  Run(80);
  player_->AddAction("monster_spell", layer_, monster_, hero_, 2, 0);
  Run(14);
  Expect("dragonfly", 0x2541E4D1);
  Run(120);
  player_->AddAction("level_up", layer_, nullptr, nullptr, 0, -1);
  Run(30);
  Expect("level_up_flare", 0xE6D5F5F6);
}

}  // namespace
