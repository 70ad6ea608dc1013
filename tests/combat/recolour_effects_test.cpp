// Traces of the recolouring and distortion effects: the colour changer's
// steps in both modes, the aura's zoom and alpha steps, the wave's repeats
// and phase; a row per guard against values the effect files may hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_action.h"
#include "combat/effects/color_changer.h"
#include "combat/effects/pixel_aura.h"
#include "combat/effects/pixel_wave.h"
#include "tests/combat/copy_fixture.h"
#include "tests/combat/copy_reference.h"

namespace {

using namespace SpriteFlags;
using copytest::Shape;

// The numbers expected further down derive from this target: it is 12 pixels wide, stands at x 100
// and z 50, and has at least three frames, since one test shows frame 2. Changing them shifts the
// expected z of 150 and 49, the aura's x and the wave's widths.
class RecolourTest : public CopyTest {
 protected:
  Sprite* Fighter(int32_t h = 10) { return Target(Shape{12, h, 3, false, false}, 100, 80, 50); }
};

// ---- colour changer -------------------------------------------------------------------

struct ChangerRow {
  const char* name;
  int32_t mode, steps, speed, height;
  // How many updates are called with 0, and then how many with 1. Their sum must equal the length
  // of both lists below.
  int running, finishing;
  std::vector<int32_t> alphas;   // the copy's alpha after each update, running then finishing
  std::vector<int32_t> results;  // what each update returned
};

TEST_F(RecolourTest, ColourChangerStepsByItsMode) {
  // Mode 1 moves by 32 / Steps: with Steps 4 that is 8, so 0, 8, 16, 24 while running, then 32 and
  // back down. Speed 2 holds each value for three updates, so 24 and its result 0 come at the
  // tenth update instead of the fourth.
  const ChangerRow rows[] = {
      {"fade in over four steps, out again", 1, 4, 0, 10, 4, 4, {0, 8, 16, 24, 32, 24, 16, 8}, {1, 1, 1, 0, 1, 1, 1, 0}},
      {"a step every Speed + 1 updates", 1, 4, 2, 10, 10, 0, {0, 0, 0, 8, 8, 8, 16, 16, 16, 24}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {"mode 0 shows for as many steps as the target is high", 0, 5, 0, 3, 4, 3, {0, 32, 32, 32, 32, 0, 0},
       {1, 1, 0, 0, 1, 1, 0}},
      {"another mode takes no step and ends when finishing", 255, 255, 255, 10, 3, 1, {0, 0, 0, 0}, {1, 1, 1, 0}},
      {"mode 1 with negative Steps ends at once", 1, -3, 0, 10, 1, 1, {0, 0}, {0, 0}},
      {"mode 0 with Steps 0 never divides", 0, 0, 0, 2, 3, 2, {0, 0, 0, 32, 32}, {1, 0, 0, 1, 0}},
  };
  for (const ChangerRow& r : rows) {
    SCOPED_TRACE(r.name);
    Sprite* t = Fighter(r.height);
    std::vector<int32_t> alphas, results;
    {
      // The constructor takes speed, mode, steps, while the row lists mode, steps, speed; all are
      // int32_t, so a mix-up would still compile. The block ends the effect before DeleteSprite,
      // because its destructor still writes to the target.
      ColorChanger changer(layer_, t, r.speed, r.mode, r.steps, RED);
      for (int u = 0; u < r.running + r.finishing; ++u) {
        results.push_back(changer.Update(u < r.running ? 0 : 1));
        alphas.push_back(changer.Copy()->alpha);
      }
    }
    EXPECT_EQ(alphas, r.alphas);
    EXPECT_EQ(results, r.results);
    layer_->DeleteSprite(t);
  }
}

TEST_F(RecolourTest, ColourChangerLiesOverTheTargetAndGivesItsAlphaBack) {
  Sprite* t = Fighter();
  t->SetAlpha(20);
  {
    ColorChanger changer(layer_, t, 0, 1, 4, GREEN);
    EXPECT_EQ(changer.Copy()->z, 150);
    EXPECT_EQ(changer.Copy()->x, 100);
    EXPECT_EQ(changer.Copy()->flags, TRANS_COLOR | ALPHA_LAYER);
    EXPECT_NE(t->flags & ALPHA_LAYER, 0u);
    changer.Update(0);
    // A change made while the effect lives is lost: the destructor puts back the 20 from before
    // it, not this 5.
    t->SetAlpha(5);
  }
  EXPECT_EQ(t->alpha, 20);
  EXPECT_EQ(t->flags, TRANS_COLOR) << "ALPHA_LAYER goes with the effect";
}

TEST_F(RecolourTest, FinishingShowsANewFrameInItsOwnColours) {
  Sprite* t = Fighter();
  ColorChanger changer(layer_, t, 0, 1, 4, GREY);
  t->SetFrame(1);
  // Finishing comes first here to show that it does not stick: the next update with 0 tints the
  // new frame again.
  changer.Update(1);
  EXPECT_EQ(copyref::CopyOf(changer.Copy()), copyref::FrameOf(t, 1));
  t->SetFrame(2);
  changer.Update(0);
  EXPECT_EQ(copyref::CopyOf(changer.Copy()),
            copyref::Map(copyref::FrameOf(t, 2), [](uint16_t p) { return copyref::Tint(p, GREY); }));
}

// ---- aura -----------------------------------------------------------------------------

struct AuraRow {
  const char* name;
  int32_t alphaChg, zoomMax, zoomChg, shrink, alphaSpeed;
  // The length of zooms sets the number of updates, and alphas is indexed alongside it, so it must
  // be at least as long.
  std::vector<int32_t> zooms, alphas;  // after updates 1, 2, ...
};

TEST_F(RecolourTest, AuraGrowsAndFadesOrClosesIn) {
  // 1024 is the target's own size. Growing starts there and stops at the first step to reach
  // ZOOM_MAX, so 1400 in steps of 100 ends at 1424. Shrinking starts at ZOOM_MAX and is held at
  // 1024: 1300 gives 1200, 1100, then 1024 rather than 1000. Alpha falls from 32 when growing and
  // rises from 0 when shrinking, kept within 0 to 32.
  const AuraRow rows[] = {
      {"growing fades to its end", 4, 1400, 100, 0, 1, {1124, 1224, 1324, 1424, 1424, 1424, 1424, 1424},
       {28, 24, 20, 16, 12, 8, 4, 0}},
      {"an alpha step every ALPHASPEED updates", 4, 1024, 0, 0, 3, {1024, 1024, 1024, 1024, 1024}, {28, 28, 28, 24, 24}},
      {"ALPHASPEED 0 steps every update", 10, 1024, 0, 0, 0, {1024, 1024, 1024, 1024}, {22, 12, 2, 0}},
      {"shrinking closes in and becomes opaque", 8, 1300, 100, 1, 1, {1200, 1100, 1024, 1024, 1024},
       {8, 16, 24, 32, 32}},
      {"shrinking past the target's size stops there", 1, 1024, 2000, 1, 1, {1024, 1024}, {1, 2}},
      {"ZOOM_MAX below 1024 reads as 1024", 1, 0, 50, 1, 1, {1024, 1024}, {1, 2}},
      {"a negative ZOOM_CHG is 0", 1, 2000, -50, 0, 1, {1024, 1024}, {31, 30}},
      {"zooms end at 32768", 0, INT32_MAX, 100000, 0, 1, {32768, 32768}, {32, 32}},
  };
  for (const AuraRow& r : rows) {
    SCOPED_TRACE(r.name);
    Sprite* t = Fighter();
    {
      PixelAura aura(layer_, t, r.alphaChg, r.zoomMax, r.zoomChg, 0x07E0, r.shrink, 1, r.alphaSpeed);
      for (size_t u = 0; u < r.zooms.size(); ++u) {
        const int32_t alpha = aura.Update();
        EXPECT_EQ(aura.Copy()->zoom, r.zooms[u]) << u + 1;
        EXPECT_EQ(alpha, r.alphas[u]) << u + 1;
        EXPECT_EQ(aura.Copy()->alpha, alpha);
      }
    }
    layer_->DeleteSprite(t);
  }
}

TEST_F(RecolourTest, AuraIsPlacedBehindByAQuarterOfItsGrowth) {
  Sprite* t = Fighter();
  // A ZOOM_CHG this large reaches the greatest zoom in one update, so a single call gives the full
  // width.
  PixelAura aura(layer_, t, 0, 32768, 32768, 0xFFFF, 0, 1, 1);
  EXPECT_EQ(aura.Copy()->flags, TRANS_COLOR | ALPHA_LAYER | RZ_ZOOMED);
  aura.Update();  // 32 x 12 = 384 wide
  // 372 pixels of growth / 4 = 93, so the copy lies at x 193.
  EXPECT_EQ(aura.Copy()->x, 100 + (384 - 12) / 4);
  EXPECT_EQ(aura.Copy()->z, 49);
  EXPECT_EQ(t->flags, TRANS_COLOR) << "the target is not changed";
}

// ---- wave -----------------------------------------------------------------------------

TEST_F(RecolourTest, WaveRepeatsEndItsCue) {
  struct Row {
    const char* name;
    int32_t speed, repeat;
    int updates;
    int32_t last;  // what the last update returned
    int endsAt;    // the update that returned 0 first (0: none)
  };
  // A turn counts only once the phase passes 360: at speed 10 update 36 reaches exactly 360, and
  // update 37 counts. At speed 90 turns count at updates 5, 9, 13 and 17, taking -1 to -5. Speeds
  // of 400 and INT32_MAX count one on every update, so the latter takes 2 to 1, 0, -1.
  const Row rows[] = {
      {"REPEAT 1 ends at the 37th update (phase 370)", 10, 1, 40, 0, 37},
      {"REPEAT 0 ends at once", 10, 0, 1, 0, 1},
      {"REPEAT 0 carried past 360 at once runs on", 400, 0, 3, -3, 0},
      {"REPEAT -1 runs on", 90, -1, 20, -5, 0},
      {"a negative speed counts no turn", -100, 1, 500, 1, 0},
      {"a speed past the int32 range is taken modulo 360", INT32_MAX, 2, 3, -1, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Sprite* t = Fighter();
    {
      PixelWave wave(layer_, t, 8, 20, r.speed, r.repeat);
      int32_t last = 0;
      int endsAt = 0;
      for (int u = 1; u <= r.updates; ++u) {
        last = wave.Update();
        // Keeps the first 0 only, since the count can go on below it, as in the last row.
        if (last == 0 && endsAt == 0) endsAt = u;
        EXPECT_GE(wave.Phase(), -360);
        EXPECT_LE(wave.Phase(), 360);
      }
      EXPECT_EQ(last, r.last);
      EXPECT_EQ(endsAt, r.endsAt);
    }
    layer_->DeleteSprite(t);
  }
}

TEST_F(RecolourTest, WaveHidesTheTargetBehindItsCopy) {
  Sprite* t = Fighter();
  t->SetAlpha(24);
  {
    // The copy takes over the target's alpha of 24 and its z, and is wider by the wave's 8 pixels:
    // 12 + 8 = 20.
    PixelWave wave(layer_, t, 8, 20, 10, -1);
    EXPECT_EQ(t->alpha, 0);
    EXPECT_NE(t->flags & ALPHA_LAYER, 0u);
    EXPECT_EQ(wave.Copy()->alpha, 24);
    EXPECT_EQ(wave.Copy()->w, 20);
    EXPECT_EQ(wave.Copy()->flags, TRANS_COLOR);
    EXPECT_EQ(wave.Copy()->z, 50);
  }
  EXPECT_EQ(t->alpha, 24);
  EXPECT_EQ(t->flags, TRANS_COLOR);
}

TEST_F(RecolourTest, WaveWidthsKeepTheCopyAtLeastAsWideAsTheTarget) {
  struct Row {
    int32_t waveMax, width;
  };
  // The width added is waveMax held to 0 to 128: -9 adds nothing, while 129 and INT32_MAX both
  // give 140.
  for (const Row& r : {Row{0, 12}, Row{-9, 12}, Row{INT32_MIN, 12}, Row{129, 12 + 128}, Row{INT32_MAX, 140}}) {
    Sprite* t = Fighter();
    {
      PixelWave wave(layer_, t, r.waveMax, 35, 17, -1);
      EXPECT_EQ(wave.Copy()->w, r.width) << r.waveMax;
      // Three updates at speed 17 bring the phase to 51, so the exact copy below shows that no
      // width means no distortion, not merely a wave still at its start.
      for (int u = 0; u < 3; ++u) wave.Update();
      if (r.waveMax <= 0) {
        EXPECT_EQ(copyref::CopyOf(wave.Copy()), copyref::FrameOf(t, 0)) << "an exact copy";
      }
    }
    layer_->DeleteSprite(t);
  }
}

}  // namespace
