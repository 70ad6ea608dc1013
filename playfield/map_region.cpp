/*
 * Reads a region and its maps from the story package, and loads or frees the cells of all their
 * levels. Read fills the map list in story order, and LoadCells later matches the region file's
 * maps to that list by position, so the order must not change in between. Read also registers the
 * UID from which CellsPath builds the file's path, so it must run before LoadCells.
 */
#include "playfield/map_region.h"

#include <cstdio>

#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/record_file.h"
#include "game/world.h"
#include "playfield/level_cell.h"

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

void MapRegion::Read(RecordFile* file) {
  char* text = nullptr;
  uint32_t uid = 0;
  uint16_t count = 0;
  file->ReadHeader(RecordKind::kMapRegion);
  file->ReadString("Name", &text);
  SetName(text);
  // SetName has stored its own copy, so the text read here is freed.
  MemFree(text);
  file->ReadU32("UID", &uid);
  RegisterIn(world, this, uid);
  file->ReadCount("MapCnt", &count);
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    maps.Add(new Map(this));
    maps.At(maps.Count() - 1)->Read(file);
    // A half-read map is dropped, so Read adds only maps that were read to their end.
    if (file->Failed()) maps.RemoveAt(maps.Count() - 1);
  }
}

bool MapRegion::CellsPath(char (&out)[kPathBytes]) const {
  const char* folder = world != nullptr && world->StoryFolder() != nullptr ? world->StoryFolder() : "Story";
  const int n = snprintf(out, kPathBytes, kRegionPathFormat, folder, unsigned(Uid()));
  // snprintf returns the length without the NUL: 511 fits, 512 would be cut.
  return n > 0 && uint32_t(n) < kPathBytes;
}

void MapRegion::LoadCells() {
  // Runs before the early exits, so no old cells survive a failed load.
  FreeCells();
  char path[kPathBytes];
  if (!CellsPath(path)) return;
  RecordFile* file = new RecordFile;
  file->SetVersion(1);
  file->SetOwner(world);
  if (file->OpenRead(path) == 1) {
    uint16_t count = 0;
    file->ReadHeader(RecordKind::kMapRegion);
    file->ReadCount("MapCnt", &count);
    for (int i = 0; i < int(count) && !file->Failed(); ++i) {
      if (i < maps.Count()) maps.At(i)->ReadState(file);
      else Map::SkipState(file);
    }
    file->Close();
  }
  delete file;
}

void MapRegion::FreeCells() {
  for (int m = 0; m < maps.Count(); ++m) {
    const PtrArray<MapLevel>& levels = maps.At(m)->levels;
    for (int l = 0; l < levels.Count(); ++l) levels.At(l)->FreeCells();
  }
}
