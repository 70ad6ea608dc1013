// The pixels every copy effect paints, against the slow transcription in
// copy_reference.h, over targets of odd widths, banded bitmaps, alpha-plane
// and keyed targets, frames past the first, and targets reloaded into
// another size while the effect runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/effects/anim_trail.h"
#include "combat/effects/color_changer.h"
#include "combat/effects/ghost.h"
#include "combat/effects/pixel_aura.h"
#include "combat/effects/pixel_wave.h"
#include "combat/effects/resize_sprite.h"
#include "combat/effects/special_effect.h"
#include "tests/combat/copy_fixture.h"
#include "tests/combat/copy_reference.h"

namespace {

using copyref::Image;
using copytest::Shape;

// A test picks the frame before it builds its effect. The frame has to be below the shape's frame
// count, because FrameOf reads bitmap rows from frame x height on without checking.
struct Case {
  const char* name;
  Shape shape;
  int32_t frame;
};

// Four of the five stand on a later frame, so a copy that wrongly read from bitmap row 0 would
// differ: frame 3 of the 12-row shape begins at row 36.
const Case kCases[] = {
    {"odd width, keyed, frame 2", {13, 7, 3, false, false}, 2},
    {"banded, frames across bands", {200, 9, 3, true, false}, 2},
    {"alpha plane", {17, 9, 2, false, true}, 1},
    {"banded with alpha plane", {63, 12, 4, true, true}, 3},
    {"one pixel", {1, 1, 1, false, false}, 0},
};

// The part of b inside a's size (a copy keeps its size; a target reloaded
// smaller or larger only reaches the overlap).
bool SameOverlap(const Image& a, const Image& b, int32_t w, int32_t h) {
  // The scan stops at the smallest of the limit and both pictures, so At never reads outside
  // either. An empty overlap counts as equal.
  for (int32_t y = 0; y < h && y < a.h && y < b.h; ++y) {
    for (int32_t x = 0; x < w && x < a.w && x < b.w; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

class CopyPixelsTest : public CopyTest {
 protected:
  // The corner x of 100 is what the stretch test measures its shifts from. The caller deletes the
  // sprite.
  Sprite* Start(const Case& c) {
    Sprite* t = Target(c.shape, 100, 120, 50);
    t->SetFrame(c.frame);
    return t;
  }
  // Reads whichever frame the target shows at the time of the call, so it must follow any
  // SetFrame.
  Image Frame(const Sprite* t) const { return copyref::FrameOf(t, t->frame); }
};

TEST_F(CopyPixelsTest, WaveRowsFollowTheSineFromPhaseZero) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Sprite* t = Start(c);
    {
      PixelWave wave(layer_, t, 9, 25, 40, -1);
      wave.Update();
      // The maximum of 9 is halved to 4, leaving a copy 8 columns wider than the frame. At phase 0
      // row 0 has no sine shift and starts at column 8 - 4 = 4.
      EXPECT_EQ(copyref::CopyOf(wave.Copy()), copyref::Wave(Frame(t), 4, 25, 0));
      wave.Update();
      // The phase moves on only after painting, so the second update shows 40 degrees: row 0 gets
      // an offset of 4 + 2 = 6 and starts at column 2.
      EXPECT_EQ(copyref::CopyOf(wave.Copy()), copyref::Wave(Frame(t), 4, 25, 40));
    }
    // The inner block has ended the effect by now, so its copy leaves the layer before the target
    // does.
    layer_->DeleteSprite(t);
  }
}

TEST_F(CopyPixelsTest, GhostIsTheGreyFrameWaved) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Sprite* t = Start(c);
    {
      Ghost ghost(layer_, t, 7, 30, 50, 1, -1, 1, 0);
      const Image grey = copyref::Map(Frame(t), copyref::Grey);
      EXPECT_EQ(copyref::CopyOf(ghost.Source()), grey);
      EXPECT_EQ(copyref::CopyOf(ghost.Copy()), copyref::Wave(grey, 3, 30, 0));
      ghost.Update(0, 0, 0);
      ghost.Update(0, 0, 0);
      // The constructor has already painted phase 0, yet two updates bring the phase to 50, not
      // 100: the first one still shows phase 0.
      EXPECT_EQ(copyref::CopyOf(ghost.Copy()), copyref::Wave(grey, 3, 30, 50));
    }
    layer_->DeleteSprite(t);
  }
}

TEST_F(CopyPixelsTest, GhostShowsItsSpritePhaseOrFollowsTheTarget) {
  const Shape shape{13, 7, 3, false, false};
  struct Row {
    int32_t spritePhase, shown;
  };
  // With three frames, 3 is the first value out of range.
  const Row rows[] = {{1, 1}, {-1, 2}, {3, 2}, {99, 2}, {-7, 2}};  // past the frames: the target's
  for (const Row& r : rows) {
    Sprite* t = Target(shape, 10, 10, 5);
    t->SetFrame(2);
    {
      Ghost ghost(layer_, t, 0, 0, 0, 1, r.spritePhase, 0, 0);
      EXPECT_EQ(copyref::CopyOf(ghost.Source()), copyref::Map(copyref::FrameOf(t, r.shown), copyref::Grey))
          << r.spritePhase;
    }
    layer_->DeleteSprite(t);
  }
}

TEST_F(CopyPixelsTest, RecolouredCopiesByColour) {
  for (const Case& c : kCases) {
    // Only 1 (red) and 2 (green) single out a channel; the other codes expect Tint's grey, which
    // is scaled differently from Grey: white gives red 31 here but 26 there.
    for (int32_t color : {0, 1, 2, 3, 255, -1}) {
      SCOPED_TRACE(std::string(c.name) + " colour " + std::to_string(color));
      Sprite* t = Start(c);
      {
        ColorChanger changer(layer_, t, 0, 1, 4, color);
        EXPECT_EQ(copyref::CopyOf(changer.Copy()),
                  copyref::Map(Frame(t), [color](uint16_t p) { return copyref::Tint(p, color); }));
      }
      layer_->DeleteSprite(t);
    }
  }
}

TEST_F(CopyPixelsTest, AurasColourOrCopy) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Sprite* t = Start(c);
    {
      PixelAura painted(layer_, t, 1, 1400, 20, 0x07E0, 0, 1, 1);
      EXPECT_EQ(copyref::CopyOf(painted.Copy()), copyref::Paint(Frame(t), 0x07E0));
      // Only the eighth argument differs from the painted aura; at 0 the colour is ignored. Both
      // auras are alive together, so this one must still read the target.
      PixelAura plain(layer_, t, 1, 1400, 20, 0x07E0, 0, 0, 1);
      EXPECT_EQ(copyref::CopyOf(plain.Copy()), Frame(t));
    }
    layer_->DeleteSprite(t);
  }
}

TEST_F(CopyPixelsTest, OutlinesMarkRunStartsAndEnds) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Sprite* t = Start(c);
    {
      SpecialEffect glow(layer_, t, 100, 1200, -1, 0xFFE0, 3, 3);
      // The end mark falls on the first key pixel after a run: a run over columns 1 to 3 marks 1
      // and 4. A run that reaches the right edge gets no end mark.
      EXPECT_EQ(copyref::CopyOf(glow.Copy()), copyref::Outline(Frame(t), 0xFFE0));
    }
    layer_->DeleteSprite(t);
  }
}

TEST_F(CopyPixelsTest, TrailSilhouettesTakeTheNewFrame) {
  for (const Case& c : kCases) {
    if (c.shape.frames < 2) continue;
    SCOPED_TRACE(c.name);
    Sprite* t = Start(c);
    {
      AnimTrail trail(layer_, t, 32, 0, 1, 0x001F);
      // Picks a frame other than the current one, so a silhouette of the old frame would be
      // noticed.
      t->SetFrame(c.frame == 0 ? 1 : 0);
      trail.AddCopy();
      // Stops the test before CopyAt(0) if no copy was made.
      ASSERT_EQ(trail.Count(), 1);
      EXPECT_EQ(copyref::CopyOf(trail.CopyAt(0)), copyref::Paint(Frame(t), 0x001F));
    }
    layer_->DeleteSprite(t);
  }
}

TEST_F(CopyPixelsTest, StretchRepeatsThenDropsEveryStepsColumn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Sprite* t = Start(c);
    {
      ResizeSprite resize(layer_, t, 2, 1);
      int32_t written = 0;
      // Each growing update lowers the step count by one, so columns repeat more often.
      for (int32_t steps = 10; steps >= 8; --steps) {
        resize.Update(0);
        EXPECT_EQ(copyref::CopyOf(resize.Copy()), copyref::Stretch(Frame(t), steps, false, &written)) << steps;
        // Stretch has just set written, so this check must come second. Width 13 at 10 steps
        // repeats columns 0 and 10, fills 15 and moves x to 99.
        EXPECT_EQ(resize.Copy()->x, 100 - (written - c.shape.w) / 2) << steps;
      }
      // Changing direction starts again at 10 steps instead of going on to 7. Width 13 now fills
      // 11 columns, which puts x at 101.
      resize.Update(1);
      EXPECT_EQ(copyref::CopyOf(resize.Copy()), copyref::Stretch(Frame(t), 10, true, &written));
      EXPECT_EQ(resize.Copy()->x, 100 + (c.shape.w - written) / 2);
    }
    layer_->DeleteSprite(t);
  }
}

// A fighter reloaded into its sprite with another size: each copy is
// rebuilt where both reach, and nothing reads or writes past either.
TEST_F(CopyPixelsTest, ATargetReloadedMidEffectIsReadWhereBothReach) {
  const Shape first{21, 9, 3, false, false};
  const Shape sizes[] = {{7, 4, 2, false, false}, {40, 15, 2, true, true}, {21, 9, 1, false, true}};
  for (const Shape& next : sizes) {
    SCOPED_TRACE(std::to_string(next.w) + " x " + std::to_string(next.h));
    Sprite* t = Target(first, 60, 60, 10);
    t->SetFrame(2);
    {
      PixelWave wave(layer_, t, 6, 20, 30, -1);
      ColorChanger changer(layer_, t, 0, 1, 4, 1);
      PixelAura aura(layer_, t, 1, 1400, 20, 0xF800, 0, 1, 1);
      SpecialEffect glow(layer_, t, 100, 1200, -1, 0xFFFF, 0, 3);
      ResizeSprite resize(layer_, t, 2, 1);
      Ghost ghost(layer_, t, 4, 15, 25, 1, -1, 1, 0);
      // All six effects exist before the reload, so their copies keep the size made for 21 x 9.
      Reload(t, next);
      wave.Update();
      changer.Update(0);
      aura.Update();
      glow.Update();
      resize.Update(0);
      ghost.Update(0, 0, 0);
      // The target stood on frame 2, which none of the new shapes has; the effects are expected to
      // show frame 0.
      const Image now = copyref::FrameOf(t, 0);
      int32_t written = 0;
      EXPECT_TRUE(SameOverlap(copyref::CopyOf(wave.Copy()), copyref::Wave(now, 3, 20, 0), first.w + 6, first.h));
      EXPECT_TRUE(SameOverlap(copyref::CopyOf(changer.Copy()), copyref::Map(now, [](uint16_t p) { return copyref::Tint(p, 1); }),
                              first.w, first.h));
      EXPECT_TRUE(SameOverlap(copyref::CopyOf(aura.Copy()), copyref::Paint(now, 0xF800), first.w, first.h));
      EXPECT_TRUE(SameOverlap(copyref::CopyOf(glow.Copy()), copyref::Outline(now, 0xFFFF), first.w, first.h));
      // The copy is twice the old width, 42 columns, while the reference is twice the new one: 14,
      // 80 or 42.
      EXPECT_TRUE(SameOverlap(copyref::CopyOf(resize.Copy()), copyref::Stretch(now, 10, false, &written),
                              2 * first.w, first.h));
      EXPECT_TRUE(SameOverlap(copyref::CopyOf(ghost.Source()), copyref::Map(now, copyref::Grey), first.w, first.h));
    }
    layer_->DeleteSprite(t);
  }
}

}  // namespace
