// Layers: depth order, skip rules, the blitter each sprite gets, what the
// layer reports to its View, and off-screen composition into bitmaps.
#include "gfx/layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/sprite_flags.h"
#include "gfx/sprite_ref_list.h"
#include "tests/gfx/sprite_fixture.h"
#include "tests/gfx/target_buffer.h"

using namespace SpriteFlags;

namespace {

class LayerTest : public SpriteTest {
 protected:
  // The buffer is thrown away: tests that use this look at the recorded blit calls, not at pixels.
  // The record grows over several draws, so a test that draws again clears it first.
  void DrawAll() {
    TargetBuffer buffer(320, 320);
    DrawTarget t = buffer.Target(Rect{0, 0, 320, 320});
    layer_->Draw(&t);
  }
  // Joins the blitter letters in call order; an empty string means that nothing was drawn.
  std::string Blitters() const {
    std::string s;
    for (const BlitCall& c : BlitCalls()) s += c.blitter;
    return s;
  }
};

TEST_F(LayerTest, SameDepthDrawsInTheOrderAdded) {
  Sprite* a = AddBox(0, 0, 5);
  Sprite* b = AddBox(0, 0, 5);
  Sprite* c = AddBox(0, 0, 1);
  DrawAll();
  ASSERT_EQ(BlitCalls().size(), 3u);
  // The lowest depth comes first although it was added last; the two equal ones keep their order.
  EXPECT_EQ(BlitCalls()[0].sprite, c);
  EXPECT_EQ(BlitCalls()[1].sprite, a);
  EXPECT_EQ(BlitCalls()[2].sprite, b);
}

TEST_F(LayerTest, HiddenAndLayerAlphaZeroSpritesAreSkipped) {
  // An alpha of 0 hides a sprite only together with ALPHA_LAYER, while INVISIBLE hides it at full
  // alpha.
  const struct { uint32_t flags; int32_t alpha; bool drawn; } cases[] = {
      {ALPHA_LAYER, 0, false}, {ALPHA_LAYER, 1, true}, {0, 0, true},
      {INVISIBLE, 32, false},  {0, 32, true},
  };
  for (const auto& c : cases) {
    Sprite* s = AddBox(0, 0, 1);
    s->flags = c.flags;
    s->alpha = c.alpha;
    BlitCalls().clear();
    DrawAll();
    EXPECT_EQ(BlitCalls().size(), c.drawn ? 1u : 0u) << std::hex << c.flags << " " << c.alpha;
    // Leaves the layer empty, so that the next case counts only its own sprite.
    layer_->DeleteSprite(s);
  }
}

TEST_F(LayerTest, TheResizeFieldZoomAngleAndAnchorsPickTheBlitter) {
  // The last two columns are the blitters expected from Draw and from DrawSpriteInto, '-' for
  // none. On the screen a zoom of 1024 with GRAB_CENTER alone falls back to 'p', for RZ_ROTOZOOMED
  // only at angle 0; a zoom of 1000 or another anchor keeps the resizing blitter. Off-screen there
  // is no such fallback. Without a resize flag zoom and angle are ignored, and the three values at
  // the end select no blitter at all.
  const struct { uint32_t flags; int32_t zoom, rotation; char screen, offscreen; } cases[] = {
      {0, 2048, 0x10000, 'p', 'p'},
      {RZ_ZOOMED | GRAB_CENTER, 1024, 0, 'p', 's'},
      {RZ_ZOOMED | GRAB_HCENTER, 1024, 0, 's', 's'},
      {RZ_ZOOMED | GRAB_CENTER, 1000, 0, 's', 's'},
      {RZ_HQZOOMED | GRAB_CENTER, 1024, 0x10000, 'p', 'h'},
      {RZ_HQZOOMED, 1024, 0, 'h', 'h'},
      {RZ_ROTOZOOMED | GRAB_CENTER, 1024, 0, 'p', 'r'},
      {RZ_ROTOZOOMED | GRAB_CENTER, 1024, 1, 'r', 'r'},
      {RZ_ROTOZOOMED | GRAB_CENTER | GRAB_RIGHT, 1024, 0, 'r', 'r'},
      {RZ_ROTOZOOMED, 1024, 0, 'r', 'r'},
      {0x300, 1024, 0, '-', '-'},
      {0x400, 1024, 0, '-', '-'},
      {0x900, 1024, 0, '-', '-'},
  };
  Sprite* picture = NewSprite(8, 8);
  for (const auto& c : cases) {
    Sprite* s = AddBox(0, 0, 1);
    s->flags = c.flags;
    s->zoom = c.zoom;
    s->rotation = c.rotation;
    BlitCalls().clear();
    DrawAll();
    EXPECT_EQ(Blitters(), c.screen == '-' ? "" : std::string(1, c.screen)) << std::hex << c.flags;
    BlitCalls().clear();
    layer_->DrawSpriteInto(picture, s);
    EXPECT_EQ(Blitters(), c.offscreen == '-' ? "" : std::string(1, c.offscreen)) << std::hex << c.flags;
    layer_->DeleteSprite(s);
  }
  delete picture;
}

TEST_F(LayerTest, TheBlitClipFoldsTheDrawClipIntoTheLayerBox) {
  layer_->SetPos(10, 20);
  layer_->SetSize(100, 50);
  layer_->SetOrigin(3, 4);
  AddBox(0, 0, 1);
  TargetBuffer buffer(320, 320);
  DrawTarget t = buffer.Target(Rect{0, 30, 200, 60});
  layer_->Draw(&t);
  ASSERT_EQ(BlitCalls().size(), 1u);
  const BlitClip& c = BlitCalls()[0].clip;
  // The offset is the layer's origin minus its position, so a sprite position less the offset is a
  // screen position. The box is the overlap of the layer, 10 to 110 by 20 to 70, with the draw
  // clip, 0 to 200 by 30 to 60.
  EXPECT_EQ(c.offsetX, 3 - 10);
  EXPECT_EQ(c.offsetY, 4 - 20);
  EXPECT_EQ(c.left, 10);
  EXPECT_EQ(c.top, 30);
  EXPECT_EQ(c.right, 110);
  EXPECT_EQ(c.bottom, 60);
}

TEST_F(LayerTest, ASpriteAcrossTwoDirtyRectsIsDrawnOnceThroughTheView) {
  Sprite* s = AddBox(20, 20, 1, 40, 40);
  view_->InvalidateRect(Rect{0, 0, 30, 30});
  view_->InvalidateRect(Rect{0, 50, 320, 60});
  // Overlaps the first rectangle. Whole cells of 10 pixels are marked, so 25 to 70 dirties 20 to
  // 80 and with it the whole sprite, 20 to 60 both ways.
  view_->InvalidateRect(Rect{25, 25, 70, 70});
  TargetBuffer buffer(320, 320);
  DrawTarget t = buffer.Whole();
  view_->Draw(&t);
  EXPECT_GT(BlitCalls().size(), 1u);
  // A box adds 1 to each pixel it covers, so a 2 would show that two of the drawn rectangles
  // overlap. The loops below look for the opposite fault, a pixel left out.
  for (uint16_t v : buffer.px) ASSERT_LE(v, 1);
  for (int32_t y = s->y; y < s->y + s->h; ++y) {
    for (int32_t x = s->x; x < s->x + s->w; ++x) EXPECT_EQ(buffer.At(x, y), 1) << x << "," << y;
  }
}

TEST_F(LayerTest, ClearMarksTheWholeLayerFromTwentySprites) {
  for (int n : {19, 20}) {
    for (int i = 0; i < n; ++i) AddBox(0, 0, i, 5, 5);
    // Adding the sprites dirties the view as well; that has to be gone before Clear is measured.
    Settle();
    layer_->Clear();
    EXPECT_EQ(layer_->Count(), 0);
    // The boxes of 5 x 5 all lie in the first cell, so reporting them one by one gives 100 pixels,
    // while 20 sprites mark all of the layer.
    EXPECT_EQ(view_->Grid().DirtyArea(), n == 20 ? 320u * 320u : 100u) << n;
    Settle();
  }
}

TEST_F(LayerTest, ADirtyWholeLayerReportsNoSpriteBoxes) {
  Sprite* s = AddBox(0, 0, 1);
  // From here the layer counts as dirty as a whole. ResetDirty empties only the view's grid, so
  // the move below has nothing to add to it.
  layer_->Invalidate();
  view_->ResetDirty();
  s->SetPos(100, 100, 1);
  EXPECT_EQ(view_->Grid().DirtyArea(), 0u);
  layer_->CollectDirty();
  EXPECT_EQ(view_->Grid().DirtyArea(), 0u);
  // The collection clears the marks on the sprite and on the layer even though it reports no box.
  EXPECT_EQ(s->dirty, 0);
  EXPECT_EQ(layer_->wholeInvalid, 0u);
}

TEST_F(LayerTest, AddingFromFilesIsReportedAtTheNextCollection) {
  SpriteDef* def = NamedDef("chest.spr", 10, 40, 10);
  NamedBitmap("glow.bmp", 8, 8, Bitmap::kWithAlpha);
  NamedBitmap("flat.bmp", 8, 8);
  Sprite* a = layer_->AddSpriteFromFile("chest.spr", 0, 0, 2, 3, TRANS_COLOR, 0);
  Sprite* b = layer_->AddBitmapSprite("glow.bmp", 100, 0, 1);
  Sprite* c = layer_->AddBitmapSprite("flat.bmp", 200, 0, 3);
  Sprite* d = layer_->AddSpriteClone(a, 0, 100, 0, 0, 0, TRANS_COLOR);
  // Adding only leaves the sprites dirty; the grid stays empty until CollectDirty.
  EXPECT_EQ(view_->Grid().DirtyArea(), 0u);
  EXPECT_EQ(a->frame, 3);
  EXPECT_EQ(a->flags, TRANS_COLOR);
  // A bitmap with an alpha plane gets ALPHA_PIXEL by itself, one without gets no flags.
  EXPECT_EQ(b->flags, ALPHA_PIXEL);
  EXPECT_EQ(b->def->defFlags, ALPHA_PIXEL);
  EXPECT_EQ(c->flags, 0u);
  EXPECT_EQ(d->def, def);
  // The clone shares the definition but takes the frame from the call, not the 3 of its model.
  EXPECT_EQ(d->frame, 0);
  // The list is kept in depth order: the clone was added last, but its depth of 0 puts it in
  // front.
  EXPECT_EQ(layer_->At(0), d);
  EXPECT_EQ(layer_->At(1), b);
  layer_->CollectDirty();
  // The 10-pixel sprite at 0 touches cells 0 and 1, since its far edge counts. The other two stand
  // at 100 and 200, and the clone lies in row 10.
  EXPECT_EQ(view_->Grid().Row(0), 0x3u | (1u << 10) | (1u << 20));  // 8 x 8 fits one cell
}

TEST_F(LayerTest, AddSpriteKeepsOrPicksTheFrameAndAppliesTheMasks) {
  NamedDef("flag.spr", 4, 16, 4);
  Sprite* s = new Sprite();
  s->Load("flag.spr", false);
  s->SetFrame(2);
  s->flags = ALPHA_LAYER;
  // A frame argument of 0 keeps the frame set before. The last two arguments are flags to set and
  // flags to clear, so TRANS_COLOR replaces ALPHA_LAYER.
  layer_->AddSprite(s, 1, 2, 3, 0, TRANS_COLOR, ALPHA_LAYER);
  EXPECT_EQ(s->frame, 2);
  EXPECT_EQ(s->flags, TRANS_COLOR);
  EXPECT_EQ(s->layer, layer_);
  // A frame of -1 lets the layer pick one, so only the range can be tested.
  layer_->SetSpriteFrame(s, -1);
  EXPECT_GE(s->frame, 0);
  EXPECT_LT(s->frame, 4);
  Layer* other = new Layer();
  view_->AddDrawable(other, 1);
  other->AddSprite(s, 0, 0, 0, 0, 0, 0);  // moves: it never sits in two lists
  layer_->AddSprite(s, 0, 0, 0, 0, 0, 0);
  // Adding a sprite to the layer it is already in must not list it twice.
  layer_->AddSprite(s, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(other->Count(), 0);
  EXPECT_EQ(layer_->Count(), 1);
}

TEST_F(LayerTest, LayerAlphaReachesOnlyAutoSpritesAndStaysInRange) {
  Sprite* automatic = AddBox(0, 0, 1);
  Sprite* fixed = AddBox(0, 0, 2);
  automatic->flags = ALPHA_AUTO;
  layer_->SetAlpha(2);
  EXPECT_EQ(layer_->Alpha(), 2u);
  EXPECT_EQ(automatic->alpha, 2);
  EXPECT_EQ(fixed->alpha, 32);
  // The result tells whether an auto sprite changed. 2 - 4 stops at 0, which is a change; the same
  // call again finds 0 already there and returns 0.
  EXPECT_EQ(layer_->AddAlpha(-4), 1);
  EXPECT_EQ(layer_->Alpha(), 0u);
  EXPECT_EQ(layer_->AddAlpha(-4), 0);
  automatic->flags = 0;
  EXPECT_EQ(layer_->AddAlpha(10), 0);  // no auto sprite changed
  // The layer's own alpha moves even when no sprite follows it.
  EXPECT_EQ(layer_->Alpha(), 10u);
  layer_->SetAlpha(99);
  EXPECT_EQ(layer_->Alpha(), 32u);
}

TEST_F(LayerTest, DeletingSpritesReportsTheirBoxes) {
  Sprite* a = AddBox(0, 0, 1);
  AddBox(100, 0, 2);
  Settle();
  layer_->DeleteSprite(a);
  EXPECT_EQ(view_->Grid().Row(0), 0x3u);
  layer_->DeleteAllSprites();
  EXPECT_EQ(layer_->Count(), 0);
  // The grid keeps the first report and adds the second box, at 100, as columns 10 and 11.
  EXPECT_EQ(view_->Grid().Row(0), 0x3u | (0x3u << 10));
}

TEST_F(LayerTest, DeleteSpriteListDeletesTheListedSpritesAndTheList) {
  AddBox(0, 0, 1);
  // Made with new, because DeleteSpriteList takes the list with it.
  SpriteRefList* list = new SpriteRefList();
  list->Add(AddBox(0, 0, 2), 0, 0, 0, 0);
  list->Add(AddBox(0, 0, 3), 0, 0, 0, 0);
  layer_->DeleteSpriteList(list);
  EXPECT_EQ(layer_->Count(), 1);
}

// One call of the removal hook. A null sprite stands for the layer itself going away.
struct Departure {
  Layer* layer;
  Sprite* sprite;
  int stillListed;  // the sprite was still in the layer's list when heard
};

void RecordDeparture(void* context, Layer* layer, Sprite* sprite) {
  int listed = 0;
  // With a null sprite the loop does not run and the layer is not asked for its list, as it is
  // then being destroyed.
  for (int i = 0; sprite != nullptr && i < layer->Count(); ++i) listed |= layer->At(i) == sprite;
  static_cast<std::vector<Departure>*>(context)->push_back(Departure{layer, sprite, listed});
}

TEST_F(LayerTest, TheRemovalHookHearsEverySpriteThatLeavesBeforeItGoes) {
  std::vector<Departure> heard;
  layer_->SetRemovalHook(RecordDeparture, &heard);
  Layer* other = new Layer();
  view_->AddDrawable(other, 1);
  Sprite* moved = AddBox(0, 0, 1);
  Sprite* removed = AddBox(0, 0, 2);
  Sprite* deleted = AddBox(0, 0, 3);
  Sprite* own = AddBox(0, 0, 4);
  other->AddSprite(moved, 0, 0, 0, 0, 0, 0);  // into another layer
  layer_->RemoveSprite(removed);
  layer_->DeleteSprite(deleted);
  delete own;  // a sprite deleted by its owner leaves its layer
  // Resort changes the depth to 9 and the sprite remains in the layer, so it is also one of the
  // two that Clear removes below.
  layer_->Resort(AddBox(0, 0, 5), 9);  // a new depth is no departure
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[0].sprite, moved);
  EXPECT_EQ(heard[1].sprite, removed);
  EXPECT_EQ(heard[2].sprite, deleted);
  EXPECT_EQ(heard[3].sprite, own);
  for (const Departure& d : heard) EXPECT_EQ(d.stillListed, 1);
  // RemoveSprite hands the sprite back undeleted, so the test has to free it. It is in no layer
  // any more and its end is not heard.
  delete removed;
  heard.clear();
  AddBox(0, 0, 6);
  layer_->Clear();  // two sprites
  AddBox(0, 0, 7);
  layer_->DeleteAllSprites();
  // Two from Clear and one from DeleteAllSprites.
  EXPECT_EQ(heard.size(), 3u);
  heard.clear();
  AddBox(0, 0, 8);
  view_->DeleteDrawable(layer_);  // each sprite, then the layer itself
  // DeleteDrawable has destroyed the layer, so the fixture's pointer must not be used again.
  layer_ = nullptr;
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NE(heard[0].sprite, nullptr);
  EXPECT_EQ(heard[1].sprite, nullptr);
  EXPECT_EQ(other->RemovalHook(), nullptr) << "none by default";
}

TEST_F(LayerTest, ReleasingAllSpritesHandsThemBackUndeleted) {
  std::vector<Departure> heard;
  layer_->SetRemovalHook(RecordDeparture, &heard);
  Sprite* a = AddBox(0, 0, 1);
  Sprite* b = AddBox(0, 0, 2);
  layer_->ReleaseAllSprites();
  EXPECT_EQ(layer_->Count(), 0);
  ASSERT_EQ(heard.size(), 2u);
  for (const Departure& d : heard) EXPECT_EQ(d.stillListed, 1);
  EXPECT_EQ(a->layer, nullptr);
  EXPECT_EQ(b->layer, nullptr);
  layer_->AddSprite(b, 0, 0, 3, 0, 0, 0);  // still whole, and listed anew
  EXPECT_EQ(layer_->At(0), b);
  // a is in no layer now, so nobody else would free it; b went back into the layer.
  delete a;
  // heard ends with this test while the layer lives on with b in it, so a later removal would
  // write into a dead vector.
  layer_->SetRemovalHook(nullptr, nullptr);
}

TEST_F(LayerTest, ASpriteAcrossABandBoundaryIsDrawnIntoBothBands) {
  Sprite* target = new Sprite();
  Bitmap* b = NewBitmap(320, 14, Bitmap::kBanded | Bitmap::kExactLastBand, 0);  // bands of 6, 6, 2
  target->SetBitmap(b);
  // The sprite holds the bitmap by itself after SetBitmap, so the reference from creation can go.
  gBitmapCache->Release(b);
  Sprite* s = NewSprite(4, 6);
  s->SetPos(10, 3, 0);
  layer_->DrawSpriteInto(target, s);
  // Sprite rows 3 to 8 fill half of the first band and half of the second. The third band gets a
  // call as well, but nothing of the sprite falls into it.
  ASSERT_EQ(BlitCalls().size(), 3u);
  // Each band is drawn as a bitmap of its own, and its first row is taken off through the offset.
  EXPECT_EQ(BlitCalls()[1].clip.offsetY, 6);
  EXPECT_EQ(BlitCalls()[2].clip.bottom, 2);
  for (int32_t y = 0; y < 14; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      const bool in = x >= 10 && x < 14 && y >= 3 && y < 9;
      ASSERT_EQ(b->Row(y)[x], in ? 1 : 0) << x << "," << y;
    }
  }
  // A target frame shorter than the bitmap: the bands below it get nothing.
  target->h = 5;
  BlitCalls().clear();
  layer_->DrawSpriteInto(target, s);
  // Row 5 keeps the 1 of the first pass, while row 4 lies inside the shortened frame and is drawn
  // a second time.
  EXPECT_EQ(b->Row(5)[10], 1);
  EXPECT_EQ(b->Row(4)[10], 2);
  // The second band still gets its call, only with an empty clip.
  EXPECT_LE(BlitCalls()[1].clip.bottom, BlitCalls()[1].clip.top);
  delete s;
  delete target;
}

TEST_F(LayerTest, RenderIntoClipsToTheBitmapAndItsShortLastBand) {
  Sprite* target = new Sprite();
  Bitmap* b = NewBitmap(320, 14, Bitmap::kBanded | Bitmap::kExactLastBand, 0);
  target->SetBitmap(b);
  gBitmapCache->Release(b);
  Sprite* hidden = AddBox(300, 0, 1, 40, 40);  // reaches past the bitmap both ways
  hidden->flags = INVISIBLE;
  // Asks for more than the bitmap has; the clips below must stop at its 320 columns and at each
  // band's rows.
  layer_->RenderInto(target, 0, 0, 400, 400);
  ASSERT_EQ(BlitCalls().size(), 3u);  // hidden sprites are composed too
  for (const BlitCall& c : BlitCalls()) {
    EXPECT_LE(c.clip.right, 320);
    EXPECT_LE(c.clip.bottom, 6);
  }
  EXPECT_EQ(BlitCalls()[2].clip.bottom, 2);
  EXPECT_EQ(b->Row(13)[319], 1);
  BlitCalls().clear();
  // Rows 7 to 9 lie in the band that starts at row 6, where they are rows 1 to 3.
  layer_->RenderInto(target, 0, 7, 320, 3);  // the middle band only
  ASSERT_EQ(BlitCalls().size(), 1u);
  EXPECT_EQ(BlitCalls()[0].clip.offsetY, 6);
  EXPECT_EQ(BlitCalls()[0].clip.top, 1);
  EXPECT_EQ(BlitCalls()[0].clip.bottom, 4);
  delete target;
}

TEST_F(LayerTest, RenderIntoAWholeBitmapUsesOneClip) {
  Sprite* target = NewSprite(50, 30);
  // Boxes add to what is already there, so the pixels have to start at 0.
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 50; ++x) target->GetBitmap()->Row(y)[x] = 0;
  }
  AddBox(5, 5, 1);
  AddBox(45, 25, 2);
  layer_->RenderInto(target, 40, 0, 20, 30);
  // Sprites are not sorted out by position: the one at (5, 5) gets its call too, and the clip, 40
  // to 50 after the cut at the bitmap's edge, keeps it from drawing.
  ASSERT_EQ(BlitCalls().size(), 2u);
  EXPECT_EQ(BlitCalls()[0].clip.left, 40);
  EXPECT_EQ(BlitCalls()[0].clip.right, 50);
  EXPECT_EQ(target->GetBitmap()->Row(29)[49], 1);
  EXPECT_EQ(target->GetBitmap()->Row(5)[5], 0);
  delete target;
}

TEST_F(LayerTest, RenderIntoFromALayerPointPutsItAtTheBitmapsCorner) {
  Sprite* target = NewSprite(50, 30);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 50; ++x) target->GetBitmap()->Row(y)[x] = 0;
  }
  AddBox(105, 205, 1);
  AddBox(5, 5, 2);  // at the layer's own corner: outside the rendered part
  layer_->RenderInto(target, 0, 0, 50, 30, 100, 200);
  ASSERT_EQ(BlitCalls().size(), 2u);
  // The layer point is subtracted from each position: 105 - 100 and 205 - 200 put the first box at
  // (5, 5), and the second ends up at negative positions.
  EXPECT_EQ(BlitCalls()[0].clip.offsetX, 100);
  EXPECT_EQ(BlitCalls()[0].clip.offsetY, 200);
  EXPECT_EQ(target->GetBitmap()->Row(5)[5], 1);
  EXPECT_EQ(target->GetBitmap()->Row(0)[0], 0);
  delete target;
  Sprite* banded = new Sprite();
  Bitmap* b = NewBitmap(320, 14, Bitmap::kBanded | Bitmap::kExactLastBand, 0);
  banded->SetBitmap(b);
  gBitmapCache->Release(b);
  BlitCalls().clear();
  layer_->RenderInto(banded, 0, 7, 320, 3, 100, 200);
  ASSERT_GE(BlitCalls().size(), 1u);
  EXPECT_EQ(BlitCalls()[0].clip.offsetY, 6 + 200) << "the band's first row, then the layer point";
  delete banded;
}

}  // namespace
