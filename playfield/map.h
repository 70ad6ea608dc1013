// Map: a map of a region, holding its levels in story order (owned). Owned
// by its MapRegion; registered under its UID, and unregistered when
// deleted. Its name is "?" until the story gives one.
#pragma once

#include "engine/ptr_array.h"
#include "game/record.h"
#include "playfield/map_level.h"

class MapRegion;

class Map final : public Record {
 public:
  explicit Map(MapRegion* region);
  ~Map();

  // Frees the old name; keeps a heap copy without leading blanks and tabs.
  void SetName(const char* text);

  MapRegion* region;
  PtrArray<MapLevel> levels;
  char* name;
};
