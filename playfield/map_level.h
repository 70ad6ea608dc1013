// MapLevel: one level of a map: a grid of width x height cells of 32 x 32
// pixels, the people and monsters alive on it (listed, not owned: the World
// owns them) and the indexes of the World's triggers that concern it.
// Owned by its Map; registered under its UID, and unregistered when
// deleted. Its cells exist only while its region's cells are loaded; every
// cell access accepts a level without cells and cells outside the grid.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "engine/value_array.h"
#include "game/record.h"

class Map;
class Monster;
class Npc;

// One 16-byte cell; a layer value 0 is an empty layer.
struct LevelCell {
  uint8_t background;
  uint8_t tile;
  uint8_t decoration;
  uint8_t shade;
  uint8_t trees;
  uint32_t walls;  // bit 0: the wall switch
  uint16_t object;
  uint8_t animatedObject;
};
static_assert(sizeof(LevelCell) == 16, "cells are 16 bytes");

class MapLevel final : public Record {
 public:
  // Sides beyond this many cells are refused (a level of 32768 pixels).
  static constexpr int32_t kMaxSide = 1024;

  explicit MapLevel(Map* map);
  ~MapLevel();

  // Frees the old name; keeps a heap copy without leading blanks and tabs.
  void SetName(const char* text);

  // Empty cells for width x height; 0 (and no cells) when a side is
  // outside 1..kMaxSide.
  int AllocateCells();
  void FreeCells();
  // The cell, or null without cells or outside the grid.
  LevelCell* CellAt(int32_t x, int32_t y) const;
  // 0 or 1: with wall non-zero bit 0 of the walls; else the switch of the
  // animated object when there is one, else of the object. 0 without cells,
  // outside the grid, or on a cell without the switch's object.
  int GetSwitchState(int32_t x, int32_t y, int wall) const;

  Map* map;
  PtrArray<Npc> people{false};
  PtrArray<Monster> monsters{false};
  int32_t width = 0;
  int32_t height = 0;
  char* name = nullptr;
  LevelCell** cells = nullptr;           // height rows of width cells
  ValueArray<int32_t> triggerIndexes;    // into the World's trigger list

 private:
  int32_t cellsWidth_ = 0;   // the sides the cells were made with
  int32_t cellsHeight_ = 0;
};
