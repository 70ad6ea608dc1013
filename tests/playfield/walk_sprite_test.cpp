// Walking strips: premade figures, strips composed from body, head and
// hair in that order and shared through the caches by their name, reduced
// strips of the middle frames, and the blank strip without names.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/pixel_ops.h"
#include "gfx/sprite_flags.h"
#include "playfield/walk_sprite.h"
#include "tests/playfield/tile_fixture.h"

namespace {

using namespace tilefix;

// Composes walking strips through ComposeNpcWalkSprite and checks their pixels, frame counts and
// cache entries. Compose hands each sprite to made_, so a test can hold several at once and
// compare their shared definitions and bitmaps. At reads a pixel of one frame and ExpectStrip
// checks the properties common to finished strips. TearDown releases the sprites before the base
// fixture goes.
class WalkSpriteTest : public TileTest {
 protected:
  // The returned pointer stays owned by made_ and is valid until TearDown; a test must not delete
  // it.
  Sprite* Compose(int32_t premade, int32_t body, int32_t head, int32_t hair, int32_t full = 1) {
    Sprite* s = ComposeNpcWalkSprite(world_, layer_, premade, body, head, hair, full);
    made_.emplace_back(s);
    return s;
  }
  struct Delete {
    void operator()(Sprite* s) const { delete s; }
  };
  // Frames are stacked downwards, 32 rows each: row 12 of frame 5 is bitmap row 172.
  static uint16_t At(const Sprite* s, int32_t frame, int32_t x, int32_t y) {
    return s->GetBitmap()->PixelAt(x, 32 * frame + y);
  }
  static void ExpectStrip(const Sprite* s, int32_t frames) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->layer, nullptr);
    EXPECT_EQ(s->FrameCount(), frames);
    EXPECT_EQ(s->GetBitmap()->width, 32);
    EXPECT_EQ(s->w, 32);
    EXPECT_EQ(s->h, 32);
    EXPECT_EQ(s->flags, SpriteFlags::TRANS_COLOR);
    EXPECT_EQ(s->def->defFlags, SpriteFlags::TRANS_COLOR);
  }
  void TearDown() override {
    made_.clear();
    TileTest::TearDown();
  }
  std::vector<std::unique_ptr<Sprite, Delete>> made_;
};

TEST_F(WalkSpriteTest, PartsAreDrawnBodyHeadHairEachOverTheLast) {
  // body 3 -> body_b (3 mod 2), head 7 -> head_a, hair 4 -> hair_b (4 mod 3)
  const Sprite* s = Compose(0, 3, 7, 4);
  ExpectStrip(s, 24);
  // The first, an inner and the last of the 24 frames. Row 3 shows hair over the other parts, row
  // 12 the head where hair leaves it free, and row 20 the body.
  for (int32_t f : {0, 5, 23}) {
    EXPECT_EQ(At(s, f, 10, 3), To565(StripColour(kHairB, f))) << f;
    EXPECT_EQ(At(s, f, 10, 12), To565(StripColour(kHeadA, f))) << f;
    EXPECT_EQ(At(s, f, 10, 20), To565(StripColour(kBodyB, f))) << f;
  }
  // Number 0 leaves out head and hair, so the body shows even in the hair's row. Body 2 gives
  // body_a, as 2 mod 2 is 0.
  const Sprite* headless = Compose(0, 2, 0, 0);  // a body alone
  EXPECT_EQ(At(headless, 1, 10, 3), To565(StripColour(kBodyA, 1)));
}

TEST_F(WalkSpriteTest, TheSamePartsShareOneCachedStripAnotherHairMakesASecond) {
  const Sprite* a = Compose(0, 1, 1, 1);
  const Sprite* b = Compose(0, 1, 1, 1);
  const Sprite* c = Compose(0, 1, 1, 2);
  const Sprite* reduced = Compose(0, 1, 1, 1, 0);
  EXPECT_EQ(a->def, b->def);
  EXPECT_NE(a->def, c->def);
  EXPECT_NE(a->def, reduced->def);
  // The name lists body, head, hair and the full flag in that order. A different hair or a reduced
  // strip therefore gets its own entry.
  EXPECT_EQ(gSpriteDefCache->ObjectAt(gSpriteDefCache->Find("@npc@1@1@1@1", 0)), a->def);
  EXPECT_EQ(gBitmapCache->ObjectAt(gBitmapCache->Find("@npc@1@1@1@1", 0)), a->GetBitmap());
  EXPECT_EQ(gSpriteDefCache->ObjectAt(gSpriteDefCache->Find("@npc@1@1@2@1", 0)), c->def);
  EXPECT_EQ(gSpriteDefCache->ObjectAt(gSpriteDefCache->Find("@npc@1@1@1@0", 0)), reduced->def);
  ExpectStrip(b, 24);
}

TEST_F(WalkSpriteTest, AHitNeedsTheNameInBothCaches) {
  const Sprite* a = Compose(0, 1, 1, 1);
  // The definition keeps its name while the bitmap loses it. A lookup that finds one half must
  // compose a new strip, with equal pixels but another definition.
  gBitmapCache->Rename(a->GetBitmap(), "@elsewhere");
  const Sprite* b = Compose(0, 1, 1, 1);
  EXPECT_NE(a->def, b->def);
  EXPECT_EQ(At(b, 2, 10, 20), At(a, 2, 10, 20));
}

TEST_F(WalkSpriteTest, TheLastHolderTakesTheSharedStripAlong) {
  // Called directly, not through Compose, because the test deletes the sprite itself and made_
  // would delete it a second time.
  Sprite* a = ComposeNpcWalkSprite(world_, layer_, 0, 1, 1, 1, 1);
  delete a;
  // A negative index means the name is not found.
  EXPECT_LT(gSpriteDefCache->Find("@npc@1@1@1@1", 0), 0);
  EXPECT_LT(gBitmapCache->Find("@npc@1@1@1@1", 0), 0);
}

TEST_F(WalkSpriteTest, AReducedStripHoldsTheMiddleFrameOfEachDirection) {
  const Sprite* full = Compose(0, 1, 1, 1);
  const Sprite* reduced = Compose(0, 1, 1, 1, 0);
  ExpectStrip(reduced, 8);
  const Sprite* premade = Compose(2, 0, 0, 0, 0);
  ExpectStrip(premade, 8);
  for (int32_t i = 0; i < 8; ++i) {
    // Reduced frame i is full frame 3 * i + 1, the middle of three: frame 0 comes from 1 and frame
    // 7 from 22. The rows cover hair, head, body and the bottom line.
    for (int32_t y : {3, 12, 20, 31}) EXPECT_EQ(At(reduced, i, 7, y), At(full, 3 * i + 1, 7, y)) << i << "," << y;
    EXPECT_EQ(At(premade, i, 7, 7), To565(StripColour(kSecond, 3 * i + 1))) << i;
  }
}

TEST_F(WalkSpriteTest, PremadeFiguresCountFromOneTheFirstStandsInForNoneAndBeyond) {
  // There are three figures, numbered 1 to 3. Both 0 and the numbers past 3 fall back to the
  // first.
  const struct { int32_t premade; int strip; } kRows[] = {{1, kFirst}, {3, kThird}, {0, kFirst}, {4, kFirst}, {200, kFirst}};
  for (const auto& r : kRows) {
    const Sprite* s = Compose(r.premade, 0, 0, 0);
    ExpectStrip(s, 24);
    EXPECT_EQ(At(s, 4, 9, 9), To565(StripColour(r.strip, 4))) << r.premade;
  }
  // A premade number wins over parts.
  EXPECT_EQ(At(Compose(2, 1, 1, 1), 0, 9, 20), To565(StripColour(kSecond, 0)));
}

TEST_F(WalkSpriteTest, WithoutNamesTheStripStaysBlank) {
  // Emptied before composing, so even the part numbers 4, 5, 6 below find no name.
  world_->FreeNpcPartLists();
  for (const Sprite* s : {Compose(0, 0, 0, 0), Compose(2, 0, 0, 0, 0), Compose(0, 4, 5, 6)}) {
    const Bitmap* b = s->GetBitmap();
    ASSERT_NE(b, nullptr);
    for (int32_t y = 0; y < b->height; ++y) {
      // The assertion stops at the first wrong pixel, which keeps one bad strip from reporting
      // thousands of failures.
      for (int32_t x = 0; x < b->width; ++x) ASSERT_EQ(b->PixelAt(x, y), kKeyColor) << x << "," << y;
    }
    EXPECT_EQ(s->flags, SpriteFlags::TRANS_COLOR);
    EXPECT_EQ(s->h, 32);
  }
}

}  // namespace
