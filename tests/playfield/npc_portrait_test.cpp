// Portraits: nine face parts over a private copy of the head, later parts
// over earlier ones, keyed parts without alpha leaving the face visible.
#include <gtest/gtest.h>

#include "game/npc_record.h"
#include "playfield/npc_portrait.h"
#include "tests/playfield/tile_fixture.h"

namespace {

using namespace tilefix;

class NpcPortraitTest : public TileTest {
 protected:
  // Deletes the previous portrait first, so a sprite returned earlier must not be used after the
  // next call. The result is null unless the group holds exactly one sprite.
  const Sprite* Portrait(const NpcFace& face) {
    layer_->DeleteSpriteList(group_);
    group_ = ComposeNpcPortrait(world_, layer_, 40, 50, face);
    return group_->Count() == 1 ? group_->At(0)->sprite : nullptr;
  }
  // The group goes first, because TileTest::TearDown deletes the layer_ this call needs. group_ is
  // still null if the test composed no portrait.
  void TearDown() override {
    layer_->DeleteSpriteList(group_);
    TileTest::TearDown();
  }
  static uint16_t Row(const Sprite* s, int32_t y) { return s->GetBitmap()->PixelAt(30, y); }
  SpriteRefList* group_ = nullptr;
};

// Eyes fill rows 10 to 20 and eyebrows rows 15 to 25: row 12 has eyes alone, row 18 is the
// overlap, row 24 has eyebrows alone, and rows 5 and 30 stay skin.
TEST_F(NpcPortraitTest, LaterPartsCoverEarlierOnes) {
  const Sprite* p = Portrait(NpcFace{0, 0, 1, 1, 0, 0, 0, 0, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Row(p, 5), To565(kSkin & 0xFFFFFF));
  EXPECT_EQ(Row(p, 12), To565(kEyes & 0xFFFFFF));
  EXPECT_EQ(Row(p, 18), To565(kBrows & 0xFFFFFF));  // the eyebrows come after the eyes
  EXPECT_EQ(Row(p, 24), To565(kBrows & 0xFFFFFF));
  EXPECT_EQ(Row(p, 30), To565(kSkin & 0xFFFFFF));
}

// The 24-bit part fills rows 40 to 45 and is key colour elsewhere, so rows 30 and 50 would show
// the key if it were copied as an ordinary colour.
TEST_F(NpcPortraitTest, AKeyedPartWithoutAlphaLeavesTheFaceVisible) {
  const Sprite* p = Portrait(NpcFace{0, 0, 0, 0, 0, 0, 0, 0, 5});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Row(p, 42), To565(kBeard & 0xFFFFFF));
  EXPECT_EQ(Row(p, 30), To565(kSkin & 0xFFFFFF));
  EXPECT_EQ(Row(p, 50), To565(kSkin & 0xFFFFFF));
}

TEST_F(NpcPortraitTest, OneSpriteAtDepthTenTheHeadsFileUntouched) {
  const Sprite* p = Portrait(NpcFace{0, 0, 1, 0, 0, 0, 0, 0, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(layer_->Count(), 1);  // the parts are gone again
  EXPECT_EQ(p->layer, layer_);
  EXPECT_EQ(p->x, 40);
  EXPECT_EQ(p->y, 50);
  EXPECT_EQ(p->z, 10);
  EXPECT_EQ(group_->At(0)->a, 10u);
  EXPECT_EQ(group_->At(0)->b, 1024u);
  // The portrait has eyes at row 12 where this head must still have skin. Release gives back the
  // reference taken by Get.
  Bitmap* head = gBitmapCache->Get("npc/heads/head_0.bmp", 0, true);
  EXPECT_NE(head, p->GetBitmap());
  EXPECT_EQ(head->PixelAt(30, 12), To565(kSkin & 0xFFFFFF));
  gBitmapCache->Release(head);
  const Sprite* second = Portrait(NpcFace{0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Row(second, 12), To565(kSkin & 0xFFFFFF));
}

// Nine different values, so two fields swapped in FaceOf would show.
TEST_F(NpcPortraitTest, TheFaceOfARecord) {
  NpcRecord record;
  record.faceHead = 1;
  record.faceTatoo = 2;
  record.faceEyes = 3;
  record.faceBrows = 4;
  record.faceMouth = 5;
  record.faceNose = 6;
  record.faceClothes = 7;
  record.faceHair = 8;
  record.faceExtra = 9;
  const NpcFace f = FaceOf(record);
  const uint8_t got[] = {f.head, f.tatoo, f.eyes, f.eyebrow, f.mouth, f.nose, f.clothes, f.hair, f.extra};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], i + 1) << i;
}

}  // namespace
