#include "tools/story/map_writer.h"

#include <cstdio>

namespace story {

namespace {

const char* TextOf(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

size_t CellsOf(const MapLevel& level) {
  if (level.width <= 0 || level.height <= 0) return 0;
  return size_t(level.width) * size_t(level.height);
}

bool Fits(const MapLevel& level) {
  if (level.encounters.size() > kMaxCount) return false;
  for (const Encounter& e : level.encounters) {
    if (e.condition.conditions.size() > kMaxCount) return false;
  }
  return true;
}

bool Fits(const Map& map) {
  if (map.levels.size() > kMaxCount) return false;
  for (const MapLevel& level : map.levels) {
    if (!Fits(level)) return false;
  }
  return true;
}

bool Fits(const MapRegion& region) {
  if (region.maps.size() > kMaxCount) return false;
  for (const Map& map : region.maps) {
    if (!Fits(map)) return false;
  }
  return true;
}

bool CellsFit(const MapRegion& region) {
  for (const Map& map : region.maps) {
    for (const MapLevel& level : map.levels) {
      if (level.cells.size() != CellsOf(level)) return false;
    }
  }
  return Fits(region);
}

void WriteLevelCells(Writer& w, const MapLevel& level) {
  const std::vector<uint8_t> grid = EncodeGrid(level.cells);
  w.Header(RecordKind::kMapLevel);
  w.Text(level.name.c_str());
  w.Blob(grid.data(), uint32_t(grid.size()));
}

}  // namespace

// ---- the story package ------------------------------------------------------

bool WriteEncounter(Writer& w, const Encounter& encounter) {
  if (encounter.condition.conditions.size() > kMaxCount) return false;
  w.Header(RecordKind::kEncounter);
  w.U32(encounter.monster);
  w.U8(encounter.levelMatched);
  w.Text(encounter.note.c_str());
  return WriteExpression(w, encounter.condition);
}

bool WriteMapLevel(Writer& w, const MapLevel& level) {
  if (!Fits(level)) return false;
  w.Header(RecordKind::kMapLevel);
  w.U32(level.uid);
  w.I32(level.width);
  w.I32(level.height);
  for (uint32_t cell : level.exitCell) w.U32(cell);
  w.I32(level.value56);
  w.Text(TextOf(level.music));
  w.I32(level.musicOrder);
  for (uint32_t uid : level.exitLevel) w.U32(uid);
  w.U16(uint16_t(level.encounters.size()));
  for (const Encounter& e : level.encounters) WriteEncounter(w, e);
  w.Text(level.name.c_str());
  w.U32(level.value152);
  w.U32(level.levelKind);
  return true;
}

bool WriteMap(Writer& w, const Map& map) {
  if (!Fits(map)) return false;
  w.Header(RecordKind::kMap);
  w.U32(map.uid);
  w.Text(map.name.c_str());
  w.I32(map.valueA);
  w.I32(map.valueB);
  w.U16(uint16_t(map.levels.size()));
  for (const MapLevel& level : map.levels) WriteMapLevel(w, level);
  w.Text(TextOf(map.music));
  w.I32(map.musicOrder);
  return true;
}

bool WriteMapRegion(Writer& w, const MapRegion& region) {
  if (!Fits(region)) return false;
  w.Header(RecordKind::kMapRegion);
  w.Text(region.name.c_str());
  w.U32(region.uid);
  w.U16(uint16_t(region.maps.size()));
  for (const Map& map : region.maps) WriteMap(w, map);
  return true;
}

// ---- the region file --------------------------------------------------------

std::vector<uint8_t> EncodeGrid(const std::vector<LevelCell>& cells) {
  std::vector<uint8_t> out(cells.size() * kPackedCellMaxBytes);
  size_t at = 0;
  for (const LevelCell& cell : cells) at += EncodeCell(cell, out.data() + at);
  out.resize(at);
  return out;
}

bool WriteRegionCells(Writer& w, const MapRegion& region) {
  if (!CellsFit(region)) return false;
  w.Header(RecordKind::kMapRegion);
  w.U16(uint16_t(region.maps.size()));
  for (const Map& map : region.maps) {
    w.Header(RecordKind::kMap);
    w.U16(uint16_t(map.levels.size()));
    for (const MapLevel& level : map.levels) WriteLevelCells(w, level);
  }
  return true;
}

std::string RegionPath(const std::string& folder, uint32_t uid) {
  char path[512];
  snprintf(path, sizeof path, kRegionPathFormat, folder.c_str(), unsigned(uid));
  return path;
}

// ---- saved edits ------------------------------------------------------------

bool WriteSavedEdits(Writer& w, uint8_t version, const std::vector<SavedEdit>& edits) {
  if (edits.size() > kMaxCount) return false;
  w.U8(version);
  w.U16(uint16_t(edits.size()));
  for (const SavedEdit& e : edits) {
    w.U16(e.x);
    w.U16(e.y);
    w.U8(e.layer);
    if (version == kSavedEditsWide) w.U32(e.value);
    else w.U8(uint8_t(e.value));
  }
  return true;
}

}  // namespace story
