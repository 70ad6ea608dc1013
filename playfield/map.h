// Map: a map of a region, holding its levels in story order (owned), its
// default music (owned text, may be null) and two values of its record.
// Owned by its MapRegion; registered under its UID once its record's
// values are read, unregistered when deleted. Its name is "?" until the
// story gives one.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/record.h"
#include "playfield/map_level.h"

class MapRegion;
class RecordFile;

class Map final : public Record {
 public:
  explicit Map(MapRegion* region);
  ~Map();

  // Frees the old name; keeps a heap copy without leading blanks and tabs.
  void SetName(const char* text);

  // MS_MAP of the story package: appends its levels (MapLevel::ReadHeader).
  void Read(RecordFile* file);
  // The map's part of the region file: header, level count, then each
  // level's MapLevel::ReadCells; entries beyond the map's levels are read
  // over, levels beyond the file's count get no cells. Stops at a failed read.
  void ReadState(RecordFile* file);
  // Reads a region file map over (a map the story does not have).
  static void SkipState(RecordFile* file);

  MapRegion* region;
  PtrArray<MapLevel> levels;
  char* name;
  char* music = nullptr;
  int32_t musicOrder = 0;
  int32_t valueA = 0;
  int32_t valueB = 0;
};
