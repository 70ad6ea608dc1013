// The demo's first exchange, played from the demo archive's own action and
// effect files on test fighters (the real fight screen comes with the
// combat state): the hero's strong sword strike (lunge, blow, quake), then
// the wolf's bite (its lunge, the hero's posed Damage1) with the wolf
// idling throughout. Pictures of the fighters' view are pinned by CRC32
// mid-lunge, mid-shake and at the damage frame; a changed picture is
// written as a PNG into the build folder. Print the table anew with
// VARNOLT_PRINT_HASHES=1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/effect_params.h"
#include "engine/random.h"
#include "tests/combat/demo_stage_fixture.h"

namespace {

// The hero's sheet: the fighter frames, with the hero's moves.
constexpr char kHeroSpr[] =
    "bmp = \"fighters/f.bmp\"\n"
    "Stripes = 10\n"
    "Animation = \"Attack\", 0, \"CDE\", \"\", \"\"\n"
    "Animation = \"Damage1\", 1, \"FG\", \"\", \"\"\n"
    "Animation = \"Back1\", 1, \"H\", \"\", \"\"\n";
constexpr char kWolfSpr[] =
    "bmp = \"fighters/f.bmp\"\n"
    "Stripes = 10\n"
    "Animation = \"Idle\", 2, \"\", \"AB\", \"\"\n";

constexpr uint32_t kStrongHit = 4, kHit = 2;
constexpr int32_t kSwordPose = 0;

class DemoExchangeTest : public DemoStageTest {
 protected:
  void SetUp() override {
    DemoStageTest::SetUp();
    StartFromDemo({{"fighters/hero.spr", kHeroSpr}, {"fighters/wolf.spr", kWolfSpr}}, {"actions/", "effects/"});
    Stage("fighters/hero.spr", 280, "fighters/wolf.spr", 40, 0x4208, 0x2104);
    SRand(41);
  }
  void Expect(const std::string& name, uint32_t golden) { ExpectPicture("demo_exchange", name, golden); }
};

TEST_F(DemoExchangeTest, TheFirstExchangeLungesShakesAndHits) {
  const int32_t presence = player_->AddAction("wolf_idle", layer_, monster_, hero_, 1, -1);
  const int32_t strike = player_->AddAction("sword_strike", layer_, hero_, monster_, kStrongHit, -1);
  Run(6);
  EXPECT_LT(hero_->x, 280 - 20) << "mid-lunge, the hero is at the wolf";
  Expect("mid_lunge", 0xF4F1C720);
  Run(1);
  EXPECT_EQ(player_->IsResultFrame(strike), 1) << "the blow lands at frame 7";
  Run(8);  // frame 15: the quake started at 13
  const int32_t dx = std::abs(hero_->x - 280), dy = std::abs(hero_->y - 200);
  EXPECT_LE(std::max(dx, dy), 3) << "each sprite shakes by up to ShakeSize";
  EXPECT_NE(dx + dy + std::abs(monster_->x - 40) + std::abs(monster_->y - 200), 0);
  Expect("mid_shake", 0xF1B9E942);
  Run(12);
  EXPECT_EQ(player_->FindAction(strike), -1);
  EXPECT_EQ(hero_->x, 280);
  EXPECT_EQ(monster_->x, 40);
  EXPECT_NE(player_->FindAction(presence), -1) << "the wolf idles on";

  hero_->SetPos(kKeepCoord, kKeepCoord, 200);
  monster_->SetPos(kKeepCoord, kKeepCoord, 300);
  const int32_t bite = player_->AddAction("wolf_bite", layer_, monster_, hero_, kHit, kSwordPose);
  Run(8);  // frame 8: Damage1 shows its first frame
  EXPECT_EQ(hero_->frame, 5) << "Damage1 starts with frame F";
  EXPECT_GT(monster_->x, 40) << "the wolf is still lunging back";
  Expect("damage_frame", 0xA3B31AD5);
  for (int i = 0; i < 40 && player_->FindAction(bite) >= 0; ++i) player_->Update();
  EXPECT_EQ(player_->FindAction(bite), -1);
  EXPECT_EQ(monster_->x, 40);
  EXPECT_EQ(player_->Count(), 1);
  player_->RemoveAction(player_->FindAction(presence));
}

// The names other parts of the game give (monster and item records, the
// level-up screen), each read by the game's own reader.
TEST_F(DemoExchangeTest, EveryNamedDemoActionHasCuesAndEveryEffectTypeAFile) {
  const char* const named[] = {"wolf_idle",   "goblin_idle",  "skeleton_idle",  "leviathan_idle", "barbar_idle",
                               "sword_strike", "spear_thrust", "mace_smash",     "wand_bolt",      "potion_drink",
                               "wolf_bite",   "goblin_club",  "skeleton_blade", "leviathan_tail", "barbar_axe",
                               "monster_spell", "monster_potion", "curse",       "level_up"};
  for (const char* name : named) {
    player_->AddAction(name, layer_, monster_, hero_, 0, 0);
    const CombatAction& a = player_->ActionAt(player_->Count() - 1);
    EXPECT_GT(a.effectCount + a.animationCount + a.soundCount, 0) << name;
  }
  bool seen[EffectType::kCount] = {};
  datatest::DataArchive demo;
  std::string why;
  ASSERT_TRUE(demo.Open(datatest::ReadFileBytes(DemoArchive()), &why));
  for (const datatest::ZipMember& m : demo.members()) {
    if (m.name.rfind("effects/", 0) != 0) continue;
    const std::string stem = m.name.substr(8, m.name.size() - 12);
    const EffectFile file(stem.c_str());
    ASSERT_GE(file.Params().type, 0) << stem;
    ASSERT_LT(file.Params().type, EffectType::kCount) << stem;
    seen[file.Params().type] = true;
  }
  for (int32_t type = 0; type < EffectType::kCount; ++type) EXPECT_TRUE(seen[type]) << "no effect file of type " << type;
  EXPECT_EQ(player_->ActionAt(player_->Count() - 1).showResult, 50) << "level_up's result frame";
}

}  // namespace
