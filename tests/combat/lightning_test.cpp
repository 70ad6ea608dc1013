// Lightning at a fixed seed: strikes in cycles of four phases with pauses
// between them, repeat + 1 cycles and then 0; a repeat below -1 ends at
// once; the flash the reference layer's size; release and deletion at any
// update leave the layer and the heap as they were.
#include "combat/effects/lightning.h"

#include <gtest/gtest.h>

#include "gfx/bitmap.h"
#include "gfx/sprite_flags.h"
#include "tests/combat/effect_objects_fixture.h"

namespace {

class LightningTest : public EffectObjectTest {
 protected:
  // Read with the checks below: x is drawn from 50 up to but not including 50 + 40, y is 10,
  // 0x1234 is the flash's colour, and the closing 3 is the longest pause.
  LightningValues Bolts(int32_t repeat) const {
    return LightningValues{"gfx\\light1.spr", "gfx\\light2.spr", 50, 10, 40, 0x1234, repeat, 3};
  }
};

TEST_F(LightningTest, Repeat2StrikesSixTimesOverThreeCyclesThenIsDone) {
  Lightning bolt(layer_, Bolts(2));
  // Two bolts and the flash, there from construction on although still dark.
  ASSERT_EQ(layer_->Count(), 3);
  int phases = 0, strikes = 0, updates = 0;
  int32_t left = 3;
  // The bound of 200 keeps a bolt that never finishes from hanging the test; the phase count after
  // the loop would then fail.
  while (left > 0 && updates < 200) {
    // Pause has to be read before Update, which changes it. An update that starts with a pause of
    // 0 carries out a phase; the others are skipped by the checks below.
    const bool phase = bolt.Pause() == 0;
    const int32_t now = bolt.Update();
    ++updates;
    EXPECT_LE(now, left) << "never more strikes";
    left = now;
    if (!phase) continue;
    ++phases;
    // A bolt at alpha 32 is the one struck; with neither at 32, lit is null, as the dark phases
    // expect.
    const Sprite* lit = bolt.Bolt(0)->alpha == 32 ? bolt.Bolt(0) : bolt.Bolt(1)->alpha == 32 ? bolt.Bolt(1) : nullptr;
    if (phases % 2 == 1) {
      ASSERT_NE(lit, nullptr) << "phases 1 and 3 strike";
      ++strikes;
      EXPECT_GE(lit->x, 50);
      EXPECT_LT(lit->x, 90);
      EXPECT_EQ(lit->y, 10);
      EXPECT_EQ(lit->z, 100);
      EXPECT_EQ(bolt.Flash()->alpha, 20);
      EXPECT_GE(bolt.Pause(), 1);
      EXPECT_LE(bolt.Pause(), 3);
    } else {
      EXPECT_EQ(lit, nullptr) << "phases 2 and 0 darken";
      EXPECT_EQ(bolt.Flash()->alpha, 0);
      EXPECT_LT(bolt.Pause(), 3);
      // Integer division makes this hold in both dark phases of a cycle: after phase 2 it is 3 - 0
      // = 3, after phase 4 it is 3 - 1 = 2.
      EXPECT_EQ(left, 3 - phases / 4) << "phase 0 takes a strike off";
    }
  }
  // Three cycles of four phases, two of them strikes.
  EXPECT_EQ(phases, 12);
  EXPECT_EQ(strikes, 6);
  EXPECT_EQ(bolt.Update(), 0);
  EXPECT_EQ(bolt.Update(), 0);
}

TEST_F(LightningTest, ARepeatBelowMinusOneEndsAtOnce) {
  // A repeat of -1 is included, as repeat + 1 is then already 0 cycles.
  for (const int32_t repeat : {-1, -3, INT32_MIN}) {
    Lightning bolt(layer_, Bolts(repeat));
    EXPECT_EQ(bolt.Update(), 0) << repeat;
    EXPECT_EQ(bolt.Bolt(0)->alpha + bolt.Bolt(1)->alpha + bolt.Flash()->alpha, 0);
  }
  // Here repeat + 1 does not fit int32; the count has to stay at INT32_MAX, since wrapping to a
  // negative number would end the bolt at once.
  Lightning most(layer_, Bolts(INT32_MAX));
  EXPECT_EQ(most.Update(), INT32_MAX);
}

TEST_F(LightningTest, TheFlashCoversTheReferenceLayerInItsColourLighteningBelowTheBolts) {
  Lightning bolt(layer_, Bolts(2));
  const Sprite* flash = bolt.Flash();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->w, 320);
  EXPECT_EQ(flash->h, 320);
  // The corner furthest from the origin is checked, so a picture of the right size that is only
  // partly filled fails.
  EXPECT_EQ(flash->GetBitmap()->PixelAt(319, 319), 0x1234);
  EXPECT_EQ(flash->flags & (SpriteFlags::ALPHA_LAYER | SpriteFlags::BLT_LIGHTEN),
            SpriteFlags::ALPHA_LAYER | SpriteFlags::BLT_LIGHTEN);
  EXPECT_EQ(flash->z, 99);
  EXPECT_EQ(bolt.Bolt(0)->z, 100);
  EXPECT_EQ(flash->alpha, 0) << "dark until the first strike";

  // Declared before the lightning, so it is destroyed after it and outlives the sprites placed on
  // it.
  Layer bare;  // in no view: no area, no flash
  Lightning none(&bare, Bolts(0));
  EXPECT_EQ(none.Flash(), nullptr);
  // Update has to manage without a flash through phases and pauses alike.
  for (int i = 0; i < 20; ++i) none.Update();
  none.Release();
  EXPECT_EQ(bare.Count(), 0);
}

TEST_F(LightningTest, ReleaseOrDeletionAtAnyUpdateLeavesTheLayerAndHeapAsBefore) {
  { Lightning warm(layer_, Bolts(2)); }  // the caches and the list grow once
  const size_t heap = HeapAllocated();
  for (int stop = 0; stop < 40; ++stop) {
    Lightning* bolt = new Lightning(layer_, Bolts(2));
    for (int u = 0; u < stop; ++u) bolt->Update();
    // Even stops release first, odd ones leave the whole clean-up to the destructor.
    if (stop % 2 == 0) bolt->Release();
    delete bolt;
    ASSERT_EQ(layer_->Count(), 0) << stop;
    ASSERT_EQ(HeapAllocated(), heap) << stop;
  }
}

}  // namespace
