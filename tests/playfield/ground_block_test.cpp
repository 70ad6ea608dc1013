// Ground blocks: their sizes, the pieces of each pass (five or nine
// background pieces, the ring around the block, tiles, decorations,
// shades), the black ground, the light noise against a slow reference,
// identical rebuilds, the cache names and a pinned picture.
#include <gtest/gtest.h>

#include <vector>

#include "engine/fixed_math.h"
#include "engine/random.h"
#include "gfx/sprite_flags.h"
#include "playfield/block_cells.h"
#include "playfield/ground_block.h"
#include "tests/playfield/tile_fixture.h"

namespace {

using tilefix::SheetColour;
using tilefix::To565;

// Blocks made through Build are kept in blocks_ and freed by the fixture; pieces placed by
// PlaceGroundPieces go into the base fixture's layer_, where the tests read their positions and
// depths.
class GroundBlockTest : public TileTest {
 protected:
  // The layer's sprites whose positions are the given cell's pieces
  // (centre (px, py), offsets -10, 0, 10).
  std::vector<Sprite*> PiecesOfCell(int32_t px, int32_t py) const {
    // Cells lie 32 pixels apart, so the nearest piece of a neighbouring cell is 32 - 10 = 22 away
    // and can't match. The pieces come back in the layer's order, which the five-piece test
    // depends on.
    std::vector<Sprite*> out;
    for (int i = 0; i < layer_->Count(); ++i) {
      Sprite* s = layer_->At(i);
      const int32_t dx = s->x - px, dy = s->y - py;
      if ((dx == -10 || dx == 0 || dx == 10) && (dy == -10 || dy == 0 || dy == 10)) out.push_back(s);
    }
    return out;
  }
  // A 3 x 3 level with background 2 everywhere but the cells listed.
  MapLevel* Field(std::initializer_list<std::pair<int, uint8_t>> others) {
    // Cells are numbered row by row: number 6 is column 0, row 2, and number 4 is the middle cell,
    // whose pieces most of these tests look at.
    MapLevel* level = Level(3, 3);
    for (int i = 0; i < 9; ++i) level->CellAt(i % 3, i / 3)->background = 2;
    for (const auto& [at, b] : others) level->CellAt(at % 3, at / 3)->background = b;
    return level;
  }
  Sprite* Build(const MapLevel* level, int32_t cx, int32_t cy) {
    Sprite* block = BuildGroundBlock(world_, level, cx, cy);
    blocks_.push_back(block);
    return block;
  }
  void TearDown() override {
    // A built block is in no layer, so the fixture must delete it. A null kept from a refused
    // build does no harm here.
    for (Sprite* s : blocks_) delete s;
    TileTest::TearDown();
  }
  // A block of every pass: mixed backgrounds, tiles, decorations, shades.
  MapLevel* Mixed(uint32_t kind) {
    MapLevel* level = Level(5, 4);
    level->levelKind = kind;
    // Rows are y and columns x. A block at (1, 1) covers columns 1 to 3 and rows 1 to 3, so it
    // takes in the empty cell at (3, 2) and every tile, decoration and shade set below.
    const uint8_t backgrounds[4][5] = {{2, 2, 3, 3, 1}, {2, 1, 3, 3, 1}, {2, 2, 2, 0, 1}, {3, 3, 2, 2, 2}};
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 5; ++x) level->CellAt(x, y)->background = backgrounds[y][x];
    }
    level->CellAt(1, 1)->tile = 2;
    level->CellAt(2, 1)->tile = 7;
    level->CellAt(2, 1)->decoration = 2;
    level->CellAt(1, 2)->decoration = 1;
    level->CellAt(2, 2)->shade = 0xC1;
    level->CellAt(3, 1)->shade = 0x02;
    return level;
  }
  std::vector<Sprite*> blocks_;
};

// The light noise written straight from its formulas, over a copy.
void ReferenceNoise(std::vector<uint16_t>* pixels, int32_t w, int32_t h, uint32_t uid, uint32_t kind, int32_t cx,
                    int32_t cy) {
  // Both tables are indexed by the level kind and end at 5, so a caller must not come here with
  // kind 6.
  const int32_t amp[] = {250, 350, 100, 32, 48, 92}, off[] = {150, 270, 50, 16, 28, 50};
  // The noise depends on the order of the draws: eight for the coefficients, one at the start of
  // each row, then one for each new n. One draw more or less shifts everything after it.
  SRand(uid);
  int32_t c[4];
  for (int32_t& v : c) {
    // Gives 40000 to 70000 in steps of 3000; a second draw picks the sign.
    v = (Rand() % 11) * 3000 + 40000;
    if (Rand() % 2 == 1) v = -v;
  }
  // Kinds 0 to 2 add the noise to the channels, kinds 3 to 5 multiply by it.
  const bool adds = kind <= 2;
  const int32_t period = adds ? 12 : 10;
  for (int32_t y = 0; y < h; ++y) {
    // One value of n is held for a run of pixels, and s shifts where the runs begin in this row.
    // With a period of 12 and s = 5 new values are taken at x = 0, 7, 19, 31 and so on.
    const int32_t s = Rand() % period;
    int32_t n = 0;
    for (int32_t x = 0; x < w; ++x) {
      if (x == 0 || (x + s) % period == 0) {
        // The waves are computed from the pixel's place in the level, not in the block, so they
        // run on across block borders: x = 0 in a block at cx = 1 is gx = 32.
        const int32_t gx = x + 32 * cx, gy = y + 32 * cy;
        const int32_t a = FixSin(c[0] * gy + c[1] * gx);
        const int32_t b = FixSin(c[2] * gy + c[3] * gx + 90 * 65536);
        const int32_t t = (((a - b) / 2) * amp[kind] - off[kind]) / 65536;
        // The draw spreads n by up to 20 on both sides of the wave when adding, and by up to 5
        // when multiplying.
        n = adds ? Rand() % 41 + t - 20 : Rand() % 11 + t - 5;
      }
      // A zero leaves the whole run untouched, without even the checkerboard below. The skip comes
      // after the draw, so it doesn't disturb the random sequence.
      if (n == 0) continue;
      uint16_t& p = (*pixels)[size_t(y) * size_t(w) + size_t(x)];
      int32_t ch[3] = {(p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
      if (adds) {
        // Every second pixel gets 32 more, as a checkerboard. With n = 10 such a pixel has d = 42
        // and adds 6 to red, 7 to green and 5 to blue; after packing only green moves, by one
        // step.
        const int32_t d = ((x + y) % 2) * 32 + n;
        ch[0] += (d + 9) / 8;
        ch[1] += (d + 18) / 8;
        ch[2] += d / 8;
      } else {
        // Here 256 stands for no change. With n = -10 the factors alternate between 246 and 262,
        // and a channel of 200 becomes 192 or 204.
        const int32_t f = ((x + y) % 2) * 16 + n + 256;
        for (int32_t& v : ch) v = v * f / 256;
      }
      // Clamping has to come before packing, or a channel out of range would spill into its
      // neighbour's bits.
      for (int32_t& v : ch) v = v < 0 ? 0 : v > 255 ? 255 : v;
      p = uint16_t((ch[0] >> 3) << 11 | (ch[1] >> 2) << 5 | (ch[2] >> 3));
    }
  }
}

TEST_F(GroundBlockTest, SizesAtTheRightAndBottomEdges) {
  MapLevel* level = Level(7, 5);
  // A full block is 3 cells of 32 pixels, cut off at the level's edge: cx = 6 of 7 columns leaves
  // one cell, 32 wide, and cy = 3 of 5 rows leaves two, 64 high.
  const struct { int32_t cx, cy, w, h; } kRows[] = {{0, 0, 96, 96}, {6, 0, 32, 96}, {3, 3, 96, 64}, {6, 3, 32, 64}};
  for (const auto& r : kRows) {
    Sprite* block = Build(level, r.cx, r.cy);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetBitmap()->width, r.w) << r.cx << "," << r.cy;
    EXPECT_EQ(block->GetBitmap()->height, r.h) << r.cx << "," << r.cy;
    EXPECT_FALSE(block->GetBitmap()->IsBanded());
    EXPECT_EQ(block->layer, nullptr);
  }
  // Column 7 and row 5 are the first ones outside a 7 x 5 level.
  EXPECT_EQ(BuildGroundBlock(world_, level, 7, 0), nullptr);
  EXPECT_EQ(BuildGroundBlock(world_, level, 0, 5), nullptr);
  EXPECT_EQ(BuildGroundBlock(world_, AddLevel(0x78, 3, 3), 0, 0), nullptr);  // no cells
}

TEST_F(GroundBlockTest, ACellAmongItsLikeDrawsFiveOverlappingPieces) {
  // Three is one short of the four differing neighbours that give nine pieces in the next test.
  const MapLevel* level = Field({{0, 3}, {2, 3}, {6, 3}});  // three neighbours differ
  PlaceGroundPieces(world_, level, layer_, 0, 0);
  const std::vector<Sprite*> pieces = PiecesOfCell(32, 32);
  ASSERT_EQ(pieces.size(), 5u);
  // Seeds the generator as for cell (1, 1) to repeat its draw. It must come after
  // PlaceGroundPieces and right before Rand.
  SeedCell(1, 1, 0);
  int32_t r = Rand();
  const int32_t kOffsets[5][2] = {{-10, -10}, {-10, 10}, {0, 0}, {10, -10}, {10, 10}};
  for (int i = 0; i < 5; ++i) {
    const Sprite* p = pieces[size_t(i)];
    EXPECT_EQ(p->x - 32, kOffsets[i][0]) << i;
    EXPECT_EQ(p->y - 32, kOffsets[i][1]) << i;
    EXPECT_EQ(p->z, 2 + 101) << i;
    // A single draw picks all five variants, losing two bits after each piece: r = 27 gives 27, 6,
    // 1, 0, 0 and so variants 0, 0, 1, 0, 0. Background 2 owns templates 3 to 5.
    EXPECT_TRUE(IsTile(p, kTileBackground, 3 + r % 3)) << i;
    r /= 4;
  }
}

TEST_F(GroundBlockTest, FourDifferingNeighboursGiveNinePiecesTheForeignOnesBeneath) {
  // Neighbours up-left, up, up-right and left have background 1; the left
  // column of pieces, and the top row, take it at depth 100.
  const MapLevel* level = Field({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
  PlaceGroundPieces(world_, level, layer_, 0, 0);
  const std::vector<Sprite*> pieces = PiecesOfCell(32, 32);
  ASSERT_EQ(pieces.size(), 9u);
  for (const Sprite* p : pieces) {
    // The bottom left piece at (22, 42) faces the down-left neighbour, which has background 2, so
    // it stays the cell's own.
    const bool foreign = p->y == 22 || (p->x == 22 && p->y == 32);
    EXPECT_EQ(p->z, foreign ? 100 : 103) << p->x << "," << p->y;
    // The nine pieces use the first template of their background, with no random variant.
    EXPECT_EQ(p->def, TemplateOf(kTileBackground, foreign ? 0 : 3)->def) << p->x << "," << p->y;
  }
}

TEST_F(GroundBlockTest, EmptyNeighboursGiveNoPiece) {
  const MapLevel* level = Field({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  PlaceGroundPieces(world_, level, layer_, 0, 0);
  const std::vector<Sprite*> pieces = PiecesOfCell(32, 32);
  // Of nine pieces the four facing empty cells are missing, which leaves 9 - 4 = 5, all of them at
  // the cell's own depth.
  EXPECT_EQ(pieces.size(), 5u);
  for (const Sprite* p : pieces) EXPECT_EQ(p->z, 103);
}

TEST_F(GroundBlockTest, TheRingAroundTheBlockReachesInWithinTheLevel) {
  MapLevel* level = Level(6, 3);
  for (int32_t x = 0; x < 6; ++x) level->CellAt(x, 0)->background = 2;
  PlaceGroundPieces(world_, level, layer_, 3, 0);
  int ring = 0;
  for (int i = 0; i < layer_->Count(); ++i) {
    const Sprite* s = layer_->At(i);
    EXPECT_GE(s->x, -42);
    // Cell 5, the last one, has its centre at 64 and its pieces up to 74. A cell 6 would start at
    // 96 - 10 = 86, so the bound still shuts out anything beyond the level.
    EXPECT_LE(s->x, 74 + 10);
    // The block's own first cell reaches left to -10 at most, while cell 2 has its centre at -32.
    ring += s->x < -10 ? 1 : 0;  // pieces of cell 2, left of the block
  }
  EXPECT_GT(ring, 0);
  layer_->DeleteAllSprites();
  PlaceGroundPieces(world_, level, layer_, 0, 0);  // no ring left of the level
  for (int i = 0; i < layer_->Count(); ++i) EXPECT_GE(layer_->At(i)->x, -10);
}

TEST_F(GroundBlockTest, TilesDecorationsAndShadesByTheirPass) {
  MapLevel* level = Level(3, 1);
  level->CellAt(0, 0)->tile = 6;
  level->CellAt(1, 0)->decoration = 2;
  // The top two bits choose the blend and its strength, the low six the shade, counted from 1:
  // 0x82 is a darkening of 6 with template 1. Tiles and decorations also count from 1, as 0 means
  // none.
  const uint8_t shades[4] = {0x01, 0x41, 0x82, 0xC2};
  const struct { uint32_t blend; int32_t alpha; } kBlends[4] = {
      {SpriteFlags::BLT_LIGHTEN, 12}, {SpriteFlags::BLT_LIGHTEN, 6}, {SpriteFlags::BLT_DARKEN, 6},
      {SpriteFlags::BLT_DARKEN, 12}};
  for (int i = 0; i < 4; ++i) {
    level->CellAt(2, 0)->shade = shades[i];
    layer_->DeleteAllSprites();
    PlaceGroundPieces(world_, level, layer_, 0, 0);
    ASSERT_EQ(layer_->Count(), 3);
    const Sprite* tile = layer_->At(0);
    const Sprite* decoration = layer_->At(1);
    const Sprite* shade = layer_->At(2);
    EXPECT_TRUE(IsTile(tile, kTileGround, 5));
    EXPECT_EQ(tile->z, 200);
    EXPECT_TRUE(IsTile(decoration, kTileDecoration, 1));
    EXPECT_EQ(decoration->z, 201);
    EXPECT_EQ(decoration->x, 32);
    EXPECT_TRUE(IsTile(shade, kTileShade, (shades[i] & 63) - 1)) << i;
    EXPECT_EQ(shade->z, 250);
    EXPECT_EQ(shade->x, 64);
    EXPECT_EQ(shade->flags, SpriteFlags::ALPHA_LAYER | kBlends[i].blend) << i;
    EXPECT_EQ(shade->alpha, kBlends[i].alpha) << i;
  }
}

TEST_F(GroundBlockTest, WhereNoPieceLandsTheBlockIsBlack) {
  MapLevel* level = Level(3, 3);
  level->CellAt(0, 0)->background = 2;
  const Bitmap* b = Build(level, 0, 0)->GetBitmap();
  // The check starts at 48 instead of 32 because the outer pieces of cell (0, 0) are shifted by 10
  // and may reach past its own 32 pixels.
  for (int32_t y = 48; y < 96; ++y) {
    for (int32_t x = 48; x < 96; ++x) ASSERT_EQ(b->PixelAt(x, y), 0) << x << "," << y;
  }
  EXPECT_NE(b->PixelAt(16, 16), 0);
}

TEST_F(GroundBlockTest, RenderedInDepthOrder) {
  MapLevel* level = Level(1, 1);
  level->CellAt(0, 0)->background = 2;
  level->CellAt(0, 0)->tile = 3;
  const Bitmap* b = Build(level, 0, 0)->GetBitmap();
  EXPECT_EQ(b->PixelAt(5, 5), To565(SheetColour(kTileGround, 0, 2)));  // the tile covers the background
}

TEST_F(GroundBlockTest, LightNoiseMatchesItsFormulasForEveryLevelKind) {
  for (uint32_t kind = 0; kind <= 6; ++kind) {
    MapLevel* level = Mixed(kind);
    world_->Settings().graphicsQuality = 0;
    std::vector<uint16_t> expected = Pixels(Build(level, 1, 1)->GetBitmap());
    const std::vector<uint16_t> plain = expected;
    world_->Settings().graphicsQuality = 1;
    const Bitmap* noisy = Build(level, 1, 1)->GetBitmap();
    // Quality 0 gave the picture without noise, which the reference now alters in place. Kind 6
    // gets no noise and must stay as it is.
    if (kind <= 5) ReferenceNoise(&expected, noisy->width, noisy->height, level->Uid(), kind, 1, 1);
    EXPECT_EQ(Pixels(noisy), expected) << "kind " << kind;
    // Keeps the comparison above from passing on noise that changes nothing.
    EXPECT_EQ(Pixels(noisy) != plain, kind <= 5) << "kind " << kind;
    EXPECT_EQ(Pixels(Build(level, 1, 1)->GetBitmap()), Pixels(noisy)) << "rebuilt, kind " << kind;
    level->FreeCells();
  }
}

TEST_F(GroundBlockTest, TheBlockIsNamedInBothCaches) {
  Sprite* block = Build(Mixed(0), 2, 1);
  const int b = gBitmapCache->Find("@block@2@1@", 0);
  const int d = gSpriteDefCache->Find("@block@2@1@", 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(d, 0);
  EXPECT_EQ(gBitmapCache->ObjectAt(b), block->GetBitmap());
  EXPECT_EQ(gSpriteDefCache->ObjectAt(d), block->def);
}

TEST_F(GroundBlockTest, AMixedBlockIsPinned) {
  MapLevel* level = Mixed(1);
  // The first value covers pieces and noise, the second the pieces alone. If only the first one
  // changes, the noise did; if both change, look at the placing or drawing first.
  world_->Settings().graphicsQuality = 1;
  EXPECT_EQ(Crc(Build(level, 1, 1)->GetBitmap()), 3607182235u);
  world_->Settings().graphicsQuality = 0;
  EXPECT_EQ(Crc(Build(level, 1, 1)->GetBitmap()), 261015722u);
}

}  // namespace
