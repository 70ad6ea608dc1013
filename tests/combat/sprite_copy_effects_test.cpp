// Traces of the sprite-copy effects: the ghost's fades and path, the dizzy
// clones' wander and collapse, the resize steps and placement, the trail's
// copies and fades, the outline glow's zoom and alpha steps; a row per
// guard against values the effect files may hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "combat/effects/anim_trail.h"
#include "combat/effects/dizzy.h"
#include "combat/effects/ghost.h"
#include "combat/effects/resize_sprite.h"
#include "combat/effects/special_effect.h"
#include "engine/random.h"
#include "tests/combat/copy_fixture.h"
#include "tests/combat/copy_reference.h"

namespace {

using namespace SpriteFlags;
using copytest::Shape;

// Drives each copy effect directly, without the action player, and compares the copies with
// expected numbers or reference images. An effect is built on the layer and a target sprite, then
// stepped by its own Update, or for the trail by AddCopy followed by Fade. The copies are sprites
// of their own, but some effects also change the target's alpha or flags. Rows of a table share
// one target, so a row sets what it depends on before it builds its effect.
const Shape kFighter{12, 10, 4, false, false};

class SpriteCopyTest : public CopyTest {
 protected:
  // The positions expected below are worked out from this target: x 100, y 80, depth 50, 12 wide
  // and 10 high.
  void SetUp() override {
    CopyTest::SetUp();
    target_ = Target(kFighter, 100, 80, 50);
  }
  Sprite* target_ = nullptr;
};

// ---- ghost ----------------------------------------------------------------------------

struct GhostFrame {
  int32_t update;  // 1-based; negative counts finishing updates
  int32_t targetAlpha, ghostAlpha, result;
};

// Records both alphas after each update, first the running ones and then the finishing ones. It
// stops at the first result of 1, so the last entry is the one that ended the ghost, or the last
// update allowed if it did not end.
std::vector<GhostFrame> GhostTrace(Ghost& ghost, const Sprite* target, int running, int finishing) {
  std::vector<GhostFrame> out;
  for (int u = 1; u <= running; ++u) {
    const int32_t r = ghost.Update(0, 0, 0);
    out.push_back({u, target->alpha, ghost.Copy()->alpha, r});
  }
  for (int u = 1; u <= finishing; ++u) {
    const int32_t r = ghost.Update(0, 0, 1);
    out.push_back({-u, target->alpha, ghost.Copy()->alpha, r});
    if (r == 1) break;
  }
  return out;
}

TEST_F(SpriteCopyTest, GhostFadesByTheRules) {
  struct Row {
    const char* name;
    int32_t hide, instant, running, finishing;
    std::vector<GhostFrame> picked;  // these entries of the trace
  };
  // In the second row the target loses 1 an update: 32 - 17 = 15 at update 17. From 14 on the
  // ghost gains 1 an update and reaches its top of 27 at 17 + 27 = 44. Finishing moves both at
  // once: after 27 updates the ghost is at 0 and the target at 27, and five more bring the target
  // to 32 and the result to 1.
  const Row rows[] = {
      {"instant hides at once and comes back at once", 1, 1, 2, 5, {{1, 0, 27, 0}, {2, 0, 27, 0}, {-1, 32, 0, 1}}},
      {"the target fades first, the ghost from below 15", 1, 0, 44, 40,
       {{1, 31, 0, 0}, {17, 15, 0, 0}, {18, 14, 1, 0}, {44, 0, 27, 0}, {-1, 1, 26, 0}, {-27, 27, 0, 0},
        {-32, 32, 0, 1}}},
      {"without hiding the ghost rises at once", 0, 0, 30, 40, {{1, 32, 1, 0}, {27, 32, 27, 0}, {30, 32, 27, 0},
                                                                 {-27, 32, 0, 1}}},
      {"instant without hiding leaves the target", 0, 1, 1, 1, {{1, 32, 27, 0}, {-1, 32, 0, 1}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row counts from full alpha, whatever the row before left on the shared target.
    target_->SetAlpha(32);
    Ghost ghost(layer_, target_, 6, 20, 10, r.hide, -1, 1, r.instant);
    const std::vector<GhostFrame> trace = GhostTrace(ghost, target_, r.running, r.finishing);
    for (const GhostFrame& want : r.picked) {
      // Finishing entries follow the running ones: update -27 after 44 running updates is entry 44
      // + 27 - 1 = 70.
      const size_t i = want.update > 0 ? size_t(want.update - 1) : size_t(r.running - want.update - 1);
      // A fatal check, because the lines below would otherwise read past the end of the trace.
      ASSERT_LT(i, trace.size()) << want.update;
      EXPECT_EQ(trace[i].targetAlpha, want.targetAlpha) << want.update;
      EXPECT_EQ(trace[i].ghostAlpha, want.ghostAlpha) << want.update;
      EXPECT_EQ(trace[i].result, want.result) << want.update;
    }
    EXPECT_EQ(trace.back().result, 1) << "it fades back within its finishing updates";
  }
}

TEST_F(SpriteCopyTest, GhostFollowsThePathOffsetsAndStaysWithout) {
  Ghost ghost(layer_, target_, 6, 20, 10, 1, -1, 1, 0);
  EXPECT_EQ(ghost.Copy()->x, 100);
  ghost.Update(5, -3, 0);
  EXPECT_EQ(ghost.Copy()->x, 105);
  EXPECT_EQ(ghost.Copy()->y, 77);
  target_->SetPos(140, 90, kKeepCoord);
  ghost.Update(0, 0, 0);
  EXPECT_EQ(ghost.Copy()->x, 105) << "no offset: it stays";
  // The offset is added to where the target stands now: 140 + 1, not the ghost's own 105 + 1.
  ghost.Update(1, 1, 0);
  EXPECT_EQ(ghost.Copy()->x, 141);
  EXPECT_EQ(ghost.Copy()->z, 50);
}

TEST_F(SpriteCopyTest, GhostCopiesAreWideKeyedAndHidden) {
  struct Row {
    int32_t waveMax, width;
  };
  // The wave widens the copy by its size rounded down to even, so 7 adds 6. Sizes of 0 or below
  // add nothing, and 128 is the most that is added.
  const Row rows[] = {{6, 12 + 6}, {7, 12 + 6}, {0, 12}, {-8, 12}, {1000, 12 + 128}, {INT32_MIN, 12}};
  for (const Row& r : rows) {
    Ghost ghost(layer_, target_, r.waveMax, 20, 10, 1, -1, 1, 0);
    EXPECT_EQ(ghost.Copy()->w, r.width) << r.waveMax;
    EXPECT_EQ(ghost.Copy()->flags, TRANS_COLOR | ALPHA_LAYER | RZ_ZOOMED | BLT_LIGHTEN) << r.waveMax;
    EXPECT_NE(ghost.Source()->flags & INVISIBLE, 0u) << "alpha 0 hides nothing without ALPHA_LAYER";
    // Nothing is compared after this; the update only has to get through each extreme wave size.
    ghost.Update(0, 0, 0);
  }
}

TEST_F(SpriteCopyTest, GhostWithoutWaveStillShowsANewFrame) {
  Ghost ghost(layer_, target_, 6, 20, 10, 1, -1, 0, 0);
  // The copy was built from an earlier frame. With the wave off the phase never advances, so the
  // change of frame alone must cause the redraw.
  target_->SetFrame(3);
  ghost.Update(0, 0, 0);
  const copyref::Image grey = copyref::Map(copyref::FrameOf(target_, 3), copyref::Grey);
  EXPECT_EQ(copyref::CopyOf(ghost.Copy()), copyref::Wave(grey, 3, 0, 0, false));
  EXPECT_EQ(ghost.Phase(), 0);
}

// ---- dizzy ----------------------------------------------------------------------------

TEST_F(SpriteCopyTest, DizzyMakesAtMostTenSeeThroughClones) {
  struct Row {
    int32_t num, clones;
  };
  for (const Row& r : {Row{4, 4}, Row{15, 10}, Row{0, 0}, Row{-3, 0}}) {
    // A frame other than the first shows that the clones take over the frame the target is on.
    target_->SetFrame(2);
    Dizzy dizzy(layer_, target_, r.num, 5, 12, 1);
    ASSERT_EQ(dizzy.Count(), r.clones) << r.num;
    for (int32_t i = 0; i < dizzy.Count(); ++i) {
      const Sprite* c = dizzy.Clone(i);
      EXPECT_EQ(c->frame, 2);
      EXPECT_EQ(c->alpha, 12);
      EXPECT_EQ(c->flags, TRANS_COLOR | ALPHA_LAYER);
      EXPECT_EQ(c->x, 100);
      EXPECT_EQ(c->z, 50);
    }
  }
}

TEST_F(SpriteCopyTest, DizzyClonesTurnByRandAndMoveEverySpeedUpdates) {
  SRand(77);
  std::vector<int> draws;
  // The expected directions are drawn here first, and the same seed is set again for the effect.
  // This matches only while each clone draws once, in order, and nothing else draws in between.
  for (int i = 0; i < 3; ++i) draws.push_back(Rand() % 8);
  SRand(77);
  Dizzy dizzy(layer_, target_, 3, 5, 10, 3);
  dizzy.Update();  // moves up first (direction 0), then turns: level in x
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(dizzy.Clone(i)->y, 79);
    EXPECT_EQ(dizzy.Direction(i), draws[size_t(i)]);
  }
  const int32_t x = dizzy.Clone(0)->x, y = dizzy.Clone(0)->y;
  dizzy.Update();
  dizzy.Update();
  EXPECT_EQ(dizzy.Clone(0)->x, x);
  EXPECT_EQ(dizzy.Clone(0)->y, y) << "Speed 3: the next move is the fourth update";
  dizzy.Update();
  // The sum of both distances is used because the drawn direction may change x, y or both.
  EXPECT_NE(std::abs(dizzy.Clone(0)->x - x) + std::abs(dizzy.Clone(0)->y - y), 0);
}

TEST_F(SpriteCopyTest, DizzyClonesStayWithinMaxdistPlusOne) {
  for (int32_t maxDist : {0, 3, 6}) {
    SRand(uint32_t(maxDist) + 1);
    Dizzy dizzy(layer_, target_, 10, maxDist, 10, 0);
    int32_t widest = 0;
    for (int u = 0; u < 3000; ++u) {
      if (u == 1500) target_->SetPos(130, 60, kKeepCoord);  // the target lunges
      dizzy.Update();
      for (int32_t i = 0; i < dizzy.Count(); ++i) {
        if (u >= 1500 && u < 1600) continue;  // catching up with the lunge
        // The limit holds for each axis separately, and even a distance of 0 leaves a clone one
        // pixel of play.
        widest = std::max({widest, std::abs(dizzy.Clone(i)->x - target_->x), std::abs(dizzy.Clone(i)->y - target_->y)});
      }
    }
    EXPECT_LE(widest, maxDist + 1) << maxDist;
  }
}

TEST_F(SpriteCopyTest, DizzyCollapsesOntoTheTarget) {
  SRand(3);
  const int before = layer_->Count();
  Dizzy dizzy(layer_, target_, 5, 6, 10, 0);
  for (int u = 0; u < 40; ++u) dizzy.Update();
  // Collapse gives 1 while clones are still on their way. The counter turns a clone that never
  // arrives into a failure instead of an endless loop.
  int updates = 0;
  while (dizzy.Collapse() == 1) ASSERT_LT(++updates, 40);
  EXPECT_EQ(dizzy.Count(), 0);
  EXPECT_EQ(layer_->Count(), before) << "every clone that arrived was deleted";
  EXPECT_EQ(dizzy.Update(EffectStep{1, 0, 0}), 0);
}

// ---- resize ---------------------------------------------------------------------------

TEST_F(SpriteCopyTest, ResizeTakesNineStepsEachWay) {
  ResizeSprite resize(layer_, target_, 2, 1);
  // The copy stands in for the target, which is hidden by alpha 0; that alpha counts only with
  // ALPHA_LAYER set.
  EXPECT_EQ(target_->alpha, 0);
  EXPECT_NE(target_->flags & ALPHA_LAYER, 0u);
  std::vector<int32_t> results;
  for (int u = 0; u < 11; ++u) results.push_back(resize.Update(0));
  // The count starts at 10 and drops before each result: nine updates give 1, and from the tenth
  // on the result stays 0.
  EXPECT_EQ(results, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(resize.Update(1), 1) << "a new direction starts again at 10";
  EXPECT_EQ(resize.Steps(), 9);
  // Turning back restarts the count too; carrying on would have left 8.
  EXPECT_EQ(resize.Update(0), 1);
  EXPECT_EQ(resize.Steps(), 9);
}

TEST_F(SpriteCopyTest, ResizeKeepsTheTargetsLeftEdge) {
  struct Row {
    uint32_t anchor;
    int32_t left;  // where the target's picture starts (x 100, width 12)
  };
  // With x at 100 a centred picture starts at 100 - 12 / 2 = 94 and a right-anchored one at 100 -
  // 12 = 88. GRAB_BOTTOM does not touch x.
  const Row rows[] = {{0, 100}, {GRAB_HCENTER, 94}, {GRAB_RIGHT, 88}, {GRAB_CENTER, 94}, {GRAB_BOTTOM, 100}};
  for (const Row& r : rows) {
    target_->flags = TRANS_COLOR | r.anchor;
    ResizeSprite resize(layer_, target_, 2, 1);
    resize.Update(0);  // 12 columns with every tenth repeated: 14 wide
    // The copy drops the horizontal anchor, so its x is its left edge, and keeps the vertical one,
    // so it can use the target's y unchanged.
    EXPECT_EQ(resize.Copy()->flags & (GRAB_RIGHT | GRAB_HCENTER), 0u) << r.anchor;
    EXPECT_EQ(resize.Copy()->flags & (GRAB_BOTTOM | GRAB_VCENTER), r.anchor & (GRAB_BOTTOM | GRAB_VCENTER));
    // The two extra columns are split between the sides, which moves the left edge out by one.
    EXPECT_EQ(resize.Copy()->x, r.left - 1) << r.anchor;
    EXPECT_EQ(resize.Copy()->y, 80);
  }
}

// ---- trail ----------------------------------------------------------------------------

TEST_F(SpriteCopyTest, TrailClonesTheFramesTheTargetLeaves) {
  AnimTrail trail(layer_, target_, 24, 2, 0, 0);
  target_->SetAnimation("Walk");
  std::vector<int32_t> shown, alphas;
  for (int u = 0; u < 5; ++u) {
    target_->Animate();
    // Adding comes before fading, so a new copy loses a step in the update that made it. The
    // oldest has faded five times, 24 - 5 x 2 = 14, and the third copy three times, 24 - 3 x 2 =
    // 18.
    trail.AddCopy();
    trail.Fade();
  }
  ASSERT_EQ(trail.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    shown.push_back(trail.CopyAt(i)->frame);
    alphas.push_back(trail.CopyAt(i)->alpha);
    EXPECT_EQ(trail.CopyAt(i)->flags, TRANS_COLOR | ALPHA_LAYER);
    EXPECT_EQ(trail.CopyAt(i)->z, 50);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2})) << "the frames left: the first is the one it stood on";
  EXPECT_EQ(alphas, (std::vector<int32_t>{14, 16, 18}));
}

TEST_F(SpriteCopyTest, TrailKeepsTenCopiesAndFadesThemOut) {
  AnimTrail trail(layer_, target_, 6, 3, 1, 0xFFFF);
  std::vector<int32_t> visible;
  for (int u = 0; u < 14; ++u) {
    // Frame 0 at the start is no change, so the first copy comes at u = 1 and the tenth at u = 10.
    // The later changes add none.
    target_->SetFrame(u % 4);
    trail.AddCopy();
    visible.push_back(trail.Fade());
  }
  // Copies that have faded out still count, which is why the trail takes no more.
  EXPECT_EQ(trail.Count(), 10);
  EXPECT_EQ(trail.CopyAt(0)->z, 49) << "silhouettes lie behind the target";
  EXPECT_EQ(trail.CopyAt(0)->flags, TRANS_COLOR | ALPHA_LAYER | RZ_ZOOMED);
  EXPECT_EQ(visible[10], 1);
  EXPECT_EQ(visible[11], 0) << "the tenth copy gone: 6 - 3 - 3";
}

TEST_F(SpriteCopyTest, TrailAlphasStayWithin0And32) {
  AnimTrail up(layer_, target_, 99, -5, 0, 0);
  // A copy is made only when the frame changes, so each trail here gets a frame the target was not
  // on.
  target_->SetFrame(1);
  up.AddCopy();
  EXPECT_EQ(up.CopyAt(0)->alpha, 32);
  EXPECT_EQ(up.Fade(), 1);
  AnimTrail down(layer_, target_, 5, INT32_MAX, 0, 0);
  target_->SetFrame(2);
  down.AddCopy();
  // The step is far larger than the alpha of 5; the result is held at 0 and the copy no longer
  // counts as visible.
  EXPECT_EQ(down.Fade(), 0);
  EXPECT_EQ(down.CopyAt(0)->alpha, 0);
}

// ---- outline glow ---------------------------------------------------------------------

TEST_F(SpriteCopyTest, GlowZoomsAndFadesInSteps) {
  struct Row {
    const char* name;
    int32_t zoomStep, zoomMax, alphaStep, speed, alphaSpeed;
    std::vector<int32_t> zooms, alphas;  // after updates 1, 2, ...
  };
  // Growing starts at 1024 and shrinking at ZoomMax. A zoom stops once it has passed its limit and
  // keeps the overshoot: 1224 is below 1300, so one more step gives 1324. With Speed 2 the steps
  // fall on updates 1, 3 and 5. Fading out starts at 32 and fading in at 0, so a step of 20 gives
  // 20 and then 32 instead of 40.
  const Row rows[] = {
      {"a step every Speed updates", 100, 1300, 0, 2, 0, {1124, 1124, 1224, 1224, 1324, 1324, 1324}, {32, 32, 32, 32, 32, 32, 32}},
      {"shrinking starts at ZoomMax", -100, 1200, 0, 1, 0, {1100, 1000, 1000}, {32, 32, 32}},
      {"ZoomMax below 1024 reads as 1024", 100, -1, 0, 1, 0, {1124, 1124}, {32, 32}},
      {"zooms end at 32768", INT32_MAX, 99999, 0, 1, 0, {32768, 32768}, {32, 32}},
      {"fading out every second step", 0, 1024, -4, 1, 2, {1024, 1024, 1024, 1024}, {28, 28, 24, 24}},
      {"fading in ends at 32", 0, 1024, 20, 1, 1, {1024, 1024, 1024}, {20, 32, 32}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SpecialEffect glow(layer_, target_, r.zoomStep, r.zoomMax, r.alphaStep, 0xFFFF, r.speed, r.alphaSpeed);
    for (size_t u = 0; u < r.zooms.size(); ++u) {
      glow.Update();
      EXPECT_EQ(glow.Copy()->zoom, r.zooms[u]) << u + 1;
      EXPECT_EQ(glow.Copy()->alpha, r.alphas[u]) << u + 1;
    }
  }
}

TEST_F(SpriteCopyTest, GlowLiesBehindTheTargetShiftedByAQuarterOfItsGrowth) {
  SpecialEffect glow(layer_, target_, 1024, 4096, 0, 0xFFFF, 0, 0);
  EXPECT_NE(target_->flags & ALPHA_LAYER, 0u);
  EXPECT_EQ(glow.Copy()->flags, TRANS_COLOR | ALPHA_LAYER | RZ_ZOOMED);
  glow.Update();  // zoom 2048: 24 wide, 12 more
  // The copy is 12 columns wider than the target and moves right by a quarter of that: 100 + 3.
  // The height grows as well, but y stays.
  EXPECT_EQ(glow.Copy()->x, 103);
  EXPECT_EQ(glow.Copy()->y, 80);
  EXPECT_EQ(glow.Copy()->z, 49);
  target_->SetPos(20, 30, kKeepCoord);
  glow.Update();  // zoom 3072 (a step every update): 36 wide
  // 36 - 12 = 24 columns of growth give a shift of 6 from the target's new x of 20.
  EXPECT_EQ(glow.Copy()->x, 26) << "it keeps up with a moving target";
}

TEST_F(SpriteCopyTest, GlowRebuildsOnANewFrame) {
  // A zoom that stays at 1024 leaves the new frame as the only reason to rebuild.
  SpecialEffect glow(layer_, target_, 0, 1024, 0, 0x07E0, 0, 0);
  target_->SetFrame(3);
  glow.Update();
  EXPECT_EQ(copyref::CopyOf(glow.Copy()), copyref::Outline(copyref::FrameOf(target_, 3), 0x07E0));
}

}  // namespace
