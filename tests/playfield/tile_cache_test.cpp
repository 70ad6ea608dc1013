// The tile cache: one template a sheet, loaded on first use, in no layer,
// with its kind's frames and key; tiles share its definition.
#include <gtest/gtest.h>

#include "gfx/sprite_flags.h"
#include "playfield/tile_cache.h"
#include "tests/playfield/tile_fixture.h"

namespace {

using TileCacheTest = TileTest;

// Ground sheets hold four frames, so index 5 is sheet 1 frame 1 and index 6 is sheet 1 frame 2.
// Both tiles therefore need one template, and the count stays at 1.
TEST_F(TileCacheTest, ATileSharesItsSheetsTemplateLoadedOnce) {
  TileCache& tiles = world_->Tiles();
  Sprite* a = tiles.GetTile(kTileGround, layer_, 10, 20, 200, 5);
  Sprite* b = tiles.GetTile(kTileGround, layer_, 40, 20, 201, 6);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(tiles.Count(kTileGround), 1);
  Sprite* pattern = tiles.Find(kTileGround, 1);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->layer, nullptr);  // never drawn itself
  EXPECT_EQ(a->def, pattern->def);
  EXPECT_EQ(b->def, pattern->def);
  EXPECT_EQ(a->frame, 1);
  EXPECT_EQ(b->frame, 2);
  EXPECT_EQ(a->layer, layer_);
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->y, 20);
  EXPECT_EQ(a->z, 200);
  EXPECT_EQ(a->h, 32);
}

// Lent sprites are reused rather than made anew: ReturnTiles takes them off the layer, and later
// loans hand them out in the order they were first lent. A reused sprite must lose its old
// definition, frame and flags.
TEST_F(TileCacheTest, LentTilesComeBackForTheNextRender) {
  TileCache& tiles = world_->Tiles();
  Sprite* a = tiles.LendTile(kTileGround, layer_, 10, 20, 200, 5);
  Sprite* b = tiles.LendTile(kTileShade, layer_, 0, 0, 250, 0, SpriteFlags::ALPHA_LAYER);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(tiles.LendTile(kTileGround, layer_, 0, 0, 0, -1), nullptr);
  EXPECT_EQ(a->def, tiles.Find(kTileGround, 1)->def);
  EXPECT_EQ(a->frame, 1);
  EXPECT_EQ(a->z, 200);
  EXPECT_EQ(b->flags, SpriteFlags::ALPHA_LAYER);
  tiles.ReturnTiles(layer_);
  EXPECT_EQ(layer_->Count(), 0);
  // The same two sprites again, made over from their new templates.
  Sprite* c = tiles.LendTile(kTileDecoration, layer_, 1, 2, 201, 0);
  // b was a shade with ALPHA_LAYER; as ground tile 6 it must have frame 2 and the flags of the
  // ground template alone.
  Sprite* d = tiles.LendTile(kTileGround, layer_, 3, 4, 200, 6);
  EXPECT_EQ(c, a);
  EXPECT_EQ(d, b);
  EXPECT_EQ(c->def, tiles.Find(kTileDecoration, 0)->def);
  EXPECT_EQ(d->frame, 2);
  EXPECT_EQ(d->flags, SpriteFlags::TRANS_COLOR);
  // d was lent after c but comes first, since its depth is 200 against 201.
  EXPECT_EQ(layer_->At(0), d);  // by depth
  tiles.ReturnTiles(layer_);
}

// Keyed kinds get TRANS_COLOR, while shades and kTileWall16 get no flag. The indices also cross
// sheets: background 4 at three frames a sheet is sheet 1 frame 1, and kTileWall16 index 16 at
// fifteen is sheet 1 frame 1.
TEST_F(TileCacheTest, TemplatesByKind) {
  const struct { int kind; int32_t index; uint32_t flags; int32_t frameHeight; } kRows[] = {
      {kTileBackground, 4, SpriteFlags::TRANS_COLOR, 32}, {kTileShade, 1, 0, 32},
      {kTileWall16, 16, 0, 16},                            {kTileObject, 54, SpriteFlags::TRANS_COLOR, 32},
      {kTileAnimObject, 2, SpriteFlags::TRANS_COLOR, 32}};
  for (const auto& r : kRows) {
    Sprite* tile = world_->Tiles().GetTile(r.kind, layer_, 0, 0, 0, r.index, SpriteRefList::kHitBox);
    ASSERT_NE(tile, nullptr) << r.kind;
    const Sprite* pattern = TemplateOf(r.kind, r.index);
    ASSERT_NE(pattern, nullptr) << r.kind;
    EXPECT_EQ(pattern->flags, r.flags) << r.kind;
    EXPECT_EQ(pattern->def->defFlags, r.flags) << r.kind;
    EXPECT_EQ(pattern->def->frameHeight, r.frameHeight) << r.kind;
    // The extra flag passed to GetTile reaches the tile but not the template, which other tiles
    // share.
    EXPECT_EQ(tile->flags, r.flags | SpriteRefList::kHitBox) << r.kind;
    EXPECT_TRUE(IsTile(tile, r.kind, r.index)) << r.kind;
  }
}

// In C++ -2 / 15 is 0, so division alone would put index -2 on sheet 0. A negative index has to be
// refused by its sign, before a template is loaded or a sprite enters the layer.
TEST_F(TileCacheTest, NegativeIndicesLoadNothing) {
  EXPECT_EQ(world_->Tiles().GetTile(kTileWall16, layer_, 0, 0, 0, -2), nullptr);
  EXPECT_EQ(world_->Tiles().GetTile(0, layer_, 0, 0, 0, 1), nullptr);
  EXPECT_EQ(layer_->Count(), 0);
  for (int kind = 0; kind < kTileKindCount; ++kind) EXPECT_EQ(world_->Tiles().Count(kind), 0);
}

// Tree index 9 at four frames a sheet is sheet 2 frame 1. A tile already handed out must stay
// drawable after its template is gone.
TEST_F(TileCacheTest, ClearDeletesTemplatesWhileTilesKeepTheirPicture) {
  TileCache& tiles = world_->Tiles();
  Sprite* tile = tiles.GetTile(kTileTree, layer_, 0, 0, 0, 9);
  const Bitmap* bitmap = tile->GetBitmap();
  tiles.Clear();
  EXPECT_EQ(tiles.Count(kTileTree), 0);
  EXPECT_EQ(tiles.Find(kTileTree, 2), nullptr);
  ASSERT_EQ(tile->GetBitmap(), bitmap);
  // Frame 1 starts at row 32. The point 5, 5 within it is neither on the dark edge nor a key hole
  // (5 * 3 + 5 = 20, and 20 % 11 is 9), so it has the plain sheet colour.
  EXPECT_EQ(bitmap->PixelAt(5, 32 + 5), tilefix::To565(tilefix::SheetColour(kTileTree, 2, 1)));
  tiles.GetTile(kTileTree, layer_, 0, 0, 0, 9);  // loads a new template of the cached sheet
  EXPECT_EQ(tiles.Count(kTileTree), 1);
}

// Add hands the template over to the cache, so the caller must not delete it, even when the kind
// is refused. Find returns null for a sheet not added, a kind without templates and a kind out of
// range.
TEST_F(TileCacheTest, AddAndFindBySheet) {
  TileCache& tiles = world_->Tiles();
  tiles.Add(NewStripedBitmapSprite("tiles/walls_3.bmp", 0, 32), kTileWall, 3);
  tiles.Add(NewStripedBitmapSprite("tiles/walls_5.bmp", 0, 32), kTileWall, 5);
  tiles.Add(NewStripedBitmapSprite("tiles/walls_5.bmp", 0, 32), 11, 5);  // no such kind: deleted
  ASSERT_NE(tiles.Find(kTileWall, 5), nullptr);
  EXPECT_NE(tiles.Find(kTileWall, 3), tiles.Find(kTileWall, 5));
  EXPECT_EQ(tiles.Find(kTileWall, 4), nullptr);
  EXPECT_EQ(tiles.Find(kTileObject, 5), nullptr);
  EXPECT_EQ(tiles.Find(-1, 5), nullptr);
}

}  // namespace
