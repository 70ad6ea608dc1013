/*
 * Reads a map from two sources: Read takes its record and level headers from the story package,
 * ReadState later fills those levels' cells from the region file. The two are matched by position
 * alone, so levels must keep the order Read gave them. Both loops stop once the file has failed.
 */
#include "playfield/map.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/record_file.h"
#include "game/world.h"
#include "playfield/map_region.h"

Map::Map(MapRegion* region) : Record(RecordKind::kMap), region(region), name(DupString("?")) {}

Map::~Map() {
  // Each level's destructor reaches the World through this map and its region, so both must still
  // be valid here.
  levels.Clear();
  MemFree(name);
  MemFree(music);
  if (region != nullptr && region->world != nullptr) region->world->UnregisterRecord(this);
}

void Map::SetName(const char* text) { ReplaceMapName(&name, text); }

void Map::Read(RecordFile* file) {
  uint32_t uid = 0;
  char* text = nullptr;
  file->ReadHeader(RecordKind::kMap);
  file->ReadU32("UID", &uid);
  file->ReadString("Name", &text);
  SetName(text);
  MemFree(text);
  file->ReadInt("ValueA", &valueA);
  file->ReadInt("ValueB", &valueB);
  RegisterIn(region != nullptr ? region->world : nullptr, this, uid);
  uint16_t count = 0;
  file->ReadCount("LevelCnt", &count);
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    levels.Add(new MapLevel(this));
    levels.At(levels.Count() - 1)->ReadHeader(file);
    // Drops the level whose header failed, so the list keeps only completely read ones.
    if (file->Failed()) levels.RemoveAt(levels.Count() - 1);
  }
  MemFree(music);
  file->ReadString("Music", &music);
  file->ReadInt("MusicOrder", &musicOrder);
}

void Map::ReadState(RecordFile* file) {
  uint16_t count = 0;
  file->ReadHeader(RecordKind::kMap);
  file->ReadCount("LevelCnt", &count);
  for (int i = 0; i < int(count) && !file->Failed(); ++i) {
    // Surplus entries must still be read over to leave the file at the next map.
    if (i < levels.Count()) levels.At(i)->ReadCells(file);
    else MapLevel::SkipCells(file);
  }
}

void Map::SkipState(RecordFile* file) {
  uint16_t count = 0;
  file->ReadHeader(RecordKind::kMap);
  file->ReadCount("LevelCnt", &count);
  for (int i = 0; i < int(count) && !file->Failed(); ++i) MapLevel::SkipCells(file);
}
