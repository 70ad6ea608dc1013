// Host-side writers of the map records: MS_MAPREGION, MS_MAP, MS_MAPLEVEL
// and M_ENCOUNTER of the story package, the region file of a region's
// cells, and the edit lists of save games. What these write, the module's
// MapRegion, Map, MapLevel and Encounter read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "playfield/level_cell.h"
#include "tools/story/script_writer.h"

namespace story {

struct Encounter {
  uint32_t monster = 0;      // monster template UID
  uint8_t levelMatched = 0;
  std::string note;          // the text the reader skips
  Expression condition;
};

struct MapLevel {
  uint32_t uid = 0;
  int32_t width = 0;  // cells
  int32_t height = 0;
  uint32_t exitCell[4] = {};   // north, west, south, east: x | y << 16, 0 none
  int32_t value56 = 0;
  std::optional<std::string> music;
  int32_t musicOrder = 0;
  uint32_t exitLevel[4] = {};  // north, west, south, east: level UIDs
  std::vector<Encounter> encounters;
  std::string name;
  uint32_t value152 = 0;
  uint32_t levelKind = 0;
  // For the region file: width x height cells, row by row from row 0.
  std::vector<LevelCell> cells;
};

struct Map {
  uint32_t uid = 0;
  std::string name;
  int32_t valueA = 0;
  int32_t valueB = 0;
  std::vector<MapLevel> levels;
  std::optional<std::string> music;
  int32_t musicOrder = 0;
};

struct MapRegion {
  std::string name;
  uint32_t uid = 0;
  std::vector<Map> maps;
};

// One entry of a saved edit list, as the save stores it.
struct SavedEdit {
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t layer = 0;   // version 1: the LAYER byte, value bits 8-11 included
  uint32_t value = 0;  // version 1: the TILE byte
};

// Why the writers refuse a record ("" when they do not): a count that
// would not fit its u16 or a text of 65535 characters or more.
std::string CheckEncounter(const Encounter& encounter);
std::string CheckMapLevel(const MapLevel& level);
std::string CheckMap(const Map& map);
std::string CheckMapRegion(const MapRegion& region);

// The story package's records. Each returns false, writing nothing, when
// its check is not empty.
bool WriteEncounter(Writer& w, const Encounter& encounter);
bool WriteMapLevel(Writer& w, const MapLevel& level);
bool WriteMap(Writer& w, const Map& map);
bool WriteMapRegion(Writer& w, const MapRegion& region);

// Why WriteRegionCells refuses the region ("" when it does not): a level
// whose cells are not width x height (none for sides that are not
// positive), or the region's own refusal.
std::string CheckRegionCells(const MapRegion& region);

// The packed grid of the cells, row by row, each cell with its smallest
// flag byte.
std::vector<uint8_t> EncodeGrid(const std::vector<LevelCell>& cells);
// The region file's fields after the magic: per map its header and level
// count, per level its header, name and packed grid. False, writing
// nothing, when a level's cells are not width x height (none for a level
// whose sides are not positive) or a count does not fit.
bool WriteRegionCells(Writer& w, const MapRegion& region);
// Where the module looks for the region's cells: "Story/0000002A.rgn".
std::string RegionPath(const std::string& folder, uint32_t uid);

// A level's saved edits: "VER", the count, then each entry in the layout of
// that version (2: X, Y, LAYER, VALUE u32; any other: X, Y, LAYER, TILE).
bool WriteSavedEdits(Writer& w, uint8_t version, const std::vector<SavedEdit>& edits);

}  // namespace story
