/*
 * Checks the table of numbered texts, whose lines look like #12:"Hello". Constructing a LocalText
 * already loads local.txt through gFileSystem, so the fixture installs a FileSystem before a test
 * makes a table. Parse fills a table from text in memory, and Find looks a text up by its number,
 * with a default for misses.
 */
#include "engine/local_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/file_system.h"
#include "tests/support/files_fixture.h"

namespace {

using Entries = std::vector<std::pair<int32_t, std::string>>;

class LocalTextTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    gFileSystem = new FileSystem;
  }
  void TearDown() override {
    delete gFileSystem;
    gFileSystem = nullptr;
  }

  // Keeps the table's order and repeated ids, so a table that sorted or merged its entries would
  // not compare equal.
  static Entries EntriesOf(const LocalText& table) {
    Entries out;
    for (uint32_t i = 0; i < table.Count(); ++i) out.emplace_back(table.IdAt(i), table.TextAt(i));
    return out;
  }
};

// Unknown escapes keep their backslash, an escaped quote does not end the text, and a line without
// a leading # or without a colon adds nothing.
TEST_F(LocalTextTest, LinesParseIntoNumberedTexts) {
  struct Case { const char* file; Entries expected; };
  const Case cases[] = {
      {"#12:\"Hello\\nWorld\"", {{12, "Hello\nWorld"}}},
      {"#7:", {{7, ""}}},
      {"#1: x \"a\\tb\\rc\\bd\\\"e\\'f\\\\g\" rest", {{1, "a\tb\rc\bd\"e'f\\g"}}},
      {"#2:\"unknown \\q stays\"", {{2, "unknown \\q stays"}}},
      {"#3:\"no closing quote", {{3, "no closing quote"}}},
      {"#4:\"ends in backslash\\", {{4, "ends in backslash\\"}}},
      {"#:\"no key\"", {{0, "no key"}}},
      {"#42abc:\"digits first\"", {{42, "digits first"}}},
      {"# no colon\n12:\"no hash\"\n;#5:\"comment\"", {}},
      {"#1:\"a\"\r\n\r\n\r\n#2:\"b\"\r\n#1:\"again\"", {{1, "a"}, {2, "b"}, {1, "again"}}},
  };
  for (const Case& c : cases) {
    LocalText table;
    table.Parse(c.file);
    EXPECT_EQ(EntriesOf(table), c.expected) << c.file;
  }
}

TEST_F(LocalTextTest, TheTableLoadsLocalTxtWhenThereIsOne) {
  {
    // Must be built before local.txt is written, since the constructor is what reads the file.
    LocalText missing;
    EXPECT_EQ(missing.Count(), 0u);
    EXPECT_STREQ(missing.Find(1, "default"), "default");
  }
  WritePool("local.txt", "#10:\"Ten\"\r\n#20:\"Twenty\"\r\n");
  LocalText table;
  EXPECT_EQ(EntriesOf(table), (Entries{{10, "Ten"}, {20, "Twenty"}}));
  EXPECT_STREQ(table.Find(20, nullptr), "Twenty");
}

}  // namespace
