// The save slots' pure rules: which command chooses which slot, what a
// slot shows from the player's index lines (whatever they hold), and the
// index text a save writes.
#include "screens/save_slot.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ini_file.h"
#include "tests/support/module_fixture.h"

namespace {

TEST(SaveSlotRules, OnlySlotOneToFourChooses) {
  const struct {
    const char* command;
    int slot;
  } cases[] = {
      {"*SLOT1", 0}, {"*SLOT2", 1}, {"*SLOT3", 2}, {"*SLOT4", 3},  {"*SLOT0", -1}, {"*SLOT5", -1},
      {"*SLOT12", -1}, {"*SLOT", -1}, {"SLOT1", -1}, {"*slot1", -1}, {"*SLOT1 ", -1}, {"*SLOT-1", -1},
      {"*CANCEL", -1}, {"", -1},     {nullptr, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(SlotOfCommand(c.command), c.slot) << (c.command ? c.command : "null");
}

class SaveSlotIndex : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(1u << 20);
  }
};

// What slot 0 of an index shows, as the player's file may hold it.
TEST_F(SaveSlotIndex, ASlotShowsPlaceTimeOrEmptyAndSummary) {
  const std::string longPlace(300, 'p');
  const struct {
    std::string file;
    std::string label;
    uint32_t playTime;
  } cases[] = {
      {"[savedata]\ndata = 3723000, \"Vale\", \"Level 3\"\n", "Vale\n01:02:03\nLevel 3", 3723000},
      {"[savedata]\ndata = 0, \"Hills\", \"Level 2\"\n", "Hills\nEmpty\nLevel 2", 0},
      {"", "\nEmpty\n", 0},                                  // no index at all
      {"[savedata]\n", "\nEmpty\n", 0},                      // the header only
      {"[savedata]\ndata = 61000\n", "\n00:01:01\n", 61000},  // a short line
      {"[savedata]\ndata = 1000, \"" + longPlace + "\", \"x\"\n", std::string(99, 'p') + "\n00:00:01\nx", 1000},
      {"[savedata]\ndata = -5, \"Cave\", \"Level 1\"\n", "Cave\n1193:02:47\nLevel 1", 0xFFFFFFFBu},
      {"[savedata]\ndata = 2000, \"A\", \"B\", \"extra\", 7\n", "A\n00:00:02\nB", 2000},
  };
  for (const auto& c : cases) {
    IniFile ini;
    ini.Parse(c.file.c_str());
    SaveSlot slot;
    ReadSaveSlot(&slot, 0, ini, 0);
    char label[3 * kSlotTextBytes];
    EXPECT_EQ(std::string(SlotLabel(slot, label, sizeof label)), c.label) << c.file;
    EXPECT_EQ(slot.playTime, c.playTime) << c.file;
    EXPECT_STREQ(slot.fileName, "savegame\\save0.dat");
    ini.Clear();
  }
}

TEST_F(SaveSlotIndex, LinesGoToSlotsInOrderAndMissingOnesAreEmpty) {
  IniFile ini;
  ini.Parse("[savedata]\r\ndata = 5000, \"One\", \"Level 1\"\r\ndata = 6000, \"Two\", \"Level 2\"\r\n");
  SaveSlot slots[3];
  for (int i = 0; i < 3; ++i) ReadSaveSlot(&slots[i], i, ini, i);
  EXPECT_STREQ(slots[0].place, "One");
  EXPECT_STREQ(slots[1].place, "Two");
  EXPECT_EQ(slots[1].playTime, 6000u);
  EXPECT_STREQ(slots[2].place, "");
  EXPECT_EQ(slots[2].playTime, 0u);
  EXPECT_STREQ(slots[2].fileName, "savegame\\save2.dat");
  ini.Clear();
}

// Empty slots keep play time 0 (the saving rule's minimum of 1 would list
// them as used); the texts are made safe and read back as they were.
TEST_F(SaveSlotIndex, TheIndexTextListsFourSlotsAndReadsBackTheSame) {
  SaveSlot slots[kSaveSlots];
  FillSaveSlot(&slots[0], 0, 3723000, "Vale", "Level 3");
  FillSaveSlot(&slots[1], 1, 0, "", "");
  FillSaveSlot(&slots[2], 2, 0xFFFFFFFBu, "Old \"Mill\" \\ Yard", "Level 2");
  FillSaveSlot(&slots[3], 3, 9000, "Cave", "Autosave!");
  char text[kSlotIndexBytes];
  const size_t n = FormatSlotIndex(slots, text, sizeof text);
  const std::string expected =
      "[savedata]\r\n"
      "data = 3723000, \"Vale\", \"Level 3\"\r\n"
      "data = 0, \"\", \"\"\r\n"
      "data = 2147483647, \"Old 'Mill' \\\\ Yard\", \"Level 2\"\r\n"
      "data = 9000, \"Cave\", \"Autosave!\"\r\n";
  EXPECT_EQ(std::string(text, n), expected);

  IniFile ini;
  ini.Parse(text);
  SaveSlot back;
  ReadSaveSlot(&back, 2, ini, 2);
  EXPECT_STREQ(back.place, "Old 'Mill' \\ Yard");
  ReadSaveSlot(&back, 1, ini, 1);
  EXPECT_EQ(back.playTime, 0u);
  ini.Clear();

  // The longest slots fit.
  const std::string quotes(99, '\\');
  for (int i = 0; i < kSaveSlots; ++i) FillSaveSlot(&slots[i], i, 0xFFFFFFFFu, quotes.c_str(), quotes.c_str());
  const size_t longest = FormatSlotIndex(slots, text, sizeof text);
  EXPECT_LT(longest, sizeof text - 1);
  EXPECT_EQ(std::string(text, longest).substr(longest - 2), "\r\n");
}

}  // namespace
