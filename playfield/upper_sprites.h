// The standing objects of one map block (3 x 3 cells): trees, walls and
// objects, and the animated objects, as tiles of the World's tile cache
// placed in the object layer, each listed in a sprite group (record words:
// depth 0, zoom 1024). Depths sort them against the walking figures (a
// figure stands at y + 1002, objects of cell row r at 32r + 1002, what
// always covers figures at 10000 and more); the hit bits of SpriteRefList
// make them obstacles for the collision. The trees are scattered by the
// shared random generator, reseeded per cell (playfield/block_cells.h).
//
// A piece whose tile index would be negative (a tree of kind 0 with a
// count, a sixteen-pixel wall of set 0) draws and blocks nothing. The
// groups belong to the caller, the sprites to the layer: delete both with
// Layer::DeleteSpriteList.
#pragma once

#include <cstdint>

class Layer;
class MapLevel;
class SpriteRefList;
class World;

// Trees, walls and objects of the block whose first cell is (cx, cy); an
// empty group for a block outside the level or a level without cells.
SpriteRefList* BuildUpperSprites(World* world, const MapLevel* level, Layer* layer, int32_t cx, int32_t cy);
// The block's animated objects, showing frame phase (0..3; other values
// count modulo 4).
SpriteRefList* BuildAnimObjectSprites(World* world, const MapLevel* level, Layer* layer, int32_t cx,
                                      int32_t cy, int32_t phase);
