// The demo's moves with sprite-copy, recolouring and distortion effects,
// played from the demo archive's own action and effect files (and its orb)
// on test fighters that have the animations the moves name: each ends by
// itself for a miss, a hit and a strong hit, no cue by the watchdog, and
// leaves the fighters' layer and the heap as they were. Pictures of the
// fighters' view mid-move are pinned by CRC32; a changed picture is
// written as a PNG into the build folder. Print the table anew with
// VARNOLT_PRINT_HASHES=1.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/random.h"
#include "gfx/sprite_flags.h"
#include "host/png_writer.h"
#include "tests/combat/combat_fixture.h"
#include "tests/combat/demo_stage_fixture.h"
#include "tests/support/demo_module.h"
#include "tests/support/view_bands.h"

namespace {

constexpr int32_t kMiss = 1, kHit = 2, kStrongHit = 4;

// Six 24 x 32 frames of a figure on the key colour: a body that leans
// further each frame, in a colour of its own.
std::string FigureBmp() {
  bmp::Image image(24, 32 * 6, 0xFFFF00FFu);
  for (int f = 0; f < 6; ++f) {
    const uint32_t colour = 0xFF000000u | uint32_t(0x3060A0 + 0x201008 * f);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 24; ++x) {
        const int dx = x - 12 - (f * (31 - y)) / 16, dy = y - 16;
        if (dx * dx * 4 + dy * dy < 170) image.At(x, f * 32 + y) = dy < -6 ? 0xFFF0C8A0u : colour;
      }
    }
  }
  const std::vector<uint8_t> bytes = bmp::Encode(image, 24);
  return std::string(bytes.begin(), bytes.end());
}

constexpr char kFigureSpr[] =
    "bmp = \"fighters/figure.bmp\"\n"
    "Stripes = 32\n"
    "DefFlags = TRANS_COLOR\n"
    "Animation = \"Idle\", 2, \"\", \"AB\", \"\"\n"
    "Animation = \"Attack\", 0, \"BCD\", \"\", \"\"\n"
    "Animation = \"Drink\", 1, \"EF\", \"\", \"\"\n"
    "Animation = \"Damage1\", 0, \"DE\", \"\", \"\"\n"
    "Animation = \"Back1\", 0, \"F\", \"\", \"\"\n"
    "Animation = \"trail\", 0, \"BCDEF\", \"\", \"\"\n"
    "Animation = \"trail_red\", 0, \"FEDCB\", \"\", \"\"\n";

// Hero moves: the hero is sprite1; potions: the monster is sprite1 and
// every line plays; monster moves: the monster is sprite1.
struct Move {
  const char* action;
  bool heroActs;
  bool potion;
  int shotAt;  // the frame of the pinned picture
  uint32_t golden;
};

const Move kMoves[] = {
    {"wand_frost", true, false, 14, 0x669F05D4},    {"wand_venom", true, false, 16, 0xFAA09E93},
    {"wand_spirit", true, false, 14, 0xDF9F84E2},   {"sword_flurry", true, false, 9, 0x5B9482ED},
    {"axe_cleave", true, false, 11, 0x94BE480B},    {"potion_vigour", true, true, 12, 0x3B5F3F1B},
    {"monster_haunt", false, false, 16, 0x72EF76F1}, {"monster_spell", false, false, 10, 0xF311EBB4},
    {"curse", true, false, 20, 0xED7D3585},         {"potion_drink", true, true, 8, 0x573651E2},
};

class DemoCopyEffectsTest : public DemoStageTest {
 protected:
  void SetUp() override {
    DemoStageTest::SetUp();
    StartFromDemo({{"fighters/figure.bmp", FigureBmp()}, {"fighters/figure.spr", kFigureSpr}},
                  {"actions/", "effects/", "gfx/"});
    Stage("fighters/figure.spr", 220, "fighters/figure.spr", 70, 0x4208, 0x2104, 170);
  }

  int32_t Play(const Move& m, int32_t wanted) {
    if (m.potion) return player_->AddAction(m.action, layer_, monster_, hero_, 0, 0);
    if (m.heroActs) return player_->AddAction(m.action, layer_, hero_, monster_, wanted, -1);
    return player_->AddAction(m.action, layer_, monster_, hero_, wanted, 0);
  }

  // Updates until the action is gone (at most 600, a combat round every 20
  // updates); false when it stayed. *mostFinishing: the most finishing
  // steps any of its cues took.
  bool PlayOut(int32_t id, int32_t* mostFinishing) {
    *mostFinishing = 0;
    for (int u = 0; u < 600; ++u) {
      const int i = player_->FindAction(id);
      if (i < 0) return true;
      const CombatAction& a = player_->ActionAt(i);
      for (int c = 0; c < a.effectCount; ++c) *mostFinishing = std::max(*mostFinishing, a.effects[c].finishingFrames);
      player_->Update();
      if (u % 20 == 19) player_->TickWaits();
    }
    return false;
  }

  uint32_t Picture() {
    DrawViewBands(view_, pixels_.data(), 320, 320, true);
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(pixels_.data()), uInt(pixels_.size() * 2)));
  }
};

TEST_F(DemoCopyEffectsTest, EveryMoveEndsByItselfAndLeavesTheFightersAsTheyWere) {
  int32_t finishing = 0;
  for (int32_t wanted : {kMiss, kHit, kStrongHit}) {
    for (const Move& m : kMoves) PlayOut(Play(m, wanted), &finishing);  // the caches load what they keep
  }
  for (const Move& m : kMoves) {
    for (int32_t wanted : {kMiss, kHit, kStrongHit}) {
      SCOPED_TRACE(std::string(m.action) + " wanted " + std::to_string(wanted));
      SRand(5);
      const uint32_t heap = HeapAllocated();
      ASSERT_TRUE(PlayOut(Play(m, wanted), &finishing)) << "the move ends";
      EXPECT_LT(finishing, 100) << "never by the watchdog";
      ASSERT_EQ(layer_->Count(), 3);
      for (const Sprite* s : {hero_, monster_}) {
        EXPECT_EQ(s->alpha, 32);
        EXPECT_EQ(s->flags, SpriteFlags::TRANS_COLOR);
      }
      EXPECT_EQ(hero_->x, 220);
      EXPECT_EQ(monster_->x, 70);
      EXPECT_EQ(player_->Count(), 0);
      EXPECT_EQ(HeapAllocated(), heap);
      EXPECT_EQ(HeapVerify(), 0);
    }
  }
}

TEST_F(DemoCopyEffectsTest, MovesShowTheirEffectsMidWay) {
  const bool print = std::getenv("VARNOLT_PRINT_HASHES") != nullptr;
  for (const Move& m : kMoves) {
    SCOPED_TRACE(m.action);
    SRand(9);
    const int32_t id = Play(m, kStrongHit);
    for (int f = 0; f < m.shotAt; ++f) player_->Update();
    const uint32_t crc = Picture();
    if (print) {
      std::printf("    {\"%s\", %s, %s, %d, 0x%08X},\n", m.action, m.heroActs ? "true" : "false",
                  m.potion ? "true" : "false", m.shotAt, crc);
    }
    if (!print && crc != m.golden) {
      ADD_FAILURE() << std::hex << "0x" << crc << " instead of 0x" << m.golden;
      const std::string path = std::string(VARNOLT_BINARY_DIR) + "/demo_copy_effects_" + m.action + ".actual.png";
      host::WritePng565(path, pixels_.data(), 320, 320, 320);
    }
    int32_t finishing = 0;
    ASSERT_TRUE(PlayOut(id, &finishing));
  }
}

}  // namespace
