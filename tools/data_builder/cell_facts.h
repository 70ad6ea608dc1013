// What the builder knows about a map cell's values: which tile sheet each
// layer value draws from (and that it is a value a cell can hold at all),
// whether the hero can stand on a cell, and whether a switch can act on
// it. The obstacle facts are those data/tiles/README.md lists for the
// demo's values (which values block, lie flat or stand above figures);
// values it does not list count as obstacles, so a walkability check
// never passes a cell the game might block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "playfield/level_cell.h"

namespace databuild {

// The sixteen-pixel wall value of a set (1..63) and four pieces (0..30:
// upper left, upper right, lower left, lower right; 0 empty).
uint32_t Walls16Value(uint32_t set, const uint32_t (&pieces)[4]);
bool IsWalls16(uint32_t walls);

// Why a layer holds no such value ("" when it can): the ranges the game's
// cell fields and kind tables cover. A sixteen-pixel wall needs a set of
// 1..63 (set 0 would draw from sheet -2) and pieces 1..30 (piece 31 draws
// the next set's first piece), and bits 30-31 2; a plain wall 1..360 with
// bits 30-31 clear; trees a kind of 1..31 and 1..3 trees (bit 5 clear).
std::string LayerValueProblem(uint32_t layer, uint32_t value);

// The tile sheets ("tiles/objects_54.bmp") a layer value draws from.
std::vector<std::string> SheetsOf(uint32_t layer, uint32_t value);

// Whether the hero can stand on the cell: its ground holds him (a tile,
// an object, a wall, or a walkable background) and nothing on it is an
// obstacle.
bool CellWalkable(const LevelCell& cell);

// Whether a switch can act on the cell: an object (or animated object)
// for an object switch, a plain wall for a wall switch.
bool HoldsSwitchObject(const LevelCell& cell);
bool HoldsSwitchWall(const LevelCell& cell);
// The value a switch gives the layer in `state`: bit 0 of a wall; for an
// object, values 2k + 1 and 2k + 2 are its states 0 and 1.
uint32_t SwitchedValue(bool wall, uint32_t value, int state);

}  // namespace databuild
