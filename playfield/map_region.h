// MapRegion: a region of the world, holding its maps in story order
// (owned). Owned by the World's region list; registered under its UID, and
// unregistered when deleted.
#pragma once

#include "engine/ptr_array.h"
#include "game/record.h"
#include "playfield/map.h"

class World;

class MapRegion final : public Record {
 public:
  explicit MapRegion(World* world);
  ~MapRegion();

  // Frees the old name; keeps a heap copy without leading blanks and tabs.
  void SetName(const char* text);

  char* name = nullptr;
  PtrArray<Map> maps;
  World* world;
};

// The one naming rule of regions, maps and levels: frees *name, then stores
// a heap copy of text without its leading blanks and tabs (null for null).
void ReplaceMapName(char** name, const char* text);
