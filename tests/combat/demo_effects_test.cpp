// The demo's particle, lightning and lens-flare moves, played from the demo
// archive's own action and effect files and its effect sprites on test
// fighters: each move ends and leaves nothing behind, and pictures of the
// fighters' view are pinned by CRC32 mid-spray, at a strike, mid-flight
// and mid-flare (a changed picture is written as a PNG into the build
// folder; print the table anew with VARNOLT_PRINT_HASHES=1).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/random.h"
#include "host/png_writer.h"
#include "tests/combat/combat_fixture.h"
#include "tests/data/data_archive.h"
#include "tests/support/demo_module.h"
#include "tests/support/view_bands.h"

namespace {

constexpr char kFighterMoves[] =
    "bmp = \"fighters/f.bmp\"\n"
    "Stripes = 10\n"
    "Animation = \"Attack\", 0, \"CDE\", \"\", \"\"\n"
    "Animation = \"Drink\", 0, \"DCB\", \"\", \"\"\n"
    "Animation = \"Damage1\", 1, \"FG\", \"\", \"\"\n"
    "Animation = \"Back1\", 1, \"H\", \"\", \"\"\n";

bool Copied(const std::string& name) {
  for (const char* folder : {"actions/", "effects/", "gfx/", "combat/"}) {
    if (name.rfind(folder, 0) == 0) return true;
  }
  return false;
}

class DemoEffectsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    datatest::DataArchive demo;
    std::string why;
    ASSERT_TRUE(demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) << why;
    std::map<std::string, std::string> files{{"fighters/moves.spr", kFighterMoves}};
    for (const datatest::ZipMember& m : demo.members()) {
      if (!Copied(m.name)) continue;
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(demo.Read(m, &bytes, &why)) << why;
      files[m.name] = std::string(bytes.begin(), bytes.end());
    }
    Start(files, false);
    layer_->DeleteSprite(hero_);
    layer_->DeleteSprite(monster_);
    Sprite* backdrop = new Sprite();
    backdrop->CreateBitmap(320, 320, false);
    for (int32_t y = 0; y < 320; ++y) {
      for (int32_t x = 0; x < 320; ++x) backdrop->GetBitmap()->Row(y)[x] = uint16_t(((x / 16 + y / 16) & 1) ? 0x2104 : 0x1082);
    }
    layer_->AddSprite(backdrop, 0, 0, 0, 0, 0, 0);
    hero_ = layer_->AddSpriteFromFile("fighters/moves.spr", 240, 200, 200, 0, 0, 0);
    monster_ = layer_->AddSpriteFromFile("fighters/moves.spr", 60, 200, 300, 0, 0, 0);
    SRand(44);
    pixels_.assign(320 * 320, 0);
  }

  void Expect(const std::string& name, uint32_t golden) {
    DrawViewBands(view_, pixels_.data(), 320, 320, true);
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(pixels_.data()), uInt(pixels_.size() * 2)));
    if (std::getenv("VARNOLT_PRINT_HASHES") != nullptr) std::printf("      {\"%s\", 0x%08X},\n", name.c_str(), crc);
    EXPECT_EQ(crc, golden) << name;
    if (crc != golden) {
      host::WritePng565(std::string(VARNOLT_BINARY_DIR) + "/demo_effects_" + name + ".actual.png", pixels_.data(), 320,
                        320, 320);
    }
  }

  std::vector<uint16_t> pixels_;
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
  Expect("dragonfly", 0x38736410);
  Run(120);
  player_->AddAction("level_up", layer_, nullptr, nullptr, 0, -1);
  Run(30);
  Expect("level_up_flare", 0x91F8BA7D);
}

}  // namespace
