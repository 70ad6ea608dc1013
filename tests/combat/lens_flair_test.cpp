// The lens flare: flares on the line from the centre through the light,
// far and near lights, a light on the centre, values far outside the
// screen, a light that goes away, and release at any update.
#include "combat/effects/lens_flair.h"

#include <gtest/gtest.h>

#include <climits>

#include "gfx/sprite_flags.h"
#include "tests/combat/effect_objects_fixture.h"

namespace {

const char* const kFiles[kFlareCount] = {"gfx\\flair2.spr", "gfx\\flair3.spr", "gfx\\flair2.spr", "gfx\\flair1.spr"};

class LensFlairTest : public EffectObjectTest {
 protected:
  void SetUp() override {
    EffectObjectTest::SetUp();
    // The light is on the layer before any flare is made, so it accounts for one sprite in the
    // counts below.
    light_ = layer_->AddSpriteFromFile("gfx\\light.spr", 0, 0, 0, 0, 0, 0);
  }
  Sprite* light_ = nullptr;
};

TEST_F(LensFlairTest, AFarLightLinesTheFlaresUpOnBothSidesOfTheCentre) {
  LensFlair flare(layer_, light_, kFiles, 120, 180);
  // The light, four flares and the rainbow.
  ASSERT_EQ(layer_->Count(), 6);
  EXPECT_EQ(flare.Flare(0)->alpha, 10);
  EXPECT_EQ(flare.Rainbow()->alpha, 5);
  EXPECT_NE(flare.Rainbow()->flags & SpriteFlags::RZ_ZOOMED, 0u);
  light_->SetPos(420, -220, 0);  // 300 right, 400 up: 500 pixels out
  flare.Update(EffectStep{});
  // Each place is the centre plus a fraction of the offset (300, -400), cut toward zero. For flare
  // 3 the fraction is -3/16: 300 gives -56.25, cut to -56, so x = 120 - 56 = 64, and -400 gives
  // 75, so y = 255. The rainbow shares flare 0's place but has its own z.
  const struct {
    const Sprite* sprite;
    int32_t x, y, z;
  } want[] = {
      {flare.Flare(0), 320, -86, 100},   // 2/3 of the way, toward zero
      {flare.Flare(1), 345, -120, 100},  // 3/4
      {flare.Flare(2), 45, 280, 100},    // 1/4 beyond the centre
      {flare.Flare(3), 64, 255, 100},    // 3/16 beyond
      {flare.Rainbow(), 320, -86, 200},
  };
  for (const auto& w : want) {
    EXPECT_EQ(w.sprite->x, w.x);
    EXPECT_EQ(w.sprite->y, w.y);
    EXPECT_EQ(w.sprite->z, w.z);
  }
  // 3000 - 25.6 * 500 would be -9800, so the lower bound of 1 applies.
  EXPECT_EQ(flare.Rainbow()->zoom, 1) << "far out the rainbow shrinks to its least";
}

TEST_F(LensFlairTest, NearTheCentreTheRainbowGrowsAndOnItNothingMoves) {
  LensFlair flare(layer_, light_, kFiles, 120, 180);
  light_->SetPos(130, 180, 0);
  flare.Update(EffectStep{});
  EXPECT_EQ(flare.Rainbow()->zoom, 2744) << "3000 - 25.6 a pixel";
  // A quarter of 10 on the far side is -2.5, cut to -2, which gives 120 - 2 = 118.
  EXPECT_EQ(flare.Flare(2)->x, 118);
  light_->SetPos(120, 180, 0);
  flare.Update(EffectStep{});
  EXPECT_EQ(flare.Flare(2)->x, 118) << "no direction: the flares stay";
  EXPECT_EQ(flare.Rainbow()->zoom, 2744);
  EXPECT_EQ(RainbowZoom(0), 3000);
  // The argument is 64 bits wide, and a value far beyond int32 still ends at the lower bound
  // instead of wrapping.
  EXPECT_EQ(RainbowZoom(int64_t(1) << 40), 1);
}

TEST_F(LensFlairTest, LightsAnywhereInTheInt32RangeAndLightsThatGo) {
  LensFlair flare(layer_, light_, kFiles, 120, 180);
  // INT32_MIN - 180 does not fit 32 bits, so the offset from the centre has to be formed in 64.
  light_->SetPos(INT32_MAX, INT32_MIN, 0);
  flare.Update(EffectStep{});
  EXPECT_EQ(flare.Flare(1)->x, int32_t(120 + (int64_t(INT32_MAX) - 120) * 3 / 4));
  EXPECT_EQ(flare.Rainbow()->zoom, 1);
  // The product is 6442450944 before the division, while the result, 402653184, fits int32 again.
  const EffectPoint p = FlarePoint({0, 0}, {INT32_MIN, INT32_MAX}, -3, 16);
  EXPECT_EQ(p.x, int32_t(-(int64_t(INT32_MIN) * 3 / 16)));
  flare.ForgetTarget();
  // Were the light still followed, flare 1 would move to 120 + 80 * 3 / 4 = 180.
  light_->SetPos(200, 200, 0);
  flare.Update(EffectStep{});
  EXPECT_EQ(flare.Flare(1)->x, int32_t(120 + (int64_t(INT32_MAX) - 120) * 3 / 4)) << "never reads the light again";
}

TEST_F(LensFlairTest, ReleaseOrDeletionAtAnyUpdateLeavesTheLayerAndHeapAsBefore) {
  { LensFlair warm(layer_, light_, kFiles, 120, 180); }
  const size_t heap = HeapAllocated();
  for (int stop = 0; stop < 12; ++stop) {
    LensFlair* flare = new LensFlair(layer_, light_, kFiles, 120, 180);
    for (int u = 0; u < stop; ++u) {
      light_->SetPos(u * 30, u * 20, 0);
      flare->Update(EffectStep{});
    }
    // Even stops release and then delete, odd ones delete alone. The destructor must therefore
    // clean up by itself and yet do no harm after Release.
    if (stop % 2 == 0) flare->Release();
    delete flare;
    ASSERT_EQ(layer_->Count(), 1) << "the light is the cue's";
    ASSERT_EQ(HeapAllocated(), heap) << stop;
  }
}

}  // namespace
