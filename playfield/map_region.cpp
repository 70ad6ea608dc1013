#include "playfield/map_region.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/world.h"

void ReplaceMapName(char** name, const char* text) {
  MemFree(*name);
  *name = nullptr;
  if (text == nullptr) return;
  while (*text == ' ' || *text == '\t') ++text;
  *name = DupString(text);
}

MapRegion::MapRegion(World* world) : Record(RecordKind::kMapRegion), world(world) {}

MapRegion::~MapRegion() {
  maps.Clear();
  MemFree(name);
  if (world != nullptr) world->UnregisterRecord(this);
}

void MapRegion::SetName(const char* text) { ReplaceMapName(&name, text); }
