// Fixture for regions and their cells: a World (WorldTest) with helpers
// that build a region of given level sides in any world, write its region
// file into the pool (through the host writer, or entry by entry for
// damaged files) and tell which levels got cells.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "playfield/map_region.h"
#include "tests/game/world_fixture.h"
#include "tools/story/map_writer.h"

class RegionTest : public WorldTest {
 public:
  static constexpr uint32_t kRegionUid = 0x2A;
  using Sides = std::vector<std::vector<std::pair<int32_t, int32_t>>>;  // per map, per level

  // A cell of every kind of layer, different for each place i.
  static LevelCell Numbered(int32_t i) {
    LevelCell c = {};
    c.tile = uint8_t(1 + i % 200);
    c.walls = i % 3 == 0 ? 0x82000040u + uint32_t(i) : 0;
    c.object = uint16_t(i % 5 == 0 ? 300 + i : 0);
    return c;
  }

 protected:

  // Region 0x2A of the story folder "Story": map m has UID 0x100 * (m + 1),
  // its level l UID 0x100 * (m + 1) + l + 1.
  static MapRegion* BuildRegion(World* world, const Sides& sides) {
    world->SetStoryFolder("Story");
    MapRegion* region = new MapRegion(world);
    region->SetName("Coast");
    world->Regions().Add(region);
    world->RegisterRecord(region, kRegionUid);
    for (size_t m = 0; m < sides.size(); ++m) {
      Map* map = new Map(region);
      region->maps.Add(map);
      world->RegisterRecord(map, uint32_t(0x100 * (m + 1)));
      for (size_t l = 0; l < sides[m].size(); ++l) {
        MapLevel* level = new MapLevel(map);
        level->width = sides[m][l].first;
        level->height = sides[m][l].second;
        level->SetName("story name");
        map->levels.Add(level);
        world->RegisterRecord(level, uint32_t(0x100 * (m + 1) + l + 1));
      }
    }
    return region;
  }
  MapRegion* BuildRegion(const Sides& sides) { return BuildRegion(world_, sides); }

  // Cells for every level of the sides, each cell numbered by its place.
  static story::MapRegion NumberedCells(const Sides& sides) {
    story::MapRegion region;
    region.uid = kRegionUid;
    for (const auto& levels : sides) {
      story::Map map;
      for (const auto& [w, h] : levels) {
        story::MapLevel level;
        level.width = w;
        level.height = h;
        level.name = "\t file name";
        for (int32_t i = 0; w > 0 && h > 0 && i < w * h; ++i) level.cells.push_back(Numbered(i));
        map.levels.push_back(level);
      }
      region.maps.push_back(map);
    }
    return region;
  }

  // The region file through the host writer, into the pool.
  void PutRegion(const story::MapRegion& cells) {
    story::FileBytes file;
    ASSERT_TRUE(story::WriteRegionCells(file.Write(), cells));
    PutFile(story::RegionPath("Story", kRegionUid).c_str(), file.String());
  }
  void PutRegionBytes(const std::string& bytes) {
    PutFile(story::RegionPath("Story", kRegionUid).c_str(), bytes);
  }

  // Per map a group of '1' (cells) and '0' (none), one per level: "11 01".
  static std::string WhichHaveCells(const MapRegion& region) {
    std::string out;
    for (int m = 0; m < region.maps.Count(); ++m) {
      if (m > 0) out += ' ';
      const PtrArray<MapLevel>& levels = region.maps.At(m)->levels;
      for (int l = 0; l < levels.Count(); ++l) out += levels.At(l)->cells != nullptr ? '1' : '0';
    }
    return out;
  }

  static MapLevel* LevelOf(const MapRegion& region, int m, int l) { return region.maps.At(m)->levels.At(l); }
};
