/*
 * Checks the line that describes one save slot: how play time, place and description are
 * formatted, escaped and cut, and that an ini parser gets the texts back from it.
 */
#include "game/save_index.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ini_file.h"
#include "tests/support/module_fixture.h"

namespace {

// The returned length must equal the string's own, so it leaves out the terminator.
std::string Line(uint32_t playTime, const char* place, const char* description) {
  char out[kIndexLineBytes];
  const size_t n = FormatIndexLine(out, sizeof out, playTime, place, description);
  EXPECT_EQ(n, std::string(out).size());
  return out;
}

TEST(SaveIndexLine, NamesThePlayTimeThePlaceAndTheDescription) {
  // Play time is held between 1 and 2147483647, the largest signed 32-bit value. A null place
  // becomes an empty text, double quotes turn single, line breaks vanish and backslashes double.
  const struct {
    uint32_t playTime;
    const char* place;
    const char* description;
    const char* line;
  } cases[] = {
      {65000, "Hills", "Autosave!", "data = 65000, \"Hills\", \"Autosave!\"\r\n"},
      {0, "Hills", "Level 1", "data = 1, \"Hills\", \"Level 1\"\r\n"},  // 0 would mean an empty slot
      {0xFFFFFFFFu, nullptr, "x", "data = 2147483647, \"\", \"x\"\r\n"},
      {7, "A \"b\"\r\nc", "back\\slash", "data = 7, \"A 'b'c\", \"back\\\\slash\"\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Line(c.playTime, c.place, c.description), c.line);
}

class SaveIndexReading : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(1u << 20);
  }
};

TEST_F(SaveIndexReading, AQuoteAndABackslashReadBackAsTheNameWithASingleQuote) {
  const std::string text = "[savedata]\r\n" + Line(9, "Old \"Mill\" \\ Yard", "Level 2");
  IniFile ini;
  ini.Parse(text.c_str());
  EXPECT_EQ(ini.GetInt(0, "data", "savedata"), 9);
  // Value 0 of the key is the play time, 1 the place, 2 the description.
  EXPECT_STREQ(ini.GetStringPtr("?", "data", "savedata", 0, 1), "Old 'Mill' \\ Yard");
  EXPECT_STREQ(ini.GetStringPtr("?", "data", "savedata", 0, 2), "Level 2");
}

TEST(SaveIndexLine, ALongNameIsCutAndTheLineStillFits) {
  // The cut counts characters before escaping: each kept backslash is written as two, hence twice
  // kIndexTextChars.
  const std::string longName(600, '\\');
  const std::string line = Line(5, longName.c_str(), longName.c_str());
  EXPECT_EQ(line, "data = 5, \"" + std::string(2 * kIndexTextChars, '\\') + "\", \"" +
                      std::string(2 * kIndexTextChars, '\\') + "\"\r\n");
  char small[12];
  // With 12 bytes the result is 11, what fitted beside the terminator, not the length wanted.
  EXPECT_EQ(FormatIndexLine(small, sizeof small, 5, "Hills", "x"), sizeof small - 1);
}

}  // namespace
