// Sprites: binding, change operations and what they report, boxes and hit
// tests, painting one sprite over another.
#include "gfx/sprite.h"

#include <gtest/gtest.h>

#include "engine/random.h"
#include "gfx/sprite_flags.h"
#include "tests/gfx/rect_compare.h"
#include "tests/gfx/sprite_fixture.h"

using namespace SpriteFlags;

namespace {

class SpriteBoxTest : public SpriteTest {};

TEST_F(SpriteBoxTest, BoxesFollowAnchorsZoomModesAndAngles) {
  // Angles are degrees in 16.16 fixed point: 0x5A is 90 and 0x2D is 45. A zoom of 1024 is 1:1.
  const int32_t k90 = 0x5A0000, k45 = 0x2D0000;
  // Boxes are for a sprite at (50, 50), right and bottom exclusive. Centring adds one column and
  // row: 50 - 5 = 45, and 45 + 10 + 1 = 56. Zoomed by 2048, 10 becomes 20 + 2 = 22, so the box
  // ends at 72; centred, it runs from 50 - 11 = 39 to 39 + 22 + 1 = 62. Turned boxes ignore the
  // anchors and lie around the position: 30 x 10 gives 33 x 13, and a quarter turn swaps the two.
  const struct { int32_t w, h; uint32_t flags; int32_t zoom, rotation; Rect box; } cases[] = {
      // 1:1: anchors per axis; both bits of a pair mean neither.
      {10, 10, 0, 1024, 0, {50, 50, 60, 60}},
      {10, 10, GRAB_CENTER, 1024, 0, {45, 45, 56, 56}},
      {10, 10, GRAB_RIGHT | GRAB_BOTTOM, 1024, 0, {40, 40, 50, 50}},
      {10, 10, GRAB_RIGHT | GRAB_HCENTER | GRAB_BOTTOM | GRAB_VCENTER, 1024, 0, {50, 50, 60, 60}},
      {10, 10, GRAB_HCENTER, 2048, k90, {45, 50, 56, 60}},  // zoom and angle unused
      // Zoomed: the zoomed size plus 2, then the anchors.
      {10, 10, RZ_ZOOMED, 2048, 0, {50, 50, 72, 72}},
      {10, 10, RZ_ZOOMED | GRAB_CENTER, 2048, 0, {39, 39, 62, 62}},
      {10, 10, RZ_HQZOOMED | GRAB_RIGHT, 512, 0, {43, 50, 50, 57}},
      {10, 10, RZ_HQZOOMED | GRAB_BOTTOM, 1024, k45, {50, 38, 62, 50}},
      // Turned: the box of what the rotating blitter draws around the
      // position (frame column and row 0 are never drawn), margin 2.
      {30, 10, RZ_ROTOZOOMED, 1024, 0, {34, 44, 67, 57}},
      {30, 10, RZ_ROTOZOOMED | GRAB_RIGHT, 1024, k90, {44, 34, 57, 67}},
      {30, 10, RZ_ROTOZOOMED, 1024, -k90, {44, 34, 57, 67}},
      {30, 10, RZ_ROTOZOOMED, 1024, k45, {34, 34, 67, 67}},
      {30, 10, RZ_ROTOZOOMED, 2048, k90, {39, 19, 62, 82}},
  };
  for (const auto& c : cases) {
    // The sprite is in no layer, so its fields can be set directly without anything to report to a
    // view.
    Sprite* s = NewSprite(c.w, c.h);
    s->SetPos(50, 50, 0);
    s->flags = c.flags;
    s->zoom = c.zoom;
    s->rotation = c.rotation;
    Rect box;
    s->GetBounds(&box, 0, 0);
    EXPECT_EQ(box, c.box) << std::hex << c.flags << std::dec << " zoom " << c.zoom << " rot "
                          << c.rotation;
    // Offsets are subtracted, as when a layer scrolls: 5 moves the box left by 5, and -5 moves it
    // down by 5.
    s->GetBounds(&box, 5, -5);
    EXPECT_EQ(box.left, c.box.left - 5);
    EXPECT_EQ(box.top, c.box.top + 5);
    delete s;
  }
}

TEST_F(SpriteBoxTest, TurnedBoxesHoldWhatTheRotatingBlitterCovers) {
  // A 30 x 10 sprite turned by 90 degrees covers 30 rows.
  Sprite* s = NewSprite(30, 10);
  s->flags = RZ_ROTOZOOMED;
  s->rotation = 0x5A0000;
  Rect box;
  s->GetBounds(&box, 0, 0);
  // These are lower bounds only, so a change of the margin breaks the table above but not this
  // test, which fails when width and height are not swapped.
  EXPECT_GE(box.bottom - box.top, 30);
  EXPECT_GE(box.right - box.left, 10);
  delete s;
}

TEST_F(SpriteBoxTest, PixelHitsSkipTheKeyColourAndTheCentredExtraColumn) {
  Sprite* s = NewSprite(4, 4);
  // With the sprite at (10, 20), the key pixel at column 2, row 1 shows at (12, 21).
  s->GetBitmap()->Row(1)[2] = 0xF81F;
  s->SetPos(10, 20, 0);
  EXPECT_TRUE(s->HitTestPixel(10, 20, 0, 0));
  EXPECT_FALSE(s->HitTestPixel(12, 21, 0, 0));
  EXPECT_TRUE(s->HitTestPixel(13, 21, 0, 0));
  EXPECT_FALSE(s->HitTestPixel(14, 20, 0, 0));
  // The offset is added to the point before the lookup: 11 + 10 = 21 is the key pixel's row again.
  EXPECT_FALSE(s->HitTestPixel(12, 11, 0, 10));  // the offset moves the key pixel too
  EXPECT_TRUE(s->HitTestPixel(13, 11, 0, 10));
  s->flags = GRAB_CENTER;  // drawn from (8, 18); the box has one more column and row
  // 12 - 8 = 4 and 22 - 18 = 4 fall in the extra column and row, which have no pixel behind them
  // in a 4 x 4 bitmap. (10, 19) comes out at column 2, row 1, the key pixel.
  EXPECT_TRUE(s->HitTestBox(12, 22, 0, 0));
  EXPECT_FALSE(s->HitTestPixel(12, 22, 0, 0));
  EXPECT_FALSE(s->HitTestPixel(10, 19, 0, 0));
  EXPECT_TRUE(s->HitTestPixel(8, 18, 0, 0));
  s->flags = RZ_ZOOMED;
  EXPECT_TRUE(s->HitTestPixel(12, 21, 0, 0));  // scaled: the box decides
  delete s;
}

class SpriteChangeTest : public SpriteTest {};

TEST_F(SpriteChangeTest, UnchangedValuesMarkNothing) {
  Sprite* s = AddBox(20, 20, 1);
  s->alpha = 20;
  // The alpha was written straight to the field, and adding the sprite left marks; both must be
  // settled before the calls below can be shown to mark nothing.
  Settle();
  EXPECT_EQ(s->SetPos(20, 20, 1), kKeepCoord);
  EXPECT_EQ(s->SetPos(kKeepCoord, kKeepCoord, kKeepCoord), kKeepCoord);
  s->SetRotation(0);
  s->SetZoom(1024);
  s->SetVisible(1);
  s->SetFlags(0);
  s->ClearFlags(TRANS_COLOR);
  s->SetAlpha(20);
  EXPECT_EQ(s->AddAlpha(0), 0);
  s->SetFrame(0);
  // Collection reports sprites that are still marked dirty, so without this step a wrongly set
  // mark would not show in the grid.
  layer_->CollectDirty();
  EXPECT_EQ(view_->Grid().DirtyArea(), 0u);
  EXPECT_EQ(s->dirty, 0);
}

TEST_F(SpriteChangeTest, AMoveReportsTheOldBoxOnceAndTheNewAtCollection) {
  Sprite* s = AddBox(0, 0, 1);
  Settle();
  s->SetPos(100, 0, 1);
  s->SetPos(200, 0, 1);
  // A grid cell is 10 x 10 pixels, one bit per column. The box 0..10 sets bits 0 and 1, since its
  // right edge at 10 touches the second cell.
  EXPECT_EQ(view_->Grid().Row(0), 0x3u);  // the old box only
  layer_->CollectDirty();
  // x 200 gives bits 20 and 21. The stop at x 100 would have set bits 10 and 11, but it was never
  // drawn, so it needs no repaint.
  EXPECT_EQ(view_->Grid().Row(0), 0x3u | (0x3u << 20));  // not the place in between
  EXPECT_EQ(s->dirty, 0);
}

TEST_F(SpriteChangeTest, ZoomReportsTheBoxBeforeTheChangeEvenWhenDirty) {
  Sprite* s = AddBox(0, 0, 1);
  s->flags = RZ_ZOOMED;
  Settle();
  s->SetPos(100, 100, 1);  // dirty now: box at (100, 100) reported at collection
  // This clears the grid but not the sprite's own dirty mark, which is the state the test needs.
  view_->ResetDirty();
  s->SetZoom(4096);
  // Nothing has been collected since the reset, so this bit at cell (10, 10) can only come from
  // SetZoom itself.
  EXPECT_EQ(view_->Grid().Row(10) & (1u << 10), 1u << 10);
}

TEST_F(SpriteChangeTest, KeptCoordinatesAndNewDepthResort) {
  Sprite* a = AddBox(1, 2, 1);
  Sprite* b = AddBox(3, 4, 2);
  Sprite* c = AddBox(5, 6, 2);
  a->SetPos(kKeepCoord, kKeepCoord, 5);
  EXPECT_EQ(a->x, 1);
  EXPECT_EQ(a->y, 2);
  EXPECT_EQ(a->z, 5);
  // Sorting again must neither lose a sprite nor list it twice. The order is now b, c at depth 2,
  // then a at 5.
  ASSERT_EQ(layer_->Count(), 3);
  EXPECT_EQ(layer_->At(0), b);
  EXPECT_EQ(layer_->At(1), c);
  EXPECT_EQ(layer_->At(2), a);
  c->SetPos(kKeepCoord, 9, -3);  // depths are signed
  EXPECT_EQ(layer_->At(0), c);
  b->SetPos(kKeepCoord, kKeepCoord, 5);  // after the equal one already there
  // With c at -3 in front, b joins a at depth 5 and goes behind it: c, a, b.
  EXPECT_EQ(layer_->At(2), b);
}

TEST_F(SpriteChangeTest, AlignedPositionsUseTheLayerSize) {
  Sprite* s = AddBox(0, 0, 1, 20, 10);
  s->SetPosAligned(kAlignHCenter | kAlignBottom, 5, 0);
  EXPECT_EQ(s->x, 5 + (320 - 20) / 2);
  EXPECT_EQ(s->y, 320 - 10);
  // No vertical bit is given and y is kept, so 310 stays from the call before; x becomes 320 - 20
  // = 300.
  s->SetPosAligned(kAlignRight, 0, kKeepCoord);
  EXPECT_EQ(s->x, 300);
  EXPECT_EQ(s->y, 310);
}

TEST_F(SpriteChangeTest, AlignedPositioningMarksTheBoxEvenWhenItStays) {
  Sprite* s = AddBox(0, 0, 1, 20, 10);
  s->SetPosAligned(kAlignRight | kAlignBottom, 0, 0);
  Settle();
  // The same call again computes the same place. Unlike SetPos, it marks the sprite anyway, so
  // callers should not rely on it being free when nothing moves.
  s->SetPosAligned(kAlignRight | kAlignBottom, 0, 0);
  EXPECT_EQ(s->x, 300);
  EXPECT_EQ(s->dirty, 1);
  // Bits 30 and 31 are the columns for x 300..319, and row 31 covers y 310..319.
  EXPECT_EQ(view_->Grid().Row(31) & 0xC0000000u, 0xC0000000u);  // the box at (300, 310)
}

TEST_F(SpriteChangeTest, AlphaStaysWithinRange) {
  Sprite* s = AddBox(0, 0, 1);
  // The result tells whether the stored value changed, not whether the full delta was applied: 30
  // + 10 stops at 32 and returns 1, while 32 + 10 stays at 32 and returns 0.
  const struct { int32_t start, delta; int result; int32_t alpha; } cases[] = {
      {30, 10, 1, 32}, {32, 10, 0, 32}, {2, -4, 1, 0}, {0, -1, 0, 0}, {10, 5, 1, 15}};
  for (const auto& c : cases) {
    s->alpha = c.start;
    EXPECT_EQ(s->AddAlpha(c.delta), c.result) << c.start << " " << c.delta;
    EXPECT_EQ(s->alpha, c.alpha);
  }
  s->SetAlpha(40);
  EXPECT_EQ(s->alpha, 32);
  s->SetAlpha(-7);
  EXPECT_EQ(s->alpha, 0);
}

TEST_F(SpriteChangeTest, VisibilityAndFlagsChangeOnlyTheirBits) {
  Sprite* s = AddBox(0, 0, 1);
  s->SetVisible(0);
  EXPECT_EQ(s->flags, INVISIBLE);
  // A value other than 0 or 1 still counts as visible and must not leak into the flag bits.
  s->SetVisible(7);
  EXPECT_EQ(s->flags, 0u);
  s->SetFlags(TRANS_COLOR | ALPHA_LAYER);
  s->ClearFlags(ALPHA_LAYER | BLT_LIGHTEN);
  EXPECT_EQ(s->flags, TRANS_COLOR);
  Settle();
  // The raw setter changes the flags without marking the sprite, so neither the call nor the
  // collection reports a box.
  s->SetFlagsRaw(0);
  layer_->CollectDirty();
  EXPECT_EQ(view_->Grid().DirtyArea(), 0u);
}

class SpriteBindTest : public SpriteTest {};

TEST_F(SpriteBindTest, LoadTakesTheDefinitionsDefaultsAndKeepsThePosition) {
  // 64 rows cut by 16 make four frames, so the default phase 2 is valid and becomes the first
  // frame shown.
  SpriteDef* def = NamedDef("hero.spr", 16, 64, 16);
  def->defAlpha = 20;
  def->defFlags = TRANS_COLOR;
  def->defZoom = 2048;
  def->defRotate = 0x10000;
  def->defPhase = 2;
  Sprite* s = new Sprite();
  s->SetPos(7, 8, 9);
  ASSERT_EQ(s->Load("HERO.SPR", false), 0);  // the first letter compares exactly
  ASSERT_EQ(s->Load("hero.SPR", false), 1);
  EXPECT_EQ(s->def, def);
  EXPECT_EQ(s->x, 7);
  EXPECT_EQ(s->z, 9);
  EXPECT_EQ(s->w, 16);
  EXPECT_EQ(s->h, 16);
  EXPECT_EQ(s->alpha, 20);
  EXPECT_EQ(s->flags, TRANS_COLOR);
  EXPECT_EQ(s->zoom, 2048);
  EXPECT_EQ(s->rotation, 0x10000);
  EXPECT_EQ(s->frame, 2);
  // The offset counts pixels, not bytes: two frames of 16 rows by 16 columns are 512.
  EXPECT_EQ(s->frameOffset, 2u * 16u * 16u);
  // One reference stems from registering the definition and one from the sprite; deleting the
  // sprite must give back just its own.
  EXPECT_EQ(gSpriteDefCache->RefCount(def), 2);
  delete s;
  EXPECT_EQ(gSpriteDefCache->RefCount(def), 1);
}

TEST_F(SpriteBindTest, APhaseBeyondTheFramesShowsTheFirstAndFramesAreChecked) {
  SpriteDef* def = NamedDef("four.spr", 8, 32, 8);
  def->defPhase = 9;
  Sprite* s = new Sprite();
  s->Load("four.spr", false);
  // The bitmap holds frames 0..3, so phase 9 is refused: the frame number stays -1 while the
  // offset points at the first image.
  EXPECT_EQ(s->frame, -1);
  EXPECT_EQ(s->frameOffset, 0u);
  // 4 is one past the last frame and leaves the state alone.
  s->SetFrame(4);
  EXPECT_EQ(s->frame, -1);
  s->SetFrame(3);
  EXPECT_EQ(s->frameOffset, 3u * 8u * 8u);
  // A frame of -1 asks for a random one. The fixed seed makes a failure repeatable, and twenty
  // draws give an index outside 0..3 a chance to show.
  SRand(99);
  for (int i = 0; i < 20; ++i) {
    s->SetFrame(-1);
    EXPECT_GE(s->frame, 0);
    EXPECT_LE(s->frame, 3);
  }
  delete s;
  Sprite* single = NewSprite(8, 8);
  // With a single image there is nothing to choose from, so both -1 and 1 leave frame 0.
  single->SetFrame(-1);
  single->SetFrame(1);
  EXPECT_EQ(single->frame, 0);
  delete single;
}

TEST_F(SpriteBindTest, AFrameHeightTallerThanTheBitmapIsOneImage) {
  NamedDef("odd.spr", 8, 10, 40);
  Sprite* s = new Sprite();
  s->Load("odd.spr", false);
  // A frame height of 40 against 10 rows would give no whole frame; the height falls back to the
  // bitmap's, so drawing stays inside the pixels.
  EXPECT_EQ(s->h, 10);
  EXPECT_EQ(s->FrameCount(), 1);
  delete s;
}

TEST_F(SpriteBindTest, LoadingAnotherDefinitionInALayerMarksTheOldBox) {
  Sprite* s = AddBox(100, 100, 1, 40, 40);
  Settle();
  NamedDef("small.spr", 4, 4);
  s->Load("small.spr", false);
  // The old box reaches 140, the start of cell 14, while the new one ends at 104. The bit
  // therefore proves that the old size was reported before the new one replaced it.
  EXPECT_EQ(view_->Grid().Row(14) & (1u << 14), 1u << 14);  // inside the old 40 x 40 box
}

TEST_F(SpriteBindTest, AssignSharesTheDefinitionAndStartsFromItsDefaults) {
  SpriteDef* def = NamedDef("door.spr", 8, 16, 8);
  Sprite* a = new Sprite();
  a->Load("door.spr", false);
  a->SetFrame(1);
  a->SetPos(5, 5, 5);
  a->alpha = 3;
  // Copying takes over the definition only. Frame 1, the position and alpha 3 of the source are
  // left behind, and the copy belongs to no layer.
  Sprite* b = new Sprite(*a);
  EXPECT_EQ(b->def, def);
  EXPECT_EQ(b->frame, 0);
  EXPECT_EQ(b->x, 0);
  EXPECT_EQ(b->alpha, 32);
  EXPECT_EQ(b->layer, nullptr);
  // The registration, the source and the copy hold one reference each.
  EXPECT_EQ(gSpriteDefCache->RefCount(def), 3);
  delete a;
  delete b;
}

TEST_F(SpriteBindTest, BitmapsMadeInCodeBelongToTheDefinitionAlone) {
  Sprite* s = new Sprite();
  s->CreateBitmap(12, 7, true);
  Bitmap* b = s->GetBitmap();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsBanded());
  EXPECT_EQ(s->w, 12);
  EXPECT_EQ(s->h, 7);
  // The definition holds the only reference, so deleting the sprite releases the definition and,
  // through it, the bitmap; both caches end up empty.
  EXPECT_EQ(gBitmapCache->RefCount(b), 1);
  EXPECT_EQ(s->def->frameHeight, 7);
  delete s;
  EXPECT_EQ(gBitmapCache->Count(), 0);
  EXPECT_EQ(gSpriteDefCache->Count(), 0);
}

TEST_F(SpriteBindTest, ANewBitmapInALayerMarksTheOldBoxAndKeepsTheDepthOrder) {
  Sprite* low = AddBox(0, 0, 1);
  Sprite* s = AddBox(100, 100, 5);
  Settle();
  s->CreateBitmap(4, 4, false);
  EXPECT_EQ(view_->Grid().Row(10) & (1u << 10), 1u << 10);
  // Unlike Load, this binding resets the depth. 0 sorts before the other sprite's 1, so the layer
  // must be put in order again or it would draw in the wrong sequence.
  EXPECT_EQ(s->z, 0);
  EXPECT_EQ(layer_->At(0), s);
  EXPECT_EQ(layer_->At(1), low);
}

TEST_F(SpriteBindTest, BitmapFilesBindOrFailQuietlyWhenNotMandatory) {
  NamedBitmap("ui/frame.bmp", 30, 20);
  Sprite* s = new Sprite();
  EXPECT_EQ(s->BindBitmapFile("ui/none.bmp", false), 0);
  // A failed binding leaves neither a definition on the sprite nor an unused one in the cache.
  EXPECT_EQ(s->def, nullptr);
  EXPECT_EQ(gSpriteDefCache->Count(), 0);
  EXPECT_EQ(s->BindBitmapFile("ui/frame.bmp", false), 1);
  EXPECT_EQ(s->w, 30);
  EXPECT_EQ(s->h, 20);
  // The flags given here go to the definition's defaults as well as to the sprite.
  s->LoadBitmapFile("ui/frame.bmp", 1, 2, 3, TRANS_COLOR);
  EXPECT_EQ(s->flags, TRANS_COLOR);
  EXPECT_EQ(s->def->defFlags, TRANS_COLOR);
  EXPECT_EQ(s->y, 2);
  delete s;
  // The same missing name is fatal once the file is mandatory.
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(Sprite().BindBitmapFile("ui/none.bmp", true)));
}

TEST_F(SpriteBindTest, StripedSpritesShowOneFrameOfTheStrip) {
  NamedBitmap("people/walk.bmp", 16, 96);
  Sprite* s = NewStripedBitmapSprite("people/walk.bmp", TRANS_COLOR, 24);
  EXPECT_EQ(s->h, 24);
  EXPECT_EQ(s->flags, TRANS_COLOR);
  EXPECT_EQ(s->def->defFlags, TRANS_COLOR);
  // 96 rows cut by 24 make frames 0..3, so this is the last one, 1152 pixels into the strip.
  s->SetFrame(3);
  EXPECT_EQ(s->frameOffset, 3u * 24u * 16u);
  delete s;
}

TEST_F(SpriteBindTest, MakeUniqueGivesPrivateCopiesToASharedSprite) {
  SpriteDef* def = NamedDef("coin.spr", 4, 4);
  Sprite* a = new Sprite();
  Sprite* b = new Sprite();
  a->Load("coin.spr", false);
  b->Load("coin.spr", false);
  a->MakeUnique();
  EXPECT_NE(a->def, def);
  // The bitmap has to be copied along with the definition; otherwise the write below would also
  // change what the other sprite shows.
  EXPECT_NE(a->GetBitmap(), def->bitmap);
  EXPECT_EQ(b->def, def);
  a->GetBitmap()->Row(0)[0] = 0x0001;
  EXPECT_EQ(def->bitmap->Row(0)[0], 0x1234);
  delete a;
  delete b;
}

TEST_F(SpriteBindTest, DeletingASpriteOfALayerTakesItOutOfTheList) {
  Sprite* a = AddBox(0, 0, 1);
  Sprite* b = AddBox(0, 0, 2);
  delete a;
  ASSERT_EQ(layer_->Count(), 1);
  EXPECT_EQ(layer_->At(0), b);
}

class SpriteAnimationTest : public SpriteTest {
 protected:
  // Eight frames A..H of 4 x 4.
  Sprite* Animated() {
    // 32 rows by 4 give eight frames, and letter A stands for frame 0. The strings of AddAnimation
    // are intro, loop and outro; the number before them is the delay. In "bad", Z has no frame to
    // match.
    SpriteDef* def = NamedDef("anim.spr", 4, 32, 4);
    def->AddAnimation("First", 0, "AB", "CD", "E");
    def->AddAnimation("second", 0, nullptr, "FG", nullptr);
    def->AddAnimation("slow", 1, "H", nullptr, nullptr);
    def->AddAnimation("hold", 0, nullptr, "BC", nullptr);
    def->AddAnimation("bad", 0, "AZ", nullptr, nullptr);
    Sprite* s = new Sprite();
    s->Load("anim.spr", false);
    return s;
  }
  // The frame after each tick; `at` names a tick before which `queue` is set.
  std::string Trace(Sprite* s, int ticks, int at = -1, const char* queue = nullptr) {
    std::string out;
    for (int t = 0; t < ticks; ++t) {
      // The queue is set before this tick's step, so with at = 3 three frames are already out when
      // the name arrives.
      if (t == at) s->SetAnimation(queue);
      s->Animate();
      // A dash appears only when there is neither an animation nor a frame; a finished animation
      // still prints the frame it left.
      out += s->animCur < 0 && s->frame < 0 ? '-' : char('A' + s->frame);
    }
    return out;
  }
};

TEST_F(SpriteAnimationTest, SequencerTraces) {
  const struct { const char* start; int ticks, at; const char* queue; const char* frames; } cases[] = {
      {"first", 9, -1, nullptr, "ABCDCDCDC"},   // the loop repeats
      {"FIRST", 9, 3, "second", "ABCDEFGFG"},   // the pass ends, the outro, the queued one
      {"hold", 6, 1, "first", "BCABCD"},        // no outro: switch at once
      {"slow", 6, -1, nullptr, "HHHHHH"},       // delay 1: two ticks a frame, kept
      {"bad", 3, -1, nullptr, "AAA"},           // a letter with no frame changes nothing
  };
  for (const auto& c : cases) {
    Sprite* s = Animated();
    // In the second case "second" arrives after ABC: D completes the loop pass, E is the outro,
    // then FG repeats. "FIRST" shows that animation names ignore the case of the first letter too,
    // unlike definition names in Load. In "hold", C still completes its pass before A follows.
    s->SetAnimation(c.start);
    EXPECT_EQ(Trace(s, c.ticks, c.at, c.queue), c.frames) << c.start;
    delete s;
  }
}

TEST_F(SpriteAnimationTest, DelayOneHoldsEachFrameForTwoTicksAndUnknownNamesDropTheQueue) {
  Sprite* s = Animated();
  s->def->AddAnimation("walk", 1, "AB", nullptr, nullptr);
  s->SetAnimation("walk");
  EXPECT_EQ(Trace(s, 5), "AABBB");
  EXPECT_EQ(s->animCur, -1);  // intro only: played once, last frame kept
  s->SetAnimation("first");
  s->SetAnimation("second");
  // An animation is already playing, so the new one waits. Indexes follow the order of the
  // AddAnimation calls, which makes "second" 1.
  EXPECT_EQ(s->animNext, 1);
  s->SetAnimation("nothing");
  EXPECT_EQ(s->animNext, -1);
  // Only the waiting entry is dropped; the current animation goes on.
  EXPECT_EQ(s->animCur, 0);
  delete s;
}

TEST_F(SpriteAnimationTest, ABitmapBindingDropsTheAnimation) {
  Sprite* s = Animated();
  s->SetAnimation("first");
  s->Animate();
  s->CreateBitmap(2, 2, false);
  // The index counts into the animations of the definition just replaced, so keeping it would
  // point into a list that no longer applies.
  EXPECT_EQ(s->animCur, -1);
  s->Animate();  // nothing to play, and no stale index
  delete s;
}

class DrawOverTest : public SpriteTest {
 protected:
  Sprite* WithAlpha(int32_t w, int32_t h, uint16_t colour, uint8_t a) {
    Sprite* s = new Sprite();
    Bitmap* b = NewBitmap(w, h, Bitmap::kWithAlpha, colour);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) b->AlphaRow(y)[x] = a;
    }
    s->SetBitmap(b);
    // The sprite keeps its own reference, so the caller's must be given back here; otherwise the
    // bitmap would outlive the sprite and the heap check in TearDown would fail.
    gBitmapCache->Release(b);
    return s;
  }
};

TEST_F(DrawOverTest, SourceAlphaRulesPerPixel) {
  // Alpha runs from 0 to 32. For 16 over 16 the result is 16 + 16 * 16 / 32 = 24, and the source
  // weighs 16 / 24: red 31 * 16 / 24 = 20 and blue 31 * 8 / 24 = 10, rounded down, which is
  // 0xA00A.
  const struct { uint8_t sa, da; uint16_t out; uint8_t alpha; } cases[] = {
      {0, 20, 0x001F, 20},           // nothing from the source
      {32, 5, 0xF800, 32},           // opaque source
      {9, 0, 0xF800, 9},             // transparent destination
      {16, 32, 0x780F, 32},          // half over opaque: a mix, opaque
      {16, 16, 0xA00A, 24},
  };
  for (const auto& c : cases) {
    Sprite* dst = WithAlpha(2, 2, 0x001F, c.da);
    Sprite* src = WithAlpha(2, 2, 0xF800, c.sa);
    Sprite::DrawOver(dst, src);
    // The last pixel of the 2 x 2 picture is checked, so a loop that stops after the first row or
    // column fails.
    EXPECT_EQ(dst->GetBitmap()->Row(1)[1], c.out) << int(c.sa) << " over " << int(c.da);
    EXPECT_EQ(dst->GetBitmap()->AlphaRow(1)[1], c.alpha) << int(c.sa) << " over " << int(c.da);
    delete dst;
    delete src;
  }
}

TEST_F(DrawOverTest, BitmapsWithoutAlphaAreOpaqueAndSmallSourcesTouchOnlyTheirArea) {
  Sprite* dst = WithAlpha(4, 4, 0x001F, 10);
  Sprite* src = NewSprite(2, 3);  // no alpha plane: opaque
  for (int y = 0; y < 3; ++y) src->GetBitmap()->Row(y)[0] = src->GetBitmap()->Row(y)[1] = 0x07E0;
  Sprite::DrawOver(dst, src);
  // (1, 2) is the source's last pixel. (1, 3) lies one row below it and (2, 0) one column to its
  // right, so both keep the destination's colour.
  EXPECT_EQ(dst->GetBitmap()->Row(2)[1], 0x07E0);
  EXPECT_EQ(dst->GetBitmap()->AlphaRow(2)[1], 32);
  EXPECT_EQ(dst->GetBitmap()->Row(3)[1], 0x001F);
  EXPECT_EQ(dst->GetBitmap()->Row(0)[2], 0x001F);
  Sprite* plain = NewSprite(2, 2);  // a destination without alpha gets a blend
  Sprite* half = WithAlpha(2, 2, 0xFFFF, 16);
  for (int y = 0; y < 2; ++y) plain->GetBitmap()->Row(y)[0] = plain->GetBitmap()->Row(y)[1] = 0;
  Sprite::DrawOver(plain, half);
  // White at 16 of 32 over black gives half of each channel, rounded down: 31 becomes 15 and the
  // six-bit green 63 becomes 31.
  EXPECT_EQ(plain->GetBitmap()->Row(0)[0], uint16_t(15 << 11 | 31 << 5 | 15));
  delete dst;
  delete src;
  delete plain;
  delete half;
}

TEST_F(DrawOverTest, KeyedDrawingClearsTheKeyOfASourceWithoutAlpha) {
  Sprite* dst = WithAlpha(2, 1, 0x001F, 20);
  Sprite* src = NewSprite(2, 1);
  src->GetBitmap()->Row(0)[0] = 0xF81F;
  src->GetBitmap()->Row(0)[1] = 0x07E0;
  Sprite::DrawOverKeyed(dst, src);
  EXPECT_EQ(dst->GetBitmap()->Row(0)[0], 0x001F);  // the key leaves the destination
  EXPECT_EQ(dst->GetBitmap()->AlphaRow(0)[0], 20);
  EXPECT_EQ(dst->GetBitmap()->Row(0)[1], 0x07E0);  // every other pixel is opaque
  EXPECT_EQ(dst->GetBitmap()->AlphaRow(0)[1], 32);
  Sprite* alpha = WithAlpha(2, 1, 0xF81F, 32);  // with an alpha plane the plane decides
  Sprite::DrawOverKeyed(dst, alpha);
  // The same colour that was skipped above is now drawn, because its alpha is 32.
  EXPECT_EQ(dst->GetBitmap()->Row(0)[0], 0xF81F);
  delete dst;
  delete src;
  delete alpha;
}

}  // namespace
