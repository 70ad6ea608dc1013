// The ground of one map block (3 x 3 cells): backgrounds, tiles,
// decorations and shades of its cells drawn from the tile sheets into one
// bitmap, so that the frame loop draws a single sprite for it. The pieces
// are tiles of the World's tile cache placed in a scratch layer and
// rendered into the block's bitmap in depth order; pieces of the ring of
// cells around the block reach into it. Cell steps reseed the shared
// random generator (playfield/block_cells.h), so a block rebuilt later
// has the same pixels.
#pragma once

#include <cstdint>

class Layer;
class MapLevel;
class Sprite;
class World;

// A new sprite, in no layer, over a new unbanded bitmap of the block whose
// first cell is (cx, cy): 32 x min(3, width - cx) by 32 x min(3, height -
// cy) pixels, black where no piece lands, with the light noise of the level
// kind when the graphics quality setting is on. Its bitmap and definition
// are named "@block@<cx>@<cy>@" in their caches. The caller owns it. Null
// for a level without cells or a block outside the level.
Sprite* BuildGroundBlock(World* world, const MapLevel* level, int32_t cx, int32_t cy);

// The pieces of that block as tiles in layer, positioned in the block's
// pixels (what BuildGroundBlock renders); nothing outside the level.
void PlaceGroundPieces(World* world, const MapLevel* level, Layer* layer, int32_t cx, int32_t cy);
