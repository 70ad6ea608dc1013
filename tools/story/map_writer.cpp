/*
 * Writes a region tree in two forms: the package records, with sizes, exits, encounters and music,
 * and the region file, which holds counts, level names and packed cells. Each public record writer
 * runs its check first, and that check descends through maps, levels, encounters and conditions,
 * so a refusal comes before the first byte. Saved edits are a separate flat list whose entry
 * layout depends on the version.
 */
#include "tools/story/map_writer.h"

#include <cstdio>

#include "tools/story/record_check.h"

namespace story {

namespace {

size_t CellsOf(const MapLevel& level) {
  // Sides are tested before the casts, since a negative one would turn into a huge size_t. A 6 x 4
  // level needs 24 cells, a 0 x 3 level none.
  if (level.width <= 0 || level.height <= 0) return 0;
  return size_t(level.width) * size_t(level.height);
}

void WriteLevelCells(Writer& w, const MapLevel& level) {
  const std::vector<uint8_t> grid = EncodeGrid(level.cells);
  w.Header(RecordKind::kMapLevel);
  w.Text(level.name.c_str());
  w.Blob(grid.data(), uint32_t(grid.size()));
}

}  // namespace

// ---- refusals ---------------------------------------------------------------

std::string CheckEncounter(const Encounter& encounter) {
  Check check;
  check.Text("note", encounter.note);
  check.Part("condition", CheckExpression(encounter.condition));
  return check.Problem();
}

std::string CheckMapLevel(const MapLevel& level) {
  Check check;
  check.Text("name", level.name);
  check.Text("music", level.music);
  check.Count("encounters", level.encounters.size());
  for (size_t i = 0; i < level.encounters.size() && check.Ok(); ++i) {
    check.Part("encounter " + std::to_string(i + 1), CheckEncounter(level.encounters[i]));
  }
  return check.Problem();
}

std::string CheckMap(const Map& map) {
  Check check;
  check.Text("name", map.name);
  check.Text("music", map.music);
  check.Count("levels", map.levels.size());
  for (const MapLevel& level : map.levels) check.Part("level " + Hex(level.uid), CheckMapLevel(level));
  return check.Problem();
}

std::string CheckMapRegion(const MapRegion& region) {
  Check check;
  check.Text("name", region.name);
  check.Count("maps", region.maps.size());
  for (const Map& map : region.maps) check.Part("map " + Hex(map.uid), CheckMap(map));
  return check.Problem();
}

std::string CheckRegionCells(const MapRegion& region) {
  Check check;
  // The region's own check comes first because WriteRegionCells writes the map and level counts as
  // u16 and the level names as texts, which that check covers.
  const std::string own = CheckMapRegion(region);
  if (!own.empty()) check.Fail(own);
  for (const Map& map : region.maps) {
    for (const MapLevel& level : map.levels) {
      if (level.cells.size() == CellsOf(level)) continue;
      check.Fail("level " + Hex(level.uid) + ": " + std::to_string(level.cells.size()) + " cells for its " +
                 std::to_string(level.width) + " x " + std::to_string(level.height));
    }
  }
  return check.Problem();
}

// ---- the story package ------------------------------------------------------

bool WriteEncounter(Writer& w, const Encounter& encounter) {
  if (!CheckEncounter(encounter).empty()) return false;
  w.Header(RecordKind::kEncounter);
  w.U32(encounter.monster);
  w.U8(encounter.levelMatched);
  w.Text(encounter.note.c_str());
  return WriteExpression(w, encounter.condition);
}

bool WriteMapLevel(Writer& w, const MapLevel& level) {
  if (!CheckMapLevel(level).empty()) return false;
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
  // Nested results are dropped here and in the map and region writers: the outer check has already
  // run the same checks, so the count just written matches what follows.
  for (const Encounter& e : level.encounters) WriteEncounter(w, e);
  w.Text(level.name.c_str());
  w.U32(level.value152);
  w.U32(level.levelKind);
  return true;
}

bool WriteMap(Writer& w, const Map& map) {
  if (!CheckMap(map).empty()) return false;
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
  if (!CheckMapRegion(region).empty()) return false;
  w.Header(RecordKind::kMapRegion);
  w.Text(region.name.c_str());
  w.U32(region.uid);
  w.U16(uint16_t(region.maps.size()));
  for (const Map& map : region.maps) WriteMap(w, map);
  return true;
}

// ---- the region file --------------------------------------------------------

std::vector<uint8_t> EncodeGrid(const std::vector<LevelCell>& cells) {
  // Makes room for the largest packed size of every cell, since a cell's length is known only once
  // EncodeCell returns it. The running offset marks where the next cell starts and, at the end,
  // the length to keep.
  std::vector<uint8_t> out(cells.size() * kPackedCellMaxBytes);
  size_t at = 0;
  for (const LevelCell& cell : cells) at += EncodeCell(cell, out.data() + at);
  out.resize(at);
  return out;
}

bool WriteRegionCells(Writer& w, const MapRegion& region) {
  if (!CheckRegionCells(region).empty()) return false;
  w.Header(RecordKind::kMapRegion);
  // No UIDs or sides go into this file, so the order and number of maps and levels are what tie
  // the cells to the story's records. The region's UID goes into the path built by RegionPath.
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
    // The wide layout takes 9 bytes an entry, any other 6. The narrow one keeps the low byte of
    // the value, so 0x141 is written as 0x41 and its upper bits must already be in the layer byte.
    if (version == kSavedEditsWide) w.U32(e.value);
    else w.U8(uint8_t(e.value));
  }
  return true;
}

}  // namespace story
