#include "playfield/map.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/world.h"
#include "playfield/map_region.h"

Map::Map(MapRegion* region) : Record(RecordKind::kMap), region(region), name(DupString("?")) {}

Map::~Map() {
  levels.Clear();
  MemFree(name);
  if (region != nullptr && region->world != nullptr) region->world->UnregisterRecord(this);
}

void Map::SetName(const char* text) { ReplaceMapName(&name, text); }
