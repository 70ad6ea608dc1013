// The pure rules of the action player, as tables: which lines a wanted mask
// keeps, pose digits, anchors and their inverse, path time, the lightning's
// place by the layer's size, and the divide helper.
#include "combat/action_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "combat/combat_action.h"
#include "combat/divide.h"
#include "combat/effects/move_path.h"
#include "gfx/sprite_flags.h"
#include "tests/gfx/gfx_fixture.h"

namespace {

using namespace SpriteFlags;

// Runs small pure rules of combat against tables of inputs and literal results. Each test loops
// over its rows and streams the inputs into the failure text, so a broken row names itself. The
// rows share no state and can be added or reordered freely. Only the pose names run under a
// graphics fixture, and they hand back strings the test must free.
TEST(ActionRules, AWantedMaskKeepsLinesOfMaskOneOrHoldingEveryWantedBit) {
  // Bit m of each row: whether a line of mask m (0..7) is used.
  struct Row {
    int32_t wanted;
    uint32_t usedMasks;
  };
  const Row rows[] = {
      {0, 0b11111111},  // every line, also those of mask 0
      {1, 0b10101010},  // 1, 3, 5, 7
      {2, 0b11001110},  // 1, 2, 3, 6, 7 (not 0, 4, 5)
      {4, 0b11110010},  // 1, 4, 5, 6, 7
  };
  for (const Row& r : rows) {
    for (int32_t mask = 0; mask < 8; ++mask) {
      // Shifting by mask brings that mask's bit to the bottom. For wanted 4, 0b11110010 shifted by
      // 1 ends in 1, so mask 1 is used although it lacks bit 4; shifted by 2 it ends in 0, so mask
      // 2 is dropped.
      EXPECT_EQ(LineIsUsed(mask, r.wanted), ((r.usedMasks >> mask) & 1) != 0) << "wanted " << r.wanted << " mask " << mask;
    }
  }
}

class PosedNames : public GfxTest {};

TEST_F(PosedNames, OnlyDamageAndBackOnSpriteTwoTakeThePoseDigit) {
  struct Row {
    const char* name;
    int32_t target, pose;
    const char* played;
  };
  // The digit is not simply pose plus one: for Damage, pose 2 gives 4 and pose 3 gives 3. A pose
  // outside the name's own range leaves the name bare, as do another target and a name that
  // differs in case or length.
  const Row rows[] = {
      {"Damage", ON_SPRITE2, 0, "Damage1"}, {"Damage", ON_SPRITE2, 1, "Damage2"},
      {"Damage", ON_SPRITE2, 2, "Damage4"}, {"Damage", ON_SPRITE2, 3, "Damage3"},
      {"Damage", ON_SPRITE2, 4, "Damage"},  {"Back", ON_SPRITE2, 5, "Back5"},
      {"Back", ON_SPRITE2, 6, "Back"},      {"Back", ON_SPRITE2, -1, "Back"},
      {"Damage", ON_SPRITE1, 2, "Damage"},  {"damage", ON_SPRITE2, 2, "damage"},
      {"Damaged", ON_SPRITE2, 2, "Damaged"}, {"Back", 7, 2, "Back"},
  };
  for (const Row& r : rows) {
    char* name = PosedAnimationName(r.name, r.target, r.pose);
    EXPECT_STREQ(name, r.played) << r.name << " target " << r.target << " pose " << r.pose;
    // The returned name belongs to the caller even when no digit was added, so each row frees it.
    MemFree(name);
  }
}

TEST(ActionRules, AnchorsTakeSignedHalvesAndTheirInverseGivesThePositionBack) {
  struct Row {
    int32_t x, y, w, h;
    uint32_t flags;
    int32_t ax, ay;
  };
  // Halves drop the fraction: 21 wide gives 10 and 11 high gives 5, so the centre of 100,50 is
  // 90,45. When an edge flag meets a centre flag on the same axis the edge wins, as in 79 = 100 -
  // 21.
  const Row rows[] = {
      {100, 50, 21, 11, 0, 100, 50},
      {100, 50, 21, 11, GRAB_RIGHT, 79, 50},
      {100, 50, 21, 11, GRAB_BOTTOM, 100, 39},
      {100, 50, 21, 11, GRAB_RIGHT | GRAB_BOTTOM, 79, 39},
      {100, 50, 21, 11, GRAB_HCENTER, 90, 45},  // HCENTER halves y too
      {100, 50, 21, 11, GRAB_VCENTER, 100, 45},
      {100, 50, 21, 11, GRAB_CENTER, 90, 45},
      {100, 50, 21, 11, GRAB_RIGHT | GRAB_HCENTER, 79, 45},
      {100, 50, 21, 11, GRAB_BOTTOM | GRAB_VCENTER, 100, 39},
      {-7, -3, 21, 11, GRAB_CENTER, -17, -8},
      {INT32_MIN, INT32_MAX, 21, 11, GRAB_RIGHT, INT32_MIN, INT32_MAX},
  };
  for (const Row& r : rows) {
    const EffectPoint a = AnchorOf(r.x, r.y, r.w, r.h, r.flags);
    EXPECT_EQ(a.x, r.ax) << std::hex << r.flags;
    EXPECT_EQ(a.y, r.ay) << std::hex << r.flags;
    // This row's x was held at INT32_MIN instead of going 21 below it, so the width is lost and
    // the inverse cannot lead back.
    if (r.x == INT32_MIN) continue;
    const EffectPoint back = PlaceOfAnchor(a, r.w, r.h, r.flags);
    EXPECT_EQ(back.x, r.x) << std::hex << r.flags;
    EXPECT_EQ(back.y, r.y) << std::hex << r.flags;
  }
}

TEST(ActionRules, PathTimeIsTheStepsShareOf65536In64Bits) {
  struct Row {
    int32_t step, nSteps, t;
  };
  // The share is cut, not rounded: 4999 * 65536 / 5000 is 65522.9 and gives 65522. A step count of
  // zero or less gives 0.
  const Row rows[] = {
      {0, 0, 0},       {5, 0, 0},        {0, 1, 0},           {1, 1, 65536},
      {4999, 5000, 65522}, {2500, 5000, 32768}, {2048, 4096, 32768}, {32766, 32767, 65533},
      {3, -2, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(PathTime(r.step, r.nSteps), r.t) << r.step << " of " << r.nSteps;
}

TEST(ActionRules, LightningStrikesFromAPlaceShiftedByTheLayersSize) {
  struct Row {
    int32_t w, h, x, y;
  };
  // Each row starts from 120,0. Width 480 adds 120 to x and width 320 adds 40, while narrower
  // layers add nothing. Only 320 x 480 moves y.
  const Row rows[] = {
      {480, 320, 240, 0}, {480, 480, 240, 0}, {320, 480, 160, 80},
      {320, 320, 160, 0}, {240, 320, 120, 0}, {160, 160, 120, 0},
  };
  for (const Row& r : rows) {
    const EffectPoint p = LightningPosition(r.w, r.h, 120, 0);
    EXPECT_EQ(p.x, r.x) << r.w << "x" << r.h;
    EXPECT_EQ(p.y, r.y) << r.w << "x" << r.h;
  }
  // The shift stops at INT32_MAX instead of wrapping to a negative x.
  EXPECT_EQ(LightningPosition(480, 320, INT32_MAX, 0).x, INT32_MAX);
}

TEST(ActionRules, DivisorsFromFilesNeverTrap) {
  struct Row {
    int32_t a, b, quotient, remainder;
  };
  // Division cuts toward zero, so -7 by 2 leaves -1. A zero divisor gives 0 for both results, and
  // INT32_MIN by -1, whose true quotient does not fit, stays INT32_MIN with remainder 0.
  const Row rows[] = {
      {7, 2, 3, 1},         {-7, 2, -3, -1},        {7, 0, 0, 0},          {0, 0, 0, 0},
      {INT32_MIN, -1, INT32_MIN, 0}, {INT32_MIN, 1, INT32_MIN, 0}, {INT32_MAX, -1, -INT32_MAX, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Divide(r.a, r.b), r.quotient) << r.a << " / " << r.b;
    EXPECT_EQ(Modulo(r.a, r.b), r.remainder) << r.a << " mod " << r.b;
  }
}

}  // namespace
