/*
 * Exercises a list of sprite references: its records, its two hit tests and the calls that reach
 * the listed sprites together. Candidate puts a new box both in the fixture's layer and in the
 * list, so the layer keeps owning the sprite while the list just points at it. The layer sits at x
 * 100, so HitTest finds a sprite at x 0 from 100 on; reference_ is the sprite on whose behalf a
 * test asks.
 */
#include "gfx/sprite_ref_list.h"

#include <gtest/gtest.h>

#include "gfx/sprite_flags.h"
#include "tests/gfx/sprite_fixture.h"

using namespace SpriteFlags;

namespace {

class SpriteRefListTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    list_ = new SpriteRefList();
    layer_->SetPos(100, 0);  // boxes move by the layer position, not its origin
    layer_->SetOrigin(50, 50);
    reference_ = AddBox(0, 0, 0);
  }
  void TearDown() override {
    // The list has to go first, because the base TearDown expects an empty heap.
    delete list_;
    SpriteTest::TearDown();
  }
  Sprite* Candidate(int32_t x, int32_t y, uint32_t hitBits, int32_t w = 10, int32_t h = 10) {
    Sprite* s = AddBox(x, y, 1, w, h);
    s->flags = hitBits;
    list_->Add(s, 1, 2, 3, 4);
    return s;
  }
  SpriteRefList* list_ = nullptr;
  Sprite* reference_ = nullptr;
};

TEST_F(SpriteRefListTest, RecordsKeepTheUsersWordsAndRemoveInPlace) {
  Sprite* a = Candidate(0, 0, 0);
  Sprite* b = Candidate(0, 0, 0);
  EXPECT_EQ(list_->At(1)->sprite, b);
  EXPECT_EQ(list_->At(1)->d, 4u);
  list_->RemoveAt(0);
  EXPECT_EQ(list_->Count(), 1);
  EXPECT_EQ(list_->At(0)->sprite, b);
  EXPECT_EQ(list_->At(5), nullptr);
  EXPECT_EQ(a->layer, layer_);  // the list never deleted it
}

TEST_F(SpriteRefListTest, BoxHitsNeedABoxOrDiamondBitAndTheLaterWins) {
  Sprite* first = Candidate(0, 0, SpriteRefList::kHitBox);
  Sprite* second = Candidate(5, 5, SpriteRefList::kHitBox);
  Candidate(0, 0, SpriteRefList::kHitPixel);  // pixel bit alone: no candidate
  list_->Add(reference_, 0, 0, 0, 0);
  reference_->flags = SpriteRefList::kHitBox;
  // (107, 7) lies in both boxes, x 100..110 and 105..115, while (102, 2) lies in the first alone.
  EXPECT_EQ(list_->HitTest(107, 7, reference_), second);
  EXPECT_EQ(list_->HitTest(102, 2, reference_), first);
  EXPECT_EQ(list_->HitTest(2, 2, reference_), nullptr);  // without the layer's x
  first->flags = 0;
  // reference_ is listed, has the box bit and covers this point too, yet it is passed over as the
  // asking sprite.
  EXPECT_EQ(list_->HitTest(102, 2, reference_), nullptr);
}

TEST_F(SpriteRefListTest, PreciseHitsRejectFarSpritesThenTestDiamondPixelOrBox) {
  Sprite* box = Candidate(0, 0, SpriteRefList::kHitBox, 10, 10);
  // The proximity test uses the sprite's own place, the box the layer's.
  EXPECT_EQ(list_->HitTestPrecise(5, 5, reference_), nullptr);  // near, but outside the box
  EXPECT_EQ(list_->HitTest(105, 5, reference_), box);
  EXPECT_EQ(list_->HitTestPrecise(105, 5, reference_), nullptr);  // 105 is far from x 0
  box->x = 100;
  box->layer->SetPos(0, 0);
  EXPECT_EQ(list_->HitTestPrecise(105, 5, reference_), box);
  EXPECT_EQ(list_->HitTestPrecise(130, 5, reference_), nullptr);  // 30 right of x: too far

  box->flags = SpriteRefList::kHitDiamond;  // centre (105, 5), radius 5
  // The distances of both axes add up: (105, 1) is 0 + 4 from the centre, within 5; (101, 1) is 4
  // + 4, outside.
  EXPECT_EQ(list_->HitTestPrecise(105, 1, reference_), box);
  EXPECT_EQ(list_->HitTestPrecise(101, 1, reference_), nullptr);

  box->flags = SpriteRefList::kHitBox | SpriteRefList::kHitPixel;
  box->GetBitmap()->Row(3)[4] = 0xF81F;
  for (int y = 0; y < 10; ++y) box->GetBitmap()->Row(y)[0] = 0;
  // 104 - 100 gives column 4, the key-coloured pixel of row 3, so the box bit alone does not make
  // a hit here.
  EXPECT_EQ(list_->HitTestPrecise(104, 3, reference_), nullptr);
  EXPECT_EQ(list_->HitTestPrecise(105, 3, reference_), box);
  box->flags |= RZ_ZOOMED;  // scaled: the box decides
  EXPECT_EQ(list_->HitTestPrecise(104, 3, reference_), box);
}

TEST_F(SpriteRefListTest, BroadcastsReachEverySprite) {
  Sprite* a = Candidate(0, 0, 0);
  Sprite* b = Candidate(0, 0, 0);
  list_->SetFlagsAll(TRANS_COLOR | ALPHA_LAYER);
  list_->ClearFlagsAll(ALPHA_LAYER);
  EXPECT_EQ(a->flags, TRANS_COLOR);
  EXPECT_EQ(b->flags, TRANS_COLOR);
  list_->SetAlphaAll(30);
  // 30 + 5 stops at 32 and returns 1 for a change; the second call finds 32 already there and
  // returns 0.
  EXPECT_EQ(list_->AddAlphaAll(5), 1);
  EXPECT_EQ(list_->AddAlphaAll(5), 0);
  EXPECT_EQ(b->alpha, 32);
}

}  // namespace
