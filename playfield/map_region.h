// MapRegion: a region of the world, holding its maps in story order
// (owned). Owned by the World's region list; registered under its UID,
// unregistered when deleted.
//
// The cells of all its levels live in one region file, "%s/%08X.rgn" of the
// story folder and the region UID, read whole by LoadCells each time a
// level of the region loads and freed by FreeCells when it unloads. The
// file is outside input: a missing or damaged file leaves levels without
// cells (see MapLevel::ReadCells), never a crash.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/record.h"
#include "playfield/map.h"

class RecordFile;
class World;

class MapRegion final : public Record {
 public:
  // With the NUL; a longer path is no file.
  static constexpr uint32_t kPathBytes = 512;

  explicit MapRegion(World* world);
  ~MapRegion();

  // Frees the old name; keeps a heap copy without leading blanks and tabs.
  void SetName(const char* text);

  // MS_MAPREGION of the story package: registers the region after its UID
  // and appends its maps (Map::Read).
  void Read(RecordFile* file);
  // Frees every level's cells, then reads the region file: map by map
  // (Map::ReadState), in story order. A file that is missing or not a record
  // file leaves every level without cells; a failed read stops there, the
  // levels read so far keeping theirs; maps beyond the file's count get no
  // cells and the file's maps beyond the region's are read over.
  void LoadCells();
  // MapLevel::FreeCells of every level of every map.
  void FreeCells();
  // The region file's path into out; false when it does not fit.
  bool CellsPath(char (&out)[kPathBytes]) const;

  char* name = nullptr;
  PtrArray<Map> maps;
  World* world;
};

// The one naming rule of regions, maps and levels: frees *name, then stores
// a heap copy of text without its leading blanks and tabs (null for null).
void ReplaceMapName(char** name, const char* text);
