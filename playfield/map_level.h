// MapLevel: one level of a map: a grid of width x height cells of 32 x 32
// pixels, its exits, music and random encounters, the people and monsters
// alive on it (listed, not owned: the World owns them), the indexes of the
// World's triggers that concern it, and the log of its cell edits. Owned by
// its Map; registered under its UID once its sides are read, unregistered
// when deleted.
//
// Cells exist only while the region's cells are loaded, and only for a
// level of 1..kMaxSide cells a side (a level outside keeps its record but
// never gets cells). Every cell read and write goes through CellAt, so
// each operation accepts a level without cells and cells outside the grid.
// Coordinates are cells; x | y << 16 packs one into a u32.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "engine/value_array.h"
#include "game/record.h"
#include "playfield/edit_log.h"
#include "playfield/encounter.h"
#include "playfield/level_cell.h"

class Map;
class Monster;
class Npc;
class RecordFile;
class World;

// Sides: north, west, south, east.
constexpr int kLevelSides = 4;

class MapLevel final : public Record {
 public:
  // The map block tables hold 150 cells a side.
  static constexpr int32_t kMaxSide = 150;
  // Layers 8..15 are logged without changing a cell; 16 and above would
  // alias a real layer in the save's four bits and are refused.
  static constexpr uint32_t kLayerLimit = 16;

  explicit MapLevel(Map* map);
  ~MapLevel();

  // Frees the old name; keeps a heap copy without leading blanks and tabs.
  void SetName(const char* text);
  World* GetWorld() const;

  // ---- records ----
  // MS_MAPLEVEL of the story package; registers the level after its height
  // and appends its encounters.
  void ReadHeader(RecordFile* file);
  // The level's entry of the region file: header, name, packed grid. Frees
  // the cells it holds first; a grid that is too long, ends early or
  // belongs to a level without valid sides leaves the level without cells.
  // Then replays the edit log onto the cells, unlogged.
  void ReadCells(RecordFile* file);
  // Reads a region file entry over (a level the story does not have).
  static void SkipCells(RecordFile* file);

  // ---- cells ----
  // 1 when both sides are within 1..kMaxSide.
  int HasValidSides() const;
  // 1 when (x, y) lies inside the level's sides (valid ones only).
  int Contains(int32_t x, int32_t y) const;
  // Empty cells for the level's sides; 0 (and no cells) when they are not valid.
  int AllocateCells();
  void FreeCells();
  // The cell, or null without cells or outside the grid.
  LevelCell* CellAt(int32_t x, int32_t y) const;
  // Outside the level, or layer >= kLayerLimit: nothing. Else, with cells
  // and layer < 8, stores value (bytes keep the low 8 bits, the object 16,
  // the walls 32); then, when log is non-zero, logs the edit, cells or not.
  void SetCell(int32_t x, int32_t y, uint32_t layer, uint32_t value, int log);

  // ---- switches ----
  // 0 or 1: with wall non-zero bit 0 of the walls; else the switch of the
  // animated object when there is one, else of the object. 0 without cells,
  // outside the grid, or on a cell without the switch's object.
  int GetSwitchState(int32_t x, int32_t y, int wall) const;
  // Puts the switch into state (non-zero is 1) through a logged SetCell; 1
  // when it changed. 0, changing and logging nothing, when it already was in
  // that state, without cells, outside the grid, on a cell with no object
  // to switch, or where the other state's value does not fit the layer.
  int SetSwitchState(int32_t x, int32_t y, int wall, int state);
  // +1 or -1, the side of a stair cell the hero arrives on: a cell with
  // walls is +1 for walls 1, 124 or 126; one without for tile 32 or 64;
  // -1 otherwise and for a cell that is not there.
  int ArrivalSide(int32_t x, int32_t y) const;

  // ---- the edit log ----
  int HasEdits() const { return edits.Count() > 0 ? 1 : 0; }
  // The level's piece of a save game (the layout is EditLog's).
  void WriteEdits(RecordFile* file) const;
  // Frees the cells, empties the log, then logs each saved edit that
  // SetCell would log; the next ReadCells applies them.
  void ReadEdits(RecordFile* file);
  // The same for a list already read (EditLog::ReadSaved).
  void ApplySavedEdits(const ValueArray<TileEdit>& saved);
  static void SkipEdits(RecordFile* file);

  // triggerIndexes becomes the indexes of the World's triggers that name
  // this level, in list order.
  void CollectTriggers();

  Map* map;
  PtrArray<Npc> people{false};
  PtrArray<Monster> monsters{false};
  int32_t width = 0;
  int32_t height = 0;
  int32_t value56 = 0;
  char* name = nullptr;
  LevelCell** cells = nullptr;         // height rows of width cells
  uint32_t exitCell[kLevelSides] = {};  // arrival cell on the neighbour; 0 no exit
  const char* music = nullptr;          // pooled (owned only without a pool)
  int32_t musicOrder = 0;
  PtrArray<Encounter> encounters;
  EditLog edits;
  ValueArray<int32_t> triggerIndexes;   // into the World's trigger list
  uint32_t exitLevel[kLevelSides] = {};
  uint32_t value152 = 0;
  uint32_t levelKind = 0;               // low 8 bits of the value read

 private:
  void SetMusic(char* heapText);
  void ReadEncounters(RecordFile* file);
  int DecodeGrid(const uint8_t* bytes, uint32_t length);
  void ReplayEdits();

  int32_t cellsWidth_ = 0;  // the sides the cells were made with
  int32_t cellsHeight_ = 0;
  bool ownsMusic_ = false;
};
