// varnolt_region_seeds DIR: writes the region reader's fuzz seeds into DIR:
// region files, as the host writer writes them, for the fuzz target's
// fixed story (fuzz/region_cells.cpp: region 0x2A, map 0 with levels of
// 6 x 4 and 1 x 1 cells, map 1 with levels of 0 x 3 and 10 x 10), whole,
// with counts above and below the story's, cut short and with a grid too
// long. The committed corpus fuzz/corpus/fuzz_region_cells/ was made with it.
#include <fstream>
#include <string>
#include <vector>

#include "tools/story/map_writer.h"

namespace {

struct Shape {
  int map;
  int32_t width, height;
};
constexpr Shape kShapes[] = {{0, 6, 4}, {0, 1, 1}, {1, 0, 3}, {1, 10, 10}};

// Mixed cells from a fixed seed: empty ones, ground only, and some of
// every layer.
LevelCell MixedCell(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  const uint32_t r = *seed >> 8;
  LevelCell c = {};
  if (r % 4 == 0) return c;
  c.background = uint8_t(1 + r % 3);
  c.tile = uint8_t(1 + (r >> 2) % 64);
  if (r % 3 == 0) c.walls = (r % 6 == 0) ? 0x82000041u : 1 + (r >> 4) % 200;
  if (r % 5 == 0) c.object = uint16_t(1 + (r >> 3) % 700);
  if (r % 7 == 0) c.animatedObject = uint8_t(1 + (r >> 5) % 9);
  if (r % 11 == 0) c.shade = uint8_t(0x41);
  if (r % 13 == 0) c.trees = uint8_t(0x42);
  if (r % 17 == 0) c.decoration = uint8_t(5);
  return c;
}

story::MapRegion Region(bool mixed) {
  story::MapRegion region;
  region.uid = 0x2A;
  region.maps.resize(2);
  uint32_t seed = 7;
  for (const Shape& s : kShapes) {
    story::MapLevel level;
    level.width = s.width;
    level.height = s.height;
    level.name = "  level " + std::to_string(s.width) + "x" + std::to_string(s.height);
    const int n = s.width > 0 && s.height > 0 ? s.width * s.height : 0;
    for (int i = 0; i < n; ++i) level.cells.push_back(mixed ? MixedCell(&seed) : LevelCell{});
    region.maps[size_t(s.map)].levels.push_back(level);
  }
  return region;
}

bool Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

bool Whole(const std::string& dir, const std::string& name, const story::MapRegion& region) {
  story::FileBytes file;
  return story::WriteRegionCells(file.Write(), region) && Save(dir + "/" + name, file.String());
}

// Map 0 with a level the story lacks, then a third map.
bool CountsAbove(const std::string& dir) {
  story::MapRegion region = Region(true);
  region.maps[0].levels.push_back(region.maps[1].levels[1]);
  region.maps.push_back(region.maps[0]);
  return Whole(dir, "counts_above.rgn", region);
}

bool CountsBelow(const std::string& dir) {
  story::MapRegion region = Region(true);
  region.maps.resize(1);
  region.maps[0].levels.resize(1);
  return Whole(dir, "counts_below.rgn", region);
}

bool CutShort(const std::string& dir) {
  story::FileBytes file;
  if (!story::WriteRegionCells(file.Write(), Region(true))) return false;
  const std::string bytes = file.String();
  return Save(dir + "/cut_short.rgn", bytes.substr(0, bytes.size() * 2 / 3));
}

// The 1 x 1 level's grid longer than thirteen bytes a cell allows.
bool GridTooLong(const std::string& dir) {
  story::FileBytes file;
  story::Writer& w = file.Write();
  const story::MapRegion region = Region(true);
  w.Header(RecordKind::kMapRegion);
  w.U16(1);
  w.Header(RecordKind::kMap);
  w.U16(2);
  const std::vector<uint8_t> first = story::EncodeGrid(region.maps[0].levels[0].cells);
  w.Header(RecordKind::kMapLevel);
  w.Text("first");
  w.Blob(first.data(), uint32_t(first.size()));
  const std::vector<uint8_t> padded(14, 0);
  w.Header(RecordKind::kMapLevel);
  w.Text("second");
  w.Blob(padded.data(), uint32_t(padded.size()));
  return Save(dir + "/grid_too_long.rgn", file.String());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  return Whole(dir, "mixed.rgn", Region(true)) && Whole(dir, "empty.rgn", Region(false)) &&
                 CountsAbove(dir) && CountsBelow(dir) && CutShort(dir) && GridTooLong(dir)
             ? 0
             : 1;
}
