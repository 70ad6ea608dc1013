/*
 * Gathers the sheets a level uses as bits in a table on the stack, then loads them. Each cell goes
 * through MarkCell, which turns its layer values into tile indexes, and Mark, which turns an index
 * into a sheet and sets that sheet's bit. PreloadMarked runs after the last cell and hands each
 * set bit to Preload.
 */
#include "playfield/level_tile_sheets.h"

#include <cstdint>

#include "game/world.h"
#include "gfx/layer.h"
#include "playfield/map_level.h"
#include "playfield/tile_kinds.h"

namespace {

constexpr int32_t kSetSheets = 1024;  // sheets a set holds; beyond them a sheet is preloaded at once
constexpr int32_t kWords = kSetSheets / 64;
constexpr int32_t kPreloadedKinds = kTileObject + 1;

struct SheetSets {
  uint64_t bits[kPreloadedKinds][kWords];
};

void Preload(World* world, int32_t kind, int32_t sheet) {
  if (world->Tiles().Find(kind, sheet) != nullptr) return;
  char name[48];
  if (TileSheetName(kind, sheet, name, sizeof name)) PreloadBitmap(name);
}

// The sheet of the tile of that index.
void Mark(World* world, SheetSets* sets, int32_t kind, int32_t index) {
  const int32_t sheet = TilePlaceOf(kind, index).sheet;
  if (sheet < 0) return;
  // Such a sheet has no bit, so Preload looks it up again for each tile that uses it.
  if (sheet >= kSetSheets) {
    Preload(world, kind, sheet);
    return;
  }
  // Sheet 130 sets bit 2 of word 2.
  sets->bits[kind][sheet / 64] |= uint64_t(1) << (sheet % 64);
}

void MarkWalls(World* world, SheetSets* sets, uint32_t walls) {
  const uint32_t form = WallForm(walls);
  if (form == kWallPlain && walls != 0) Mark(world, sets, kTileWall, int32_t(walls - 1));
  const int32_t set = Wall16Set(walls);
  if (form != kWallQuarters || set == 0) return;
  Mark(world, sets, kTileWall16, Wall16Index(set, 1));                  // the bases
  Mark(world, sets, kTileWall16, Wall16Index(set, kWall16Pieces + 1));  // the tops
}

void MarkCell(World* world, SheetSets* sets, const LevelCell& c) {
  // Background indexes step by three and tree indexes by four: background 2 marks index 3, tree
  // kind value 3 marks index 8.
  if (c.background != 0) Mark(world, sets, kTileBackground, (c.background - 1) * 3);
  if (c.tile != 0) Mark(world, sets, kTileGround, c.tile - 1);
  if (c.decoration != 0) Mark(world, sets, kTileDecoration, c.decoration - 1);
  if ((c.shade & 63) != 0) Mark(world, sets, kTileShade, (c.shade & 63) - 1);
  if ((c.trees & 31) != 0) Mark(world, sets, kTileTree, 4 * ((c.trees & 31) - 1));
  MarkWalls(world, sets, c.walls);
  if (c.object != 0) Mark(world, sets, kTileObject, c.object - 1);
}

void PreloadMarked(World* world, const SheetSets& sets) {
  for (int32_t kind = kTileKindFirst; kind < kPreloadedKinds; ++kind) {
    for (int32_t word = 0; word < kWords; ++word) {
      // Clearing the lowest set bit each round visits only marked sheets, and ctz never sees 0,
      // for which it is undefined. Word 2, bit 2 gives sheet 130 back.
      for (uint64_t bits = sets.bits[kind][word]; bits != 0; bits &= bits - 1) {
        Preload(world, kind, word * 64 + __builtin_ctzll(bits));
      }
    }
  }
}

}  // namespace

void CollectLevelTileSheets(World* world, const MapLevel* level) {
  if (world == nullptr || level == nullptr || level->cells == nullptr || !level->HasValidSides()) return;
  SheetSets sets = {};
  for (int32_t y = 0; y < level->height; ++y) {
    for (int32_t x = 0; x < level->width; ++x) MarkCell(world, &sets, *level->CellAt(x, y));
  }
  PreloadMarked(world, sets);
}
