// IsBlockedAt: the one collision test of the map. It decides whether a
// figure may stand with the centre of its 32 x 32 box at (px, py) in level
// pixels (the figure at top-left (x, y) is tested at (x + 16, y + 16)).
// Four kinds of obstacle count, in this order: the hero's body, the ground
// of the cells under the feet, the bodies of the level's people and
// monsters, and the drawn shapes of trees, walls and objects in the map
// blocks of gMapBlocks. Bodies are in the way closer than 18 pixels
// (Manhattan, between centres).
//
// The mover is the figure being moved, or null: it is never in its own way,
// and its sprite is left out of the shape tests. isPerson is 0 for the
// hero (precise tests over the blocks left, right and under the point),
// 1 for people and monsters (box tests in the one block under the point,
// whose groups must both be built). A level without cells blocks
// everywhere; so does a point in a block that is not built.
#pragma once

#include <cstdint>

class Creature;
class MapLevel;
struct LevelCell;

// 1 blocked, 0 free.
int IsBlockedAt(int32_t px, int32_t py, const Creature* mover, const MapLevel* level, int32_t isPerson);

// 1 when a figure may stand on a cell with this background value: values
// 1, 13, 14, 15, 19, 29, 37, 38 and 57 to 63 are not walkable; 0 (none),
// the other values up to 63 and every value above are.
int IsWalkableBackground(uint32_t background);
// 1 when the cell's ground stops a figure: no object, no tile, no walls in
// the low 24 bits and a background that is not walkable.
int CellStopsFeet(const LevelCell& cell);
