/*
 * Paints the ground of a map block in four passes over its cells, each turning one value of a cell
 * into sheet pieces placed as tiles in a layer. BuildGroundBlock borrows spare tiles into a
 * scratch layer, renders that layer onto a black sprite, hands the tiles back, then adds noise and
 * names. PlaceGroundPieces runs the same passes into the caller's layer and leaves the tiles
 * there. GroundBuild carries the tile cache, layer, level and block origin through the passes, and
 * each cell step seeds the shared generator before it places anything.
 */
#include "playfield/ground_block.h"

#include <cstdio>
#include <cstring>

#include "game/world.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/sprite_flags.h"
#include "playfield/block_cells.h"
#include "playfield/light_noise.h"
#include "playfield/tile_kinds.h"

namespace {

enum GroundPass : int32_t { kPassBackground = 0, kPassGround = 1, kPassDecoration = 2, kPassShade = 3 };

constexpr int32_t kPieceStep = 10;           // background pieces lie 10 pixels apart
constexpr int32_t kForeignDepth = 100;       // a neighbour's background, beneath
// Background 1 lies at 102 and background 2 at 103, so where pieces overlap the higher value
// covers the lower; values below 99 stay under the ground at 200.
constexpr int32_t kBackgroundDepth = 101;    // + the background value
constexpr int32_t kGroundDepth = 200;
constexpr int32_t kDecorationDepth = 201;
constexpr int32_t kShadeDepth = 250;
constexpr int kFewNeighbours = 4;            // below this many differing neighbours: five pieces
constexpr int32_t kFivePieces[5][2] = {{-10, -10}, {-10, 10}, {0, 0}, {10, -10}, {10, 10}};

struct ShadeBlend {
  uint32_t flags;
  int32_t alpha;
};
// By the shade's top two bits.
constexpr ShadeBlend kShadeBlends[4] = {
    {SpriteFlags::BLT_LIGHTEN, 12}, {SpriteFlags::BLT_LIGHTEN, 6},
    {SpriteFlags::BLT_DARKEN, 6},   {SpriteFlags::BLT_DARKEN, 12}};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

struct GroundBuild {
  TileCache* tiles;
  Layer* layer;
  const MapLevel* level;
  int32_t cx, cy;
  bool lent;  // the tiles are the cache's spares (a render of our own)

  // Coordinates past an edge read the nearest edge cell, so neighbours of border cells need no
  // special case. The level must have at least one cell, which the empty-span checks in both entry
  // points ensure.
  const LevelCell& CellNear(int32_t x, int32_t y) const {
    return *level->CellAt(Clamp(x, 0, level->width - 1), Clamp(y, 0, level->height - 1));
  }
  // Relative to the block's first cell, so the ring column at cx - 1 lands at -32 and only its
  // overhang reaches the bitmap.
  int32_t PixelX(int32_t x) const { return (x - cx) * kTilePixels; }
  int32_t PixelY(int32_t y) const { return (y - cy) * kTilePixels; }
  Sprite* Piece(int32_t kind, int32_t px, int32_t py, int32_t z, int32_t index, uint32_t mask = 0) const {
    return lent ? tiles->LendTile(kind, layer, px, py, z, index, mask)
                : tiles->GetTile(kind, layer, px, py, z, index, mask);
  }
};

// The cell itself adds nothing, so the count runs from 0 to 8. At the level's corner (0, 0)
// clamping reads cells (1, 0) and (0, 1) twice: if both and (1, 1) differ, the count is 5 and the
// cell gets nine pieces.
int DifferingNeighbours(const GroundBuild& g, int32_t x, int32_t y, uint8_t b) {
  int n = 0;
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) n += g.CellNear(x + dx, y + dy).background != b ? 1 : 0;
  }
  return n;
}

// Each background has three variants in a row on the sheet: background 2 with r = 7 gives 3 + 1 =
// 4. Background 0 has no pieces and must not get here.
int32_t BackgroundIndex(int32_t background, int32_t r) { return (background - 1) * 3 + r % 3; }

// Five overlapping pieces of the cell's own background.
void FivePieces(const GroundBuild& g, int32_t px, int32_t py, uint8_t b) {
  // One draw serves all five pieces, each using what is left after dividing by 4: r = 100 goes
  // 100, 25, 6, 1, 0 and picks variants 1, 1, 0, 1, 0.
  int32_t r = Rand();
  for (const auto& at : kFivePieces) {
    g.Piece(kTileBackground, px + at[0], py + at[1], b + kBackgroundDepth, BackgroundIndex(b, r));
    r /= 4;
  }
}

// Nine pieces, each of the neighbour in its direction: its own background
// on top, a foreign one beneath in the lower of the two values.
void NinePieces(const GroundBuild& g, int32_t x, int32_t y, int32_t px, int32_t py, uint8_t b) {
  for (int32_t col = -1; col <= 1; ++col) {
    int32_t r = Rand();
    for (int32_t row = -1; row <= 1; ++row) {
      const uint8_t v = g.CellNear(x + col, y + row).background;
      const int32_t ox = px + col * kPieceStep, oy = py + row * kPieceStep;
      if (v == b) {
        g.Piece(kTileBackground, ox, oy, b + kBackgroundDepth, BackgroundIndex(b, r));
      } else if (v != 0) {
        // The lower value is used from both sides of a border: a 2 beside a 3 and a 3 beside a 2
        // both lay background 2 here. An empty neighbour gets no piece.
        g.Piece(kTileBackground, ox, oy, kForeignDepth, BackgroundIndex(v < b ? v : b, r));
      }
      // Divided even when no piece was placed, so a row's variant does not depend on whether the
      // rows above it were empty.
      r /= 4;
    }
  }
}

void BackgroundCell(const GroundBuild& g, int32_t x, int32_t y) {
  SeedCell(x, y, kPassBackground);
  const uint8_t b = g.level->CellAt(x, y)->background;
  if (b == 0) return;
  if (DifferingNeighbours(g, x, y, b) < kFewNeighbours) {
    FivePieces(g, g.PixelX(x), g.PixelY(y), b);
  } else {
    NinePieces(g, x, y, g.PixelX(x), g.PixelY(y), b);
  }
}

void GroundCell(const GroundBuild& g, int32_t x, int32_t y) {
  SeedCell(x, y, kPassGround);
  const uint8_t t = g.level->CellAt(x, y)->tile;
  if (t != 0) g.Piece(kTileGround, g.PixelX(x), g.PixelY(y), kGroundDepth, t - 1);
}

void DecorationCell(const GroundBuild& g, int32_t x, int32_t y) {
  SeedCell(x, y, kPassDecoration);
  const uint8_t d = g.level->CellAt(x, y)->decoration;
  if (d != 0) g.Piece(kTileDecoration, g.PixelX(x), g.PixelY(y), kDecorationDepth, d - 1);
}

void ShadeCell(const GroundBuild& g, int32_t x, int32_t y) {
  SeedCell(x, y, kPassShade);
  const uint8_t s = g.level->CellAt(x, y)->shade;
  // The low six bits are the piece plus one and the top two the blend: 133 is piece 4 with blend
  // 2, darken at 6. Without a piece the blend bits have no effect.
  if ((s & 63) == 0) return;
  const ShadeBlend& blend = kShadeBlends[s >> 6];
  Sprite* shade = g.Piece(kTileShade, g.PixelX(x), g.PixelY(y), kShadeDepth, (s & 63) - 1,
                          SpriteFlags::ALPHA_LAYER | blend.flags);
  if (shade != nullptr) shade->SetAlpha(blend.alpha);
}

using CellStep = void (*)(const GroundBuild& g, int32_t x, int32_t y);

void EachCell(const GroundBuild& g, const CellSpan& span, CellStep step) {
  for (int32_t y = span.y0; y < span.y1; ++y) {
    for (int32_t x = span.x0; x < span.x1; ++x) step(g, x, y);
  }
}

// The block and one ring of cells around it, within the level.
CellSpan WithRing(const MapLevel& level, const CellSpan& own) {
  // Spans exclude their end: columns 3 to 6 widen to 2 to 7, while a span starting at 0 or ending
  // at the level's width stays there.
  return CellSpan{own.x0 > 0 ? own.x0 - 1 : 0, own.y0 > 0 ? own.y0 - 1 : 0,
                  own.x1 < level.width ? own.x1 + 1 : level.width,
                  own.y1 < level.height ? own.y1 + 1 : level.height};
}

Sprite* BlackBlock(int32_t w, int32_t h) {
  Sprite* block = new Sprite();
  block->CreateBitmap(w, h, false);
  Bitmap* bitmap = block->GetBitmap();
  // Clears w x h 16-bit pixels as one run, which relies on rows without padding.
  memset(bitmap->pixels, 0, sizeof(uint16_t) * size_t(w) * size_t(h));
  return block;
}

void NameBlock(Sprite* block, int32_t cx, int32_t cy) {
  char name[40];
  // Two negative ten-digit numbers make 31 characters, so 40 bytes hold any pair.
  snprintf(name, sizeof name, "@block@%d@%d@", int(cx), int(cy));
  if (gBitmapCache != nullptr) gBitmapCache->Rename(block->GetBitmap(), name);
  if (gSpriteDefCache != nullptr) gSpriteDefCache->Rename(block->def, name);
}

void PlacePieces(const GroundBuild& g) {
  const CellSpan own = BlockSpan(*g.level, g.cx, g.cy);
  // Only backgrounds need the ring, since their pieces are shifted by up to 10 pixels and spill
  // into the next cell.
  EachCell(g, WithRing(*g.level, own), BackgroundCell);
  EachCell(g, own, GroundCell);
  EachCell(g, own, DecorationCell);
  EachCell(g, own, ShadeCell);
}

}  // namespace

void PlaceGroundPieces(World* world, const MapLevel* level, Layer* layer, int32_t cx, int32_t cy) {
  if (world == nullptr || level == nullptr || layer == nullptr) return;
  if (BlockSpan(*level, cx, cy).Empty()) return;
  PlacePieces(GroundBuild{&world->Tiles(), layer, level, cx, cy, false});
}

Sprite* BuildGroundBlock(World* world, const MapLevel* level, int32_t cx, int32_t cy) {
  if (world == nullptr || level == nullptr) return nullptr;
  const CellSpan own = BlockSpan(*level, cx, cy);
  if (own.Empty()) return nullptr;
  const int32_t w = own.Columns() * kTilePixels, h = own.Rows() * kTilePixels;
  Layer scratch;
  scratch.SetSize(w, h);
  Sprite* block = BlackBlock(w, h);
  PlacePieces(GroundBuild{&world->Tiles(), &scratch, level, cx, cy, true});
  scratch.RenderInto(block, 0, 0, w, h);
  // The borrowed tiles must stay in the layer until it has been rendered and go back before
  // scratch is destroyed at the end of this function.
  world->Tiles().ReturnTiles(&scratch);
  if (world->Settings().graphicsQuality != 0) {
    AddLightNoise(block->GetBitmap(), level->Uid(), level->levelKind, cx, cy);
  }
  NameBlock(block, cx, cy);
  return block;
}
