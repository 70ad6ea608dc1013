/*
 * Checks the ini parser by feeding it text from memory and asking for values. A question names a
 * section, a key, which occurrence of it and which comma-separated position, and gets the caller's
 * default when nothing matches. The fixture's Parse builds a fresh IniFile with the colour
 * symbols, so table rows share no parsed state; some tests parse again into one object to see the
 * store grow or start over. TearDown deletes the fixture's file and then expects an empty heap,
 * which makes each test a leak check as well.
 */
#include "engine/ini_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "tests/support/module_fixture.h"

namespace {

constexpr int32_t kNone = -999;  // the default every integer query passes

// The values are single bits, so RED|BLUE reads as 5. The array cannot be const, because the unset
// hashes get filled in, as SymbolsFromTableThenUserInOrder checks for BLUE. The null name ends the
// list.
IniSymbolEntry gColours[] = {
    {"RED", 1, kIniHashUnset}, {"GREEN", 2, kIniHashUnset}, {"BLUE", 4, kIniHashUnset},
    {nullptr, 0, 0},
};

class IniFileTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(8 << 20);
  }
  void TearDown() override {
    // Must come before the heap checks, or the parsed store itself would count as a leak. An
    // IniFile local to a test is already destroyed by now, so it is covered too.
    delete ini_;
    ini_ = nullptr;
    EXPECT_EQ(HeapAllocated(), 0u) << "the file leaked";
    EXPECT_EQ(HeapVerify(), 0);
  }

  // Replaces the previous file, so a reference from an earlier call dangles after the next one.
  // Some callers pass a temporary string that is gone before they ask, so answers must come from
  // memory the IniFile owns, not from the text.
  IniFile& Parse(const std::string& text) {
    delete ini_;
    ini_ = new IniFile;
    ini_->SetSymbolTable(gColours);
    ini_->Parse(text.c_str());
    return *ini_;
  }

  IniFile* ini_ = nullptr;
};

// One row: a text, then a question asked of it.
struct IntCase {
  const char* text;
  // Null stands for keys above the first header or under the empty header [].
  const char* section;
  const char* key;
  // Occurrence and position both count from 0. A negative one, or an occurrence past the last,
  // gives the default.
  int occurrence;
  int position;
  int32_t expected;
};

// A key goes to the first occurrence of its section that does not hold it yet: with [A] given
// twice, the second x finds occurrence 0 taken and opens 1, while y is still free in 0. Sections
// and keys match without regard to case. Decimal numbers out of range are clamped, and hex stops
// at 0xFFFFFFFF, which reads as -1 in an int32_t.
TEST_F(IniFileTest, IntegerValues) {
  // An empty value and no value differ: "k =" reads as 0, whereas "k = ;x" leaves a key without
  // values, which a later k line fills.
  const IntCase cases[] = {
      // Repeated headers merge: y goes to occurrence 0 after the second [A].
      {"[A]\nx = 1\n[A]\nx = 2\ny = 3\n", "A", "x", 0, 0, 1},
      {"[A]\nx = 1\n[A]\nx = 2\ny = 3\n", "A", "x", 1, 0, 2},
      {"[A]\nx = 1\n[A]\nx = 2\ny = 3\n", "A", "y", 0, 0, 3},
      {"[A]\nx = 1\n[A]\nx = 2\ny = 3\n", "A", "y", 1, 0, kNone},
      // A repeated key opens the next occurrence.
      {"[S]\nEffect = 1\nEffect = 2\n", "S", "Effect", 1, 0, 2},
      {"[S]\nEffect = 1\neffect = 2\n", "S", "EFFECT", 1, 0, 2},
      // Value kinds.
      {"k = 5, \"a\", RED|BLUE", nullptr, "k", 0, 0, 5},
      {"k = 5, \"a\", RED|BLUE", nullptr, "k", 0, 1, kNone},  // a string
      {"k = 5, \"a\", RED|BLUE", nullptr, "k", 0, 2, 5},
      {"k = RED | GREEN\t|BLUE", nullptr, "k", 0, 0, 7},
      {"k = RED|PURPLE", nullptr, "k", 0, 0, 1},              // unknown names count 0
      {"k = 'A'", nullptr, "k", 0, 0, 65},
      {"k = #F81F", nullptr, "k", 0, 0, 0xF81F},
      {"k = -12", nullptr, "k", 0, 0, -12},
      {"k = 0x10", nullptr, "k", 0, 0, 16},
      {"k = 0x0x1F", nullptr, "k", 0, 0, 0x1F},              // "%x" takes one more prefix
      {"k = 0xFFFFFFFF", nullptr, "k", 0, 0, -1},
      {"k = 2147483647", nullptr, "k", 0, 0, INT_MAX},
      {"k =", nullptr, "k", 0, 0, 0},                          // nothing reads as 0
      {"k = ?", nullptr, "k", 0, 0, 0},
      {"k = 1,,3", nullptr, "k", 0, 1, 0},
      {"k = 1,,3", nullptr, "k", 0, 2, 3},
      {"k = 5,", nullptr, "k", 0, 1, 0},
      {"k = 12abc, 4", nullptr, "k", 0, 1, 4},
      {"k = 5 ; note, 6", nullptr, "k", 0, 1, 6},              // the comma search sees all
      // Names.
      {"k = 3\n[A]\nk = 4", nullptr, "k", 0, 0, 3},
      {"k = 3\n[A]\nk = 4", "a", "K", 0, 0, 4},
      {"[Name\nk = 1", "Name", "k", 0, 0, 1},
      {"[A] ; note\nk = 1", "A", "k", 0, 0, 1},
      {"[ A ]\nk = 1", " A ", "k", 0, 0, 1},
      {"[ A ]\nk = 1", "A", "k", 0, 0, kNone},                 // blanks are kept
      {"[]\nk = 1", nullptr, "k", 0, 0, 1},                    // empty name: none
      {"[Settings]\nMusicVol = 3", "SETTINGS", "MUSICVOL", 0, 0, 3},
      {"  key \t= 7", nullptr, "  key", 0, 0, 7},              // right-trimmed only
      {"  key \t= 7", nullptr, "key", 0, 0, kNone},
      {"k = ;x\nk = 5", nullptr, "k", 0, 0, 5},                // fills the empty key
      {"; k = 1\nk 2\nk = 3", nullptr, "k", 0, 0, 3},
      {"k = 1\r\n\r\n[B]\r\nk = 2\r\n", "B", "k", 0, 0, 2},
      {"k = _12.5", nullptr, "k", 0, 0, kNone},                 // fixed, not integer
      // Edges that once overran or read undefined values.
      {"k = '", nullptr, "k", 0, 0, 0},
      {"k = 'A", nullptr, "k", 0, 0, 65},
      {"k = -", nullptr, "k", 0, 0, 0},
      {"k = --5", nullptr, "k", 0, 0, 0},
      {"k = #", nullptr, "k", 0, 0, 0},
      {"k = 99999999999", nullptr, "k", 0, 0, INT_MAX},
      {"k = -99999999999", nullptr, "k", 0, 0, INT_MIN},
      {"k = 0x123456789", nullptr, "k", 0, 0, -1},
      // Missing things give the default.
      {"", nullptr, "k", 0, 0, kNone},
      {"; only\n;comments\n", nullptr, "k", 0, 0, kNone},
      {"k = 1", nullptr, "k", 1, 0, kNone},
      {"k = 1", nullptr, "k", -1, 0, kNone},
      {"k = 1", nullptr, "k", 0, -1, kNone},
      {"k = 1", "A", "k", 0, 0, kNone},
      {"[A]\nk = 1", nullptr, "k", 0, 0, kNone},
  };
  for (const IntCase& c : cases) {
    IniFile& ini = Parse(c.text);
    EXPECT_EQ(ini.GetInt(kNone, c.key, c.section, c.occurrence, c.position), c.expected)
        << "text: " << c.text << "\nkey " << c.key << " occurrence " << c.occurrence
        << " position " << c.position;
  }
}

struct StringCase {
  const char* text;
  const char* key;
  int position;
  const char* expected;  // null: the default
};

// Backslash and n become a line feed and a doubled backslash becomes one, but backslash and t stay
// as written, and a quote ends the text even after a backslash. In a {} block, lines that begin
// with a quote are joined with nothing between them; a line that begins with anything else, even a
// blank, is skipped.
TEST_F(IniFileTest, StringValues) {
  const StringCase cases[] = {
      {"k = \"a\\nb\"", "k", 0, "a\nb"},
      {"k = \"a\\tb\"", "k", 0, "a\\tb"},
      {"k = \"a\\\\nb\"", "k", 0, "a\\nb"},
      {"k = \"a\\\"b\", 1", "k", 0, "a\\"},          // the quote still ends it
      {"k = \"a,b\", \"c\"", "k", 1, "c"},            // commas inside do not split
      {"k = \"open", "k", 0, "open"},
      {"k = \"\"", "k", 0, ""},
      {"k = \"x\\", "k", 0, "x\\"},
      {"k = {\n\"abc\"\nskipped\n  \"not a start\"\n\"def\" tail\n}, \"g\"", "k", 0, "abcdef"},
      {"k = {\n\"abc\"\n}, \"g\"", "k", 1, "g"},
      {"k = {\n}", "k", 0, ""},
      {"k = {\n\"abc\"\n", "k", 0, nullptr},          // never closed: not stored
      {"k = 5", "k", 0, nullptr},
  };
  for (const StringCase& c : cases) {
    IniFile& ini = Parse(c.text);
    // A null default tells a missing string from an empty one, which comes back as "".
    const char* got = ini.GetStringPtr(nullptr, c.key, nullptr, 0, c.position);
    if (c.expected == nullptr) {
      EXPECT_EQ(got, nullptr) << c.text;
    } else {
      EXPECT_STREQ(got, c.expected) << c.text;
    }
  }
}

TEST_F(IniFileTest, KeyRecordsKeepTypesAndPositions) {
  IniFile& ini = Parse("k = 5, \"a\", _12.5, ; rest\nempty = ;\nj = 1, {\n\"x\"\n");
  const IniKey* k = ini.FindKey(nullptr, 0, "K");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(k->ValueCount(), 3);
  EXPECT_EQ(k->ValueAt(0)->type, kIniInteger);
  EXPECT_EQ(k->ValueAt(1)->type, kIniString);
  EXPECT_EQ(k->ValueAt(2)->type, kIniFixed);
  // Fixed values have 16 fraction bits: 12.5 * 65536 = 819200.
  EXPECT_EQ(k->ValueAt(2)->number, 819200u);
  EXPECT_EQ(k->ValueAt(3), nullptr);

  const IniKey* empty = ini.FindKey(nullptr, 0, "empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->ValueCount(), 0);
  EXPECT_FALSE(ini.HasValue("empty", nullptr));

  // An unclosed '{' keeps what came before it on the line.
  EXPECT_EQ(ini.GetInt(kNone, "j", nullptr), 1);
  EXPECT_FALSE(ini.HasValue("j", nullptr, 0, 1));
  EXPECT_TRUE(ini.HasValue("k", nullptr, 0, 2));
}

TEST_F(IniFileTest, GetStringHandsOutOneCopyAtATime) {
  IniFile& ini = Parse("k = \"text\", 3");
  const char* stored = ini.GetStringPtr(nullptr, "k", nullptr);
  const char* first = ini.GetString("none", "k", nullptr);
  EXPECT_STREQ(first, "text");
  EXPECT_NE(first, stored);
  // From this call on, first is stale, because its copy has been replaced; read second instead.
  const char* second = ini.GetString("none", "k", nullptr);
  EXPECT_STREQ(second, "text");
  EXPECT_STREQ(ini.GetString("none", "k", nullptr, 0, 1), "none");  // an integer
  EXPECT_STREQ(ini.GetString("none", "q", nullptr), "none");
  // Each call replaces the previous copy: only one stays allocated.
  const uint32_t before = HeapAllocated();
  for (int i = 0; i < 10; ++i) ini.GetString("none", "k", nullptr);
  EXPECT_EQ(HeapAllocated(), before);
}

TEST_F(IniFileTest, SymbolsFromTableThenUserInOrder) {
  IniFile ini;
  // Lookup goes through the table and then through the user symbols in the order of their
  // definition, even though the table is attached last here. So b is 8 | 4 = 12.
  ini.DefineSymbol("RED", 100);  // the table's RED comes first
  ini.DefineSymbol("SPEED", 8);
  ini.DefineSymbol("SPEED", 9);  // a later duplicate never wins
  ini.SetSymbolTable(gColours);
  ini.Parse("a = RED\nb = SPEED | BLUE\nc = speed");
  EXPECT_EQ(ini.GetInt(kNone, "a", nullptr), 1);
  EXPECT_EQ(ini.GetInt(kNone, "b", nullptr), 12);
  EXPECT_EQ(ini.GetInt(kNone, "c", nullptr), 0);  // symbol names keep their case
  EXPECT_EQ(gColours[2].hash, IniSymbolHash("BLUE"));
  EXPECT_EQ(IniSymbolHash("AB"), uint32_t('A') * 13 + 'B');
}

TEST_F(IniFileTest, ManyRepeatedKeysFillTheirOccurrencesInOrder) {
  std::string text = "[Fx]\n";
  for (int i = 0; i < 2000; ++i) {
    text += "Effect = " + std::to_string(i) + "\n";
    // Every3 follows 667 of the lines (0 to 1998), yet its values fill occurrences 0 to 666
    // without gaps: Every3 = 6 lands in occurrence 2, beside Effect = 2.
    if (i % 3 == 0) text += "Every3 = " + std::to_string(i) + "\n";
    // Leaving the section and coming back must continue its occurrences, not restart them.
    if (i == 1000) text += "[Other]\nx = 1\n[Fx]\n";
  }
  IniFile& ini = Parse(text);
  EXPECT_EQ(ini.OccurrenceCount("fx"), 2000);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(ini.GetInt(kNone, "Effect", "Fx", i), i);
    ASSERT_EQ(ini.GetInt(kNone, "Every3", "Fx", i), i < 667 ? i * 3 : kNone);
  }
}

TEST_F(IniFileTest, ValuePositionsBeyond255StayApart) {
  std::string text = "k = 0";
  for (int i = 1; i < 600; ++i) text += "," + std::to_string(i);
  IniFile& ini = Parse(text);
  EXPECT_EQ(ini.FindKey(nullptr, 0, "k")->ValueCount(), 600);
  EXPECT_EQ(ini.GetInt(kNone, "k", nullptr, 0, 0), 0);
  // A position kept in 8 bits would wrap 256 to 0 and return the first value.
  EXPECT_EQ(ini.GetInt(kNone, "k", nullptr, 0, 256), 256);
  EXPECT_EQ(ini.GetInt(kNone, "k", nullptr, 0, 599), 599);
}

TEST_F(IniFileTest, OverlongLinesAndTextsAreCutNotOverrun) {
  // 20000 characters of values: the line is cut at 16383, the rest dropped.
  std::string values = "k = ";
  while (values.size() < 20000) values += "7,";
  IniFile& ini = Parse(values + "\nnext = 1");
  const int count = ini.FindKey(nullptr, 0, "k")->ValueCount();
  EXPECT_EQ(count, 8190);  // "7" at every even offset of the 16379 kept characters
  EXPECT_EQ(ini.GetInt(kNone, "next", nullptr), 1);

  const std::string longText(12000, 'x');
  // This call deletes the file behind ini, so the test goes through ini_ from here on. The lines
  // of 12000 characters pass the line limit; it is the text buffer that shortens them, with one
  // place kept for the terminator. In b the first line already fills it.
  Parse("s = \"" + longText + "\"\nb = {\n\"" + longText + "\"\n\"" + longText + "\"\n}\n");
  EXPECT_EQ(strlen(ini_->GetStringPtr("", "s", nullptr)), IniFile::kTextBufferSize - 1);
  EXPECT_EQ(strlen(ini_->GetStringPtr("", "b", nullptr)), IniFile::kTextBufferSize - 1);

  // A symbol name longer than any buffer is hashed where it stands.
  Parse("k = " + std::string(15000, 'Q') + " | RED");
  EXPECT_EQ(ini_->GetInt(kNone, "k", nullptr), 1);
  const std::string longName(16000, 'n');
  Parse(longName + " = 4");
  EXPECT_EQ(ini_->GetInt(kNone, longName.c_str(), nullptr), 4);
  Parse(std::string(30000, 'n') + " = 4");  // cut before its '=': no key line
  EXPECT_EQ(ini_->GroupCount(), 0);
}

// A line break at the very start yields one empty line; after a line, a run of CR and LF counts as
// a single end, so blank lines vanish.
TEST_F(IniFileTest, ReadLineSkipsRunsOfLineEnds) {
  const char* text = "\n\nabc\r\n\r\ndef\rghi";
  std::vector<std::string> lines;
  char line[8];
  while (IniFile::ReadLine(line, sizeof line, &text)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "abc", "def", "ghi"}));

  const char* longLine = "0123456789\nnext";
  char small[5];
  // Four characters and the terminator fill the buffer. The rest of the line, 456789, is skipped,
  // so the following call starts at the next line.
  ASSERT_EQ(IniFile::ReadLine(small, sizeof small, &longLine), 1);
  EXPECT_STREQ(small, "0123");
  ASSERT_EQ(IniFile::ReadLine(small, sizeof small, &longLine), 1);
  EXPECT_STREQ(small, "next");
  EXPECT_EQ(IniFile::ReadLine(small, sizeof small, &longLine), 0);
}

TEST_F(IniFileTest, ClearEmptiesAndTheObjectCanBeReused) {
  IniFile& ini = Parse("[A]\nk = RED\n");
  ini.DefineSymbol("X", 5);
  ini.Clear();
  EXPECT_EQ(ini.GroupCount(), 0);
  EXPECT_FALSE(ini.HasValue("k", "A"));
  ini.Parse("[A]\nk = RED, X\n");  // table detached, user symbols gone
  EXPECT_EQ(ini.GetInt(kNone, "k", "A"), 0);
  EXPECT_EQ(ini.GetInt(kNone, "k", "A", 0, 1), 0);
  EXPECT_EQ(ini.OccurrenceCount("A"), 1);
}

TEST_F(IniFileTest, ParsingTwiceAddsToTheStore) {
  IniFile& ini = Parse("[A]\nk = 1\n");
  // A new Parse starts outside any section, so k = 0 does not join the [A] that the first text
  // ended in, while the second k in [A] opens occurrence 1.
  ini.Parse("k = 0\n[A]\nk = 2\n");
  EXPECT_EQ(ini.GetInt(kNone, "k", "A", 1), 2);
  EXPECT_EQ(ini.GetInt(kNone, "k", nullptr), 0);
}

TEST_F(IniFileTest, LoadFailsWithoutAFileSystem) {
  IniFile ini;
  // The global has to be put back for whatever runs next. EXPECT_EQ does not return on failure, so
  // the restoring line is reached even when the check on Load fails.
  FileSystem* saved = gFileSystem;
  gFileSystem = nullptr;
  EXPECT_EQ(ini.Load("Story\\settings.ini"), 0);
  gFileSystem = saved;
  EXPECT_EQ(ini.GroupCount(), 0);
  EXPECT_EQ(ini.FileName(), nullptr);
  EXPECT_EQ(ini.GetInt(2, "MusicVol", "SETTINGS"), 2);
}

}  // namespace
