/*
 * Checks how a region gets its content in two stages. First the story package gives the region
 * with its maps, levels and encounters, all registered by UID but without cells; later the region
 * file gives each level its cells and name, and edits logged in the meantime are replayed over
 * them. Both readers are also fed files cut short or damaged, to show which records or levels
 * survive. Entries in a region file are matched to maps and levels by position, so the sides used
 * to build the region must agree with those of the grids written.
 */
#include "playfield/map_region.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/playfield/region_fixture.h"

namespace {

// ---- the story package's map records --------------------------------------

story::Encounter MakeEncounter(uint32_t monster, uint8_t matched, std::vector<story::Condition> conditions) {
  story::Encounter e;
  e.monster = monster;
  e.levelMatched = matched;
  e.note = "wolves at night";
  e.condition.conditions = std::move(conditions);
  return e;
}

// Two maps of two levels each; region, first map and its first level share
// UID 9, the second map and its first level UID 12.
story::MapRegion TwoMaps() {
  story::MapRegion region;
  // The names begin with blanks and tabs so that the reading test can show they are trimmed.
  region.name = " \tNorth Coast";
  region.uid = 9;
  for (int m = 0; m < 2; ++m) {
    story::Map map;
    map.uid = m == 0 ? 9 : 12;
    map.name = "  Map " + std::to_string(m);
    map.valueA = -5 - m;
    map.valueB = 77 + m;
    if (m == 0) map.music = "music/coast.xm";
    map.musicOrder = 3 + m;
    for (int l = 0; l < 2; ++l) {
      story::MapLevel level;
      // Apart from the shared ones, each level's UID comes from both indexes: the second level of
      // the second map gets 0x1000 + 16 + 1 = 0x1011. A level read into the wrong place would
      // show.
      level.uid = l == 0 ? map.uid : uint32_t(0x1000 + 16 * m + l);
      level.width = 10 + l;
      level.height = 20 + m;
      for (int s = 0; s < 4; ++s) {
        // Each side gets its own values, so swapped sides or halves are noticed. For the last
        // level, side 2 has exit cell 3 | 2 << 16 and side 3 has exit level 0x500 + 12 + 1 =
        // 0x50D.
        level.exitCell[s] = uint32_t(s + 1) | uint32_t(m + l) << 16;
        level.exitLevel[s] = uint32_t(0x500 + 4 * s + l);
      }
      level.value56 = -56;
      if (l == 0) level.music = "music/cave.xm";
      level.musicOrder = 2 * m + l;
      level.name = "\t Level " + std::to_string(m) + std::to_string(l);
      level.value152 = 152;
      // One level gets a kind wider than 8 bits, of which only 0xFF comes back.
      level.levelKind = m == 0 && l == 1 ? 0x1FF : 3;
      if (l == 1) {
        level.encounters.push_back(MakeEncounter(44, 1, {{kConditionFlagSet, 0, 6, 0}, {0x89, 0, 0, 50}}));
        level.encounters.push_back(MakeEncounter(45, 0, {}));
      }
      map.levels.push_back(level);
    }
    region.maps.push_back(map);
  }
  return region;
}

class MapRecordsTest : public RegionTest {
 protected:
  // Reads the package bytes into a new region of the world.
  MapRegion* ReadRegion(const story::FileBytes& bytes, RecordFile* file) {
    OpenBytes(file, bytes, "Story/regions.rec");
    MapRegion* region = new MapRegion(world_);
    // The region joins the world's list before it is read, and the tests never delete it
    // themselves. The file stays open so that the caller can ask whether reading failed and how
    // many bytes are left.
    world_->Regions().Add(region);
    region->Read(file);
    return region;
  }
};

TEST_F(MapRecordsTest, RegionsMapsLevelsAndEncountersComeBackAsWritten) {
  story::FileBytes bytes;
  ASSERT_TRUE(story::WriteMapRegion(bytes.Write(), TwoMaps()));
  const int registered = world_->Index().Count();
  RecordFile file;
  MapRegion* region = ReadRegion(bytes, &file);
  EXPECT_FALSE(file.Failed());
  // Nothing left over means the reader took exactly the fields the writer put down; a field of the
  // wrong size would shift all that follow.
  EXPECT_EQ(file.BytesLeft(), 0u);
  file.Close();

  EXPECT_EQ(region->Uid(), 9u);
  EXPECT_STREQ(region->name, "North Coast");
  ASSERT_EQ(region->maps.Count(), 2);
  const Map* first = region->maps.At(0);
  const Map* second = region->maps.At(1);
  EXPECT_EQ(first->Uid(), 9u);
  EXPECT_STREQ(first->name, "Map 0");
  EXPECT_EQ(first->valueA, -5);
  EXPECT_EQ(second->valueB, 78);
  EXPECT_STREQ(first->music, "music/coast.xm");
  EXPECT_EQ(second->music, nullptr);
  EXPECT_EQ(second->musicOrder, 4);
  ASSERT_EQ(second->levels.Count(), 2);

  const MapLevel* plain = first->levels.At(0);
  const MapLevel* kinded = first->levels.At(1);
  const MapLevel* last = second->levels.At(1);
  EXPECT_EQ(plain->map, first);
  EXPECT_EQ(plain->width, 10);
  EXPECT_EQ(last->height, 21);
  EXPECT_EQ(last->Uid(), 0x1011u);
  EXPECT_EQ(last->exitCell[2], 3u | 2u << 16);
  EXPECT_EQ(last->exitLevel[3], 0x50Du);
  EXPECT_EQ(last->value56, -56);
  EXPECT_EQ(last->musicOrder, 3);
  EXPECT_STREQ(plain->music, "music/cave.xm");
  EXPECT_EQ(kinded->music, nullptr);
  EXPECT_STREQ(last->name, "Level 11");
  EXPECT_EQ(last->value152, 152u);
  EXPECT_EQ(kinded->levelKind, 0xFFu) << "the low 8 bits of 0x1FF";
  EXPECT_EQ(last->levelKind, 3u);
  EXPECT_EQ(plain->cells, nullptr) << "cells come with the region file";

  ASSERT_EQ(last->encounters.Count(), 2);
  const Encounter* wolves = last->encounters.At(0);
  EXPECT_EQ(wolves->monster, 44u);
  EXPECT_EQ(wolves->levelMatched, 1);
  ASSERT_EQ(wolves->condition.Count(), 2);
  EXPECT_EQ(wolves->condition.At(1).kind, 0x89);
  EXPECT_EQ(wolves->condition.At(1).b, 50u);
  EXPECT_EQ(last->encounters.At(1)->condition.Count(), 0);

  // Registered: the region, two maps and four levels, never the encounters;
  // the region before its maps, a map before its levels.
  EXPECT_EQ(world_->Index().Count(), registered + 7);
  // UID 9 belongs to the region, its first map and that map's first level, and the plain lookup
  // gives the region, which was registered first. GetLevel still finds the level behind the same
  // number.
  EXPECT_EQ(world_->Index().Find(9)->record, region);
  EXPECT_EQ(world_->Index().Find(12)->record, second);
  EXPECT_EQ(world_->GetLevel(9), plain);
  EXPECT_EQ(world_->GetLevel(0x1011), last);
  // Names are matched without regard to case, and against their trimmed form: "MAP 1" finds the
  // map written as "  Map 1".
  EXPECT_EQ(world_->FindLevel("north coast", "MAP 1", "level 11"), last);
}

TEST_F(MapRecordsTest, EveryCutOfThePackageKeepsOnlyWholeRecords) {
  story::FileBytes whole;
  ASSERT_TRUE(story::WriteMapRegion(whole.Write(), TwoMaps()));
  const std::string bytes = whole.String();
  // Tries every third length, always short of the whole, so each pass has to end in a failure and
  // with fewer than the four levels.
  for (size_t cut = 1; cut < bytes.size(); cut += 3) {
    PutFile("Story/cut.rec", bytes.substr(0, cut));
    RecordFile file;
    ASSERT_EQ(file.OpenRead("Story/cut.rec"), 1);
    MapRegion* region = new MapRegion(world_);
    world_->Regions().Add(region);
    region->Read(&file);
    EXPECT_TRUE(file.Failed()) << cut;
    int levels = 0;
    for (int m = 0; m < region->maps.Count(); ++m) levels += region->maps.At(m)->levels.Count();
    EXPECT_LT(levels, 4) << cut;
    file.Close();
    // Takes the region of this pass out of the world again. Otherwise its records would stay
    // registered and the index could not be empty after the loop.
    world_->Regions().RemoveAt(world_->Regions().Count() - 1);
  }
  EXPECT_EQ(world_->Index().Count(), 0) << "dropped records unregister";
}

// ---- region files -----------------------------------------------------------

using RegionCellsTest = RegionTest;

// Two maps of two levels, with 6, 4, 4 and 1 cells. Files written by hand for this region need
// grids of the same sizes in the same order.
const RegionTest::Sides kTwoByTwo = {{{3, 2}, {2, 2}}, {{4, 1}, {1, 1}}};

TEST_F(RegionCellsTest, CellsNamesAndEditsArriveWithTheRegionFile) {
  MapRegion* region = BuildRegion(kTwoByTwo);
  const story::MapRegion cells = NumberedCells(kTwoByTwo);
  PutRegion(cells);
  MapLevel* edited = LevelOf(*region, 0, 0);
  // The level has no cells yet, so both edits are only logged. The first names cell (2,1) of a
  // level 3 wide, which is index 1 * 3 + 2 = 5 in the loop below. The second names layer 9, which
  // no cell has, so its replay must change nothing.
  edited->SetCell(2, 1, kLayerObject, 0x2A5, 1);
  edited->SetCell(0, 0, 9, 1, 1);
  region->LoadCells();
  // One digit a level, 1 when it has cells, with a space between the maps.
  ASSERT_EQ(WhichHaveCells(*region), "11 11");
  for (int m = 0; m < 2; ++m) {
    for (int l = 0; l < 2; ++l) {
      const MapLevel* level = LevelOf(*region, m, l);
      EXPECT_STREQ(level->name, "file name") << "the region file's name, without its blanks";
      for (int32_t i = 0; i < level->width * level->height; ++i) {
        const LevelCell* got = level->CellAt(i % level->width, i / level->width);
        const LevelCell& want = cells.maps[size_t(m)].levels[size_t(l)].cells[size_t(i)];
        const bool replayed = level == edited && i == 5;
        EXPECT_EQ(got->tile, want.tile);
        EXPECT_EQ(got->walls, want.walls);
        EXPECT_EQ(got->object, replayed ? 0x2A5 : want.object) << m << l << " cell " << i;
      }
    }
  }
  EXPECT_EQ(edited->edits.Count(), 2) << "replaying logs nothing";
  region->FreeCells();
  EXPECT_EQ(WhichHaveCells(*region), "00 00");
}

// Region file entries written one by one, for files the writer never makes.
struct Entry {
  std::vector<uint8_t> grid;
  // 64 bits wide so that -1 can mean the true size while any 32-bit length, such as 0xFFFFFFF0,
  // can still be given.
  int64_t length = -1;  // the blob length field when it lies
};
struct MapEntry {
  int count = -1;  // the level count field when it lies
  std::vector<Entry> levels;
};

// Writes a header and a 16-bit map count, then for each map a header and a 16-bit level count,
// then for each level a header, its name, a 32-bit grid length and the grid bytes. The map count
// is a parameter of its own and need not match the maps passed.
std::string RawRegion(int mapCount, const std::vector<MapEntry>& maps) {
  story::FileBytes file;
  story::Writer& w = file.Write();
  w.Header(RecordKind::kMapRegion);
  w.U16(uint16_t(mapCount));
  for (const MapEntry& map : maps) {
    w.Header(RecordKind::kMap);
    w.U16(uint16_t(map.count >= 0 ? map.count : int(map.levels.size())));
    for (const Entry& e : map.levels) {
      w.Header(RecordKind::kMapLevel);
      w.Text("entry");
      w.U32(e.length >= 0 ? uint32_t(e.length) : uint32_t(e.grid.size()));
      for (uint8_t b : e.grid) w.U8(b);
    }
  }
  return file.String();
}

std::vector<uint8_t> Grid(int32_t w, int32_t h) {
  std::vector<LevelCell> cells;
  for (int32_t i = 0; i < w * h; ++i) cells.push_back(RegionTest::Numbered(i));
  return story::EncodeGrid(cells);
}

// Cuts a grid short or pads it with zero bytes to exactly n.
std::vector<uint8_t> Resized(std::vector<uint8_t> grid, size_t n) {
  grid.resize(n, 0);
  return grid;
}

TEST_F(RegionCellsTest, DamagedRegionFilesLeaveTheLevelsTheyHurtWithoutCells) {
  // These four grids match the sides of kTwoByTwo in order, so a case fails only through the
  // damage it adds.
  const Entry a{Grid(3, 2)}, b{Grid(2, 2)}, c{Grid(4, 1)}, d{Grid(1, 1)};
  const MapEntry first{-1, {a, b}}, second{-1, {c, d}};
  struct Case {
    const char* what;
    std::string file;  // empty: none
    const char* cells;
  };
  // A level of 4 cells may take 4 * 13 = 52 bytes; at 53 it is refused, but the length still tells
  // where the next entry starts, so the later levels load. When the length or a count runs past
  // the data, the position is lost and nothing after it loads: a count of 9 for two levels gives
  // "11 00". Surplus entries are skipped, and absent ones leave their levels without cells.
  const Case cases[] = {
      {"missing", "", "00 00"},
      {"whole", RawRegion(2, {first, second}), "11 11"},
      {"not a record file", "X" + RawRegion(2, {first, second}).substr(1), "00 00"},
      {"only the magic", "#", "00 00"},
      {"a grid longer than 13 bytes a cell", RawRegion(2, {{-1, {a, {Resized(b.grid, 53)}}}, second}), "10 11"},
      {"13 bytes a cell: the trailing bytes are ignored", RawRegion(2, {{-1, {a, {Resized(b.grid, 52)}}}, second}), "11 11"},
      {"a grid ending early", RawRegion(2, {first, {-1, {{Resized(c.grid, c.grid.size() - 1)}, d}}}), "11 01"},
      {"an empty grid", RawRegion(2, {first, {-1, {c, {{}}}}}), "11 10"},
      {"a grid length beyond the file", RawRegion(2, {{-1, {{a.grid, 0xFFFFFFF0}, b}}, second}), "00 00"},
      {"a grid within bounds beyond the file", RawRegion(2, {first, {-1, {c, {d.grid, 13}}}}), "11 10"},
      {"cut before the second map", RawRegion(2, {first}), "11 00"},
      {"more levels than the map's", RawRegion(2, {{-1, {a, b, a}}, second}), "11 11"},
      {"more maps than the region's", RawRegion(3, {first, second, first}), "11 11"},
      {"fewer levels than the map's", RawRegion(2, {{-1, {a}}, second}), "10 11"},
      {"fewer maps than the region's", RawRegion(1, {first}), "11 00"},
      {"a level count beyond the file", RawRegion(2, {{9, {a, b}}, second}), "11 00"},
  };
  MapRegion* region = BuildRegion(kTwoByTwo);
  for (const Case& c : cases) {
    // The case without a file has to stay first, since later cases leave theirs in place.
    if (!std::string(c.file).empty()) PutRegionBytes(c.file);
    // Loading must also drop the cells of the case before: the third case expects "00 00" right
    // after the whole file gave "11 11".
    region->LoadCells();  // over whatever the case before loaded
    EXPECT_EQ(WhichHaveCells(*region), c.cells) << c.what;
  }
}

TEST_F(RegionCellsTest, EveryCutOfARegionFileKeepsTheLevelsBeforeIt) {
  MapRegion* region = BuildRegion(kTwoByTwo);
  story::FileBytes whole;
  ASSERT_TRUE(story::WriteRegionCells(whole.Write(), NumberedCells(kTwoByTwo)));
  const std::string bytes = whole.String();
  std::string last = "0000";
  // Goes up to and including the full size, so the last pass reads the undamaged file and must end
  // with all four levels.
  for (size_t cut = 1; cut <= bytes.size(); ++cut) {
    PutRegionBytes(bytes.substr(0, cut));
    region->LoadCells();
    std::string got = WhichHaveCells(*region);
    // Removes the space between the maps, turning "11 00" into "1100". With only ones followed by
    // zeros, comparing the strings as text also compares the number of levels loaded: "1000" <
    // "1100".
    got.erase(2, 1);
    EXPECT_EQ(got.find("01"), std::string::npos) << "no level after a failed one gets cells: " << cut;
    EXPECT_GE(got, last) << "more of the file never loses a level: " << cut;
    last = got;
  }
  EXPECT_EQ(last, "1111");
}

TEST_F(RegionCellsTest, OnlyLevelsOfOneTo150CellsASideGetCells) {
  // Levels 2, 3 and 6 have valid sides, hence "0011001". Multiplying the sides of level 5 would
  // overflow 32 bits, so the sides have to be checked before a cell count is made from them.
  const Sides sides = {{{0, 5}, {-1, 5}, {1, 1}, {150, 150}, {151, 1}, {0x7FFFFFFF, 0x7FFFFFFF}, {2, 2}}};
  MapRegion* region = BuildRegion(sides);
  MapEntry map;
  // The refused levels have entries too, some of them with bytes, and the reader must step over
  // each to reach the good grid of the last level.
  map.levels = {{{0, 0, 0, 0, 0}}, {}, {Grid(1, 1)}, {Resized({}, 150 * 150)},
                {Resized({}, 151)}, {Resized({}, 40)}, {Grid(2, 2)}};
  PutRegionBytes(RawRegion(1, {map}));
  region->LoadCells();
  EXPECT_EQ(WhichHaveCells(*region), "0011001");
  EXPECT_STREQ(LevelOf(*region, 0, 4)->name, "story name") << "its entry is read over";
  EXPECT_STREQ(LevelOf(*region, 0, 6)->name, "entry");
  // Cell (0,0) would lie inside a level of 151 by 1, yet the edit is not logged even there: the
  // level can never get cells to replay it on.
  for (int l : {0, 1, 4, 5}) {
    MapLevel* level = LevelOf(*region, 0, l);
    level->SetCell(0, 0, kLayerTile, 3, 1);
    EXPECT_EQ(level->edits.Count(), 0) << "a level without valid sides has no cell to edit";
  }
  const MapLevel* big = LevelOf(*region, 0, 3);
  // 150 is the largest side allowed, so (149,149) is the last cell of this level and x = 150 is
  // already outside.
  ASSERT_NE(big->CellAt(149, 149), nullptr);
  EXPECT_EQ(big->CellAt(150, 0), nullptr);
}

}  // namespace
