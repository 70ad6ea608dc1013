/*
 * Builds the sprites of a block's trees, walls and objects and, in a separate group, its animated
 * objects. Both builders hand BuildGroup a list of cell steps. Each step runs over the whole block
 * before the next begins; a drawing step reads the cell, works out depth and hit bits, and adds
 * tiles through UpperBuild::Tile. The sprites go into the layer, and the returned group lists
 * them.
 */
#include "playfield/upper_sprites.h"

#include <initializer_list>

#include "engine/random.h"
#include "game/world.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/block_cells.h"
#include "playfield/tile_kinds.h"

namespace {

enum UpperPass : int32_t { kPassTrees = 3, kPassWalls = 4, kPassReseedOnly = 5, kPassAnimated = 6 };

// Greater depths lie in front, so adding a row's top pixel lets lower rows cover those behind; the
// extra 10000 puts a tile above every figure.
constexpr int32_t kFigureDepth = 1002;      // + the cell row's top pixel
constexpr int32_t kTreeDepth = 1000;        // + the tree's foot, - its height
constexpr int32_t kWall16Depth = 1001;
constexpr int32_t kWall16AboveDepth = 10000;
constexpr int32_t kAboveDepth = 10000;      // + a figure's depth
constexpr int32_t kFlatDepth = 1002;
constexpr int32_t kAnimFlatDepth = 999;
constexpr int32_t kTreesPerCell = 4;
constexpr int32_t kDrawsPerTree = 3;
constexpr int32_t kAnimFrames = 4;
constexpr int32_t kHalf = kTilePixels / 2;

constexpr uint32_t kBox = SpriteRefList::kHitBox;
constexpr uint32_t kPixel = SpriteRefList::kHitBox | SpriteRefList::kHitPixel;
constexpr uint32_t kDiamond = SpriteRefList::kHitDiamond;

struct Placement {
  int32_t z;
  uint32_t hitBits;
};

struct UpperBuild {
  TileCache* tiles;
  Layer* layer;
  const MapLevel* level;
  SpriteRefList* group;
  int32_t frame;  // of the animated objects

  void Tile(int32_t kind, int32_t x, int32_t y, int32_t index, const Placement& p) const {
    // A negative index or a kind without sheets gives null and adds nothing; the hit bits travel
    // as extra sprite flags.
    if (Sprite* tile = tiles->GetTile(kind, layer, x, y, p.z, index, p.hitBits)) {
      group->Add(tile, 0, kUnzoomed, 0, 0);
    }
  }
};

// Objects and animated objects by their kind, in cell row y.
Placement ObjectPlacement(uint8_t kind, int32_t y) {
  const int32_t row = kTilePixels * y;
  switch (kind) {
    case 0: return Placement{row + kFigureDepth, kBox};
    case 2: return Placement{kFlatDepth, 0};
    case 3: return Placement{row + kFigureDepth, kDiamond};
    // In row 3 this is 96 + 10000 + 1002 = 11098, against 1098 for class 0.
    case 4: return Placement{row + kAboveDepth + kFigureDepth, 0};
    default: return Placement{row + kFigureDepth, kPixel};
  }
}

Placement WallPlacement(uint8_t kind, int32_t y) {
  const int32_t row = kTilePixels * y;
  switch (kind) {
    case 0: return Placement{row + kFigureDepth, kBox};
    case 1: return Placement{row + kFigureDepth, kPixel};
    // One row back: in row 3 the depth is 1066, not 1098, so standing tiles of the same row cover
    // it.
    case 2: return Placement{row - kTilePixels + kFigureDepth, 0};
    case 4: return Placement{row + kAboveDepth + kFigureDepth, 0};
    default: return Placement{row + kFigureDepth, 0};
  }
}

// Always twelve draws: three for each tree, present or missing.
void TreesCell(const UpperBuild& b, int32_t x, int32_t y) {
  SeedCell(x, y, kPassTrees);
  const uint8_t trees = b.level->CellAt(x, y)->trees;
  // The low five bits are the kind, the top two the count: 133 is two trees of kind 5.
  const int32_t kind = trees & 31, count = trees >> 6;
  const Placement base{0, TreeFlagOf(uint32_t(kind)) == 1 ? 0 : kBox};
  for (int32_t i = 0; i < count; ++i) {
    // The draws keep the order foot, variant, x; another order would move the trees and change
    // their look. They come before the test for kind 0, so that kind uses up its draws as well.
    const int32_t ty = kTilePixels * y + Rand() % kTilePixels - kHalf;
    const int32_t variant = Rand() % kTreesPerCell;
    const int32_t tx = kTilePixels * x + Rand() % kTilePixels - kHalf;
    if (kind == 0) continue;
    // With y 2, a first draw of 10 and kind 7, the foot is 58 and the depth 58 - 6 + 1000 = 1052.
    const Placement p{ty - TreeHeightOf(uint32_t(kind)) + kTreeDepth, base.hitBits};
    // Each kind has four variants: kind 5, variant 2 is index 18, frame 2 of sheet 4.
    b.Tile(kTileTree, tx, ty, kTreesPerCell * kind - kTreesPerCell + variant, p);
  }
  for (int32_t i = 0; i < (kTreesPerCell - count) * kDrawsPerTree; ++i) Rand();
}

void PlainWall(const UpperBuild& b, uint32_t wall, int32_t x, int32_t y) {
  // Wall numbers start at 1, tile indexes at 0.
  b.Tile(kTileWall, kTilePixels * x, kTilePixels * y, int32_t(wall - 1), WallPlacement(WallKindOf(wall), y));
}

// Four quarters of 16 x 16, each a piece of set s: pieces 1-15 stand among
// the figures, 16-30 above them; a lower top piece under an empty upper
// quarter is no obstacle (the top of a wall seen from behind).
void SixteenPixelWall(const UpperBuild& b, uint32_t wall, int32_t x, int32_t y) {
  const int32_t set = Wall16Set(wall);
  if (set == 0) return;
  for (uint32_t q = 0; q < 4; ++q) {
    const int32_t piece = Wall16Piece(wall, q);
    if (piece == 0) continue;
    const bool above = piece > kWall16Pieces;
    // q - 2 is the quarter directly above; q >= 2 is tested first because q is unsigned and would
    // wrap.
    const bool openBehind = q >= 2 && above && Wall16Piece(wall, q - 2) == 0;
    const Placement p{kTilePixels * y + (above ? kWall16AboveDepth : kWall16Depth), openBehind ? 0 : kBox};
    // Bit 0 of q is the column, bit 1 the row. Piece 20 of set 2 is index 49, frame 4 of sheet 3.
    b.Tile(kTileWall16, kTilePixels * x + kHalf * int32_t(q & 1), kTilePixels * y + kHalf * int32_t(q >> 1),
           Wall16Index(set, piece), p);
  }
}

void WallsAndObjectCell(const UpperBuild& b, int32_t x, int32_t y) {
  SeedCell(x, y, kPassWalls);
  const LevelCell& cell = *b.level->CellAt(x, y);
  const uint32_t form = WallForm(cell.walls);
  // Form 0 also covers a cell without a wall, hence the test against 0.
  if (cell.walls != 0 && form == kWallPlain) PlainWall(b, cell.walls, x, y);
  if (form == kWallQuarters) SixteenPixelWall(b, cell.walls, x, y);
  if (cell.object != 0) {
    b.Tile(kTileObject, kTilePixels * x, kTilePixels * y, cell.object - 1, ObjectPlacement(ObjectKindOf(cell.object), y));
  }
}

void ReseedOnly(const UpperBuild&, int32_t x, int32_t y) { SeedCell(x, y, kPassReseedOnly); }
void ReseedAnimated(const UpperBuild&, int32_t x, int32_t y) { SeedCell(x, y, kPassAnimated); }

// Placed as objects are, except that flat ones lie beneath everything.
void AnimatedCell(const UpperBuild& b, int32_t x, int32_t y) {
  SeedCell(x, y, kPassAnimated);
  const uint8_t a = b.level->CellAt(x, y)->animatedObject;
  if (a == 0) return;
  const uint8_t kind = AnimObjectKindOf(a);
  Placement p = ObjectPlacement(kind, y);
  if (kind == 2) p.z = kAnimFlatDepth;
  // Animated object 3 in frame 2 is index 10, frame 2 of sheet 2.
  b.Tile(kTileAnimObject, kTilePixels * x, kTilePixels * y, kAnimFrames * (a - 1) + b.frame, p);
}

using CellStep = void (*)(const UpperBuild& b, int32_t x, int32_t y);

void EachCell(const UpperBuild& b, const CellSpan& span, CellStep step) {
  for (int32_t y = span.y0; y < span.y1; ++y) {
    for (int32_t x = span.x0; x < span.x1; ++x) step(b, x, y);
  }
}

SpriteRefList* BuildGroup(World* world, const MapLevel* level, Layer* layer, int32_t cx, int32_t cy,
                          int32_t frame, std::initializer_list<CellStep> steps) {
  SpriteRefList* group = new SpriteRefList;
  // A null argument gives an empty group, not null.
  if (world == nullptr || level == nullptr || layer == nullptr) return group;
  const CellSpan span = BlockSpan(*level, cx, cy);
  const UpperBuild b{&world->Tiles(), layer, level, group, frame};
  for (CellStep step : steps) EachCell(b, span, step);
  return group;
}

}  // namespace

SpriteRefList* BuildUpperSprites(World* world, const MapLevel* level, Layer* layer, int32_t cx, int32_t cy) {
  // The two reseeding steps add no sprites; they run last, so the final SeedCell call is for the
  // block's last cell and pass 6.
  return BuildGroup(world, level, layer, cx, cy, 0, {TreesCell, WallsAndObjectCell, ReseedOnly, ReseedAnimated});
}

SpriteRefList* BuildAnimObjectSprites(World* world, const MapLevel* level, Layer* layer, int32_t cx,
                                      int32_t cy, int32_t phase) {
  // The unsigned remainder keeps the frame in 0..3 even for a negative phase: -1 gives 3.
  return BuildGroup(world, level, layer, cx, cy, int32_t(uint32_t(phase) % kAnimFrames), {AnimatedCell});
}
