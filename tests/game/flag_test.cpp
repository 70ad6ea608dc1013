/*
 * Checks the saved form of flags by writing two of them, comparing the bytes, then loading one and
 * skipping the other. The reader takes the UID first to find the flag, and Load or SkipSavedFlag
 * then consumes the two words after it.
 */
#include "game/flag.h"

#include <gtest/gtest.h>

#include "tests/game/world_fixture.h"

namespace {

// A save's flag block as the save code lays it out: UID, then the words.
TEST_F(WorldTest, FlagsSaveAndLoadThroughARecordFileAndUnknownOnesAreSkipped) {
  Flag* known = AddFlag(10, 0xDEADBEEF);
  known->nHiValue = 0x00050003;
  Flag* unknown = AddFlag(11, 4);
  RecordFile out;
  const uint32_t heap = HeapAllocated();
  ASSERT_EQ(out.OpenWrite("savegame\\flags.dat"), 1);
  known->Save(&out);
  unknown->Save(&out);
  out.WriteU32("End", 0xC0FFEE);
  ASSERT_EQ(SaveAndClose(&out, heap), 1);
  // One leading byte, two flags of 12 bytes and a closing word make 29. The length is given
  // because the text contains zero bytes. Words are stored low byte first: 0x00050003 becomes 03
  // 00 05 00.
  EXPECT_EQ(ReadPool("savegame\\flags.dat"),
            std::string("#\x0A\0\0\0\xEF\xBE\xAD\xDE\x03\0\x05\0"
                        "\x0B\0\0\0\x04\0\0\0\0\0\0\0\xEE\xFF\xC0\0", 29));

  known->nValue = known->nHiValue = 0;
  RecordFile in;
  ASSERT_EQ(in.OpenRead("savegame\\flags.dat"), 1);
  uint32_t uid = 0;
  in.ReadU32("UID", &uid);
  ASSERT_EQ(world_->GetFlag(uid), known);
  known->Load(&in);
  in.ReadU32("UID", &uid);
  EXPECT_EQ(uid, 11u);
  SkipSavedFlag(&in);
  uint32_t end = 0;
  in.ReadU32("End", &end);
  EXPECT_EQ(end, 0xC0FFEEu) << "the skip read exactly the flag's two words";
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(known->nValue, 0xDEADBEEFu);
  EXPECT_EQ(known->nHiValue, 0x00050003u);
  EXPECT_EQ(unknown->nValue, 4u);
  in.Close();
}

}  // namespace
