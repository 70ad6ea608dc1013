/*
 * Checks how a level remembers changed cells: what the log holds, how a save writes and reads it,
 * and how it is applied again when cells are loaded. The EditLogTest cases build a small level
 * from a region file, change cells through SetCell or SetSwitchState, and follow the change
 * through Save, Load and the region's LoadCells and FreeCells. The EditLogUnitTest cases use an
 * EditLog alone, with no level, for bulk replacement and for the limit on saved entries. Logs are
 * compared as text, so the order of entries is checked as well as their values.
 */
#include "playfield/edit_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/playfield/region_fixture.h"

namespace {

// A switched door of sixteen-pixel walls: form 2 in bits 30-31, set 1 in
// bits 24-29, the switch in bit 0.
constexpr uint32_t kDoorClosed = 0x81000040u;
// Only bit 0 differs, so the open door is 0x81000041, or 41 00 00 81 in a save, low byte first.
constexpr uint32_t kDoorOpen = kDoorClosed | 1;
const RegionTest::Sides kSides = {{{4, 3}}};

// The bytes are taken as unsigned char because a plain char may be signed, and a byte such as 0x81
// would then give a negative index into the digits.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Writes each edit as x,y,layer=value in log order, so 0x2A5 in layer 6 of cell (3, 1) reads
// "3,1,6=677".
std::string Entries(const EditLog& log) {
  std::string out;
  for (const TileEdit& e : log) {
    out += (out.empty() ? "" : " ") + std::to_string(e.x) + "," + std::to_string(e.y) + "," +
           std::to_string(e.layer) + "=" + std::to_string(e.value);
  }
  return out;
}

class EditLogTest : public RegionTest {
 protected:
  // One level of 4 x 3 cells whose region file has a door at (1, 2).
  MapLevel* DoorLevel(World* world) {
    story::MapRegion cells = NumberedCells(kSides);
    // Cells are numbered row by row: (1, 2) in a level 4 wide is 2 * 4 + 1 = 9.
    cells.maps[0].levels[0].cells[9].walls = kDoorClosed;
    PutRegion(cells);
    return BuildRegion(world, kSides)->maps.At(0)->levels.At(0);
  }
  static MapRegion* RegionOf(MapLevel* level) { return level->map->region; }

  // The level's edits as a save writes them (the magic first).
  std::string Save(const MapLevel& level) {
    // Taken before the file is opened, so that SaveAndClose gets the heap's level without anything
    // this save takes.
    const uint32_t before = HeapAllocated();
    RecordFile file;
    file.OpenWrite("savegame\\edits.dat");
    level.WriteEdits(&file);
    EXPECT_EQ(SaveAndClose(&file, before), 1);
    return ReadPool("savegame\\edits.dat");
  }
  // Reads saved edits into the level, then reads a u32 marker that follows.
  void Load(MapLevel* level, const std::string& bytes, bool skip = false) {
    // The caller passes the edits without the magic, and "#" is put back here. The marker's bytes
    // are the little-endian form of 0x12345678, so reading one byte too many or too few makes the
    // check below fail.
    PutFile("savegame\\load.dat", "#" + bytes + std::string("\x78\x56\x34\x12", 4));
    RecordFile file;
    ASSERT_EQ(file.OpenRead("savegame\\load.dat"), 1);
    if (skip) MapLevel::SkipEdits(&file);
    else level->ReadEdits(&file);
    uint32_t marker = 0;
    file.ReadU32("Marker", &marker);
    EXPECT_EQ(marker, 0x12345678u) << "the edits were read exactly";
    file.Close();
  }
  // Builds edits that SetCell might never log, such as cells off the level or unknown versions. In
  // a version 1 entry the third field packs two things: the low four bits are the layer and the
  // high four are bits 8 to 11 of the value.
  static std::string Saved(uint8_t version, const std::vector<story::SavedEdit>& edits) {
    story::FileBytes file;
    EXPECT_TRUE(story::WriteSavedEdits(file.Write(), version, edits));
    return file.String().substr(1);  // without the magic
  }
};

TEST_F(EditLogTest, ASwitchedDoorKeepsItsWholeWallsThroughReloads) {
  MapLevel* level = DoorLevel(world_);
  RegionOf(level)->LoadCells();
  ASSERT_EQ(level->CellAt(1, 2)->walls, kDoorClosed);
  ASSERT_EQ(level->SetSwitchState(1, 2, 1, 1), 1);
  // Freeing the cells drops the switched walls from memory. The region file still has the door
  // closed, so only the log can open it on the next load.
  RegionOf(level)->FreeCells();
  RegionOf(level)->LoadCells();
  EXPECT_EQ(level->CellAt(1, 2)->walls, kDoorOpen);
  EXPECT_EQ(Hex(Save(*level)), "23 02 01 00 01 00 02 00 05 41 00 00 81")
      << "a value over twelve bits makes a version 2 list";
}

TEST_F(EditLogTest, ASavedDoorOpensInAFreshWorld) {
  MapLevel* level = DoorLevel(world_);
  RegionOf(level)->LoadCells();
  level->SetSwitchState(1, 2, 1, 1);
  const std::string saved = Save(*level).substr(1);
  World* fresh = new World;
  MapLevel* again = BuildRegion(fresh, kSides)->maps.At(0)->levels.At(0);
  // The edits are read before the fresh level's cells are loaded, and LoadCells then applies them
  // to the closed door from the region file.
  Load(again, saved);
  RegionOf(again)->LoadCells();
  EXPECT_EQ(again->CellAt(1, 2)->walls, kDoorOpen);
  EXPECT_EQ(Save(*again).substr(1), saved);
  delete fresh;
}

TEST_F(EditLogTest, TwelveBitValuesSaveAsVersionOneByteForByte) {
  MapLevel* level = DoorLevel(world_);
  level->SetCell(3, 1, kLayerObject, 0x2A5, 1);
  // 0xFFF is the largest value that fits version 1. It is saved as F9 FF: the high nibble F beside
  // layer 9, then the low byte FF.
  level->SetCell(0, 2, 9, 0xFFF, 1);
  const std::string saved = Save(*level);
  EXPECT_EQ(Hex(saved), "23 01 02 00 03 00 01 00 26 A5 00 00 02 00 F9 FF");
  Load(level, saved.substr(1));
  EXPECT_EQ(Entries(level->edits), "3,1,6=677 0,2,9=4095");
  RegionOf(level)->LoadCells();
  EXPECT_EQ(level->CellAt(3, 1)->object, 0x2A5);
  RegionOf(level)->FreeCells();
  RegionOf(level)->LoadCells();
  EXPECT_EQ(level->CellAt(3, 1)->object, 0x2A5);
  EXPECT_EQ(Save(*level), saved) << "replayed, reloaded and saved again";
}

TEST_F(EditLogTest, ReadingASaveReplacesTheLogAndFreesTheCells) {
  MapLevel* level = DoorLevel(world_);
  RegionOf(level)->LoadCells();
  level->SetCell(0, 0, kLayerTile, 1, 1);
  Load(level, Saved(1, {{2, 1, 0x21, 0x34}}));
  // The loaded cells still showed the old edits, so they are dropped and must be loaded again
  // before CellAt is used. The earlier edit of (0, 0) is gone from the log, and 0x21, 0x34 is read
  // as layer 1, value 0x234 = 564.
  EXPECT_EQ(level->cells, nullptr);
  EXPECT_EQ(Entries(level->edits), "2,1,1=564");
}

// Each row is loaded into the same level without a reset, which works because reading replaces the
// whole log. The level is 4 x 3, so x = 4 and y = 3 are the first cells outside and (3, 2) is the
// last inside.
TEST_F(EditLogTest, SavedEditsAreCheckedAsSetCellChecksThem) {
  struct Case {
    const char* what;
    std::string saved;
    std::string log;
  };
  const Case cases[] = {
      {"version 2 keeps whole values", Saved(2, {{1, 2, 5, kDoorOpen}, {0, 0, 6, 70000}}),
       "1,2,5=2164260929 0,0,6=70000"},
      {"layers 8 to 15 stay, 16 and above go", Saved(2, {{0, 0, 9, 1}, {0, 0, 16, 1}, {0, 0, 200, 1}, {0, 0, 15, 2}}),
       "0,0,9=1 0,0,15=2"},
      {"cells outside the level go", Saved(1, {{4, 0, 1, 1}, {0, 3, 1, 1}, {65535, 65535, 1, 1}, {3, 2, 1, 1}}),
       "3,2,1=1"},
      {"the last edit of a cell layer wins, in its place",
       Saved(1, {{1, 1, 1, 1}, {2, 2, 1, 2}, {1, 1, 1, 3}, {1, 1, 2, 4}}), "2,2,1=2 1,1,1=3 1,1,2=4"},
      {"other versions read as version 1", Saved(7, {{1, 0, 0x16, 0x01}}), "1,0,6=257"},
      {"version 0 too", Saved(0, {{1, 0, 0x16, 0x01}}), "1,0,6=257"},
      {"no edits", Saved(1, {}), ""},
  };
  MapLevel* level = DoorLevel(world_);
  for (const Case& c : cases) {
    Load(level, c.saved);
    EXPECT_EQ(Entries(level->edits), c.log) << c.what;
    // Skipping has no level to check against, yet it must consume exactly the same bytes, dropped
    // entries included, or whatever follows in the save would be misread.
    Load(nullptr, c.saved, true);
  }
}

TEST_F(EditLogTest, ARepeatableLeverKeepsOneEntry) {
  MapLevel* level = DoorLevel(world_);
  RegionOf(level)->LoadCells();
  level->CellAt(2, 0)->object = 5;
  level->SetCell(0, 0, kLayerTile, 9, 1);
  // The last round has i = 1000, which is even, so the lever ends switched on and its object is 6
  // instead of 5. All 1001 changes leave one entry.
  for (int i = 0; i < 1001; ++i) level->SetSwitchState(2, 0, 0, i % 2 == 0);
  level->SetCell(0, 1, kLayerTile, 8, 1);
  level->SetCell(0, 0, kLayerShade, 7, 1);
  EXPECT_EQ(Entries(level->edits), "0,0,1=9 2,0,6=6 0,1,1=8 0,0,3=7");
  level->SetCell(0, 0, kLayerTile, 10, 1);
  EXPECT_EQ(Entries(level->edits), "2,0,6=6 0,1,1=8 0,0,3=7 0,0,1=10") << "moved to the end";
}

class EditLogUnitTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(8u << 20);
  }
};

// Coordinates and layers allow only 5 * 4 * 16 = 320 different keys, so 3000 entries repeat them
// many times and the bulk path must keep the last of each, in the right order. The fixed seed
// gives the same entries on every run.
TEST_F(EditLogUnitTest, ReplaceAllEqualsLoggingEachEntryInTurn) {
  std::mt19937 random(5);
  ValueArray<TileEdit> entries;
  EditLog logged;
  for (int i = 0; i < 3000; ++i) {
    const TileEdit e{uint16_t(random() % 5), uint16_t(random() % 4), uint16_t(random() % 16), uint32_t(random())};
    entries.Add(e);
    logged.Log(e);
  }
  EditLog replaced;
  replaced.Log(TileEdit{1, 1, 1, 1});
  replaced.ReplaceAll(entries, 5, 4);
  EXPECT_EQ(Entries(replaced), Entries(logged));
}

// Counts what a save writer is given, keeping nothing.
class CountingFile : public RecordFile {
 public:
  void WriteU16(const char* key, uint16_t value) override {
    if (strcmp(key, "TILEMOD") == 0) count = value;
    // The entry count relies on the key test coming first: entries goes up once for each "X"
    // written, and only the first one sets firstX.
    if (strcmp(key, "X") == 0 && entries++ == 0) firstX = value;
  }
  void WriteByte(const char*, uint8_t) override {}
  void WriteU32(const char*, uint32_t) override {}

  int count = -1;
  int entries = 0;
  int firstX = -1;
};

TEST_F(EditLogUnitTest, SavesNeverWriteMoreEntriesThanTheirCountHolds) {
  ValueArray<TileEdit> entries;
  for (uint32_t i = 0; i < 70000; ++i) {
    // The coordinates and layer differ for every i (layers 0 to 3, each holding 150 * 150 = 22500
    // cells), so no entry replaces another and all 70000 stay in the log.
    entries.Add(TileEdit{uint16_t(i % 150), uint16_t(i / 150 % 150), uint16_t(i / 22500), i});
  }
  EditLog log;
  log.ReplaceAll(entries, 150, 150);
  ASSERT_EQ(log.Count(), 70000);
  CountingFile file;
  log.Write(&file);
  EXPECT_EQ(file.count, EditLog::kMaxSaved);
  EXPECT_EQ(file.entries, EditLog::kMaxSaved);
  // When the log is too long its oldest entries are left out, so the first one written is number
  // 70000 - kMaxSaved, and its x is that number modulo 150.
  EXPECT_EQ(file.firstX, int((70000 - EditLog::kMaxSaved) % 150)) << "the newest entries";
}

}  // namespace
