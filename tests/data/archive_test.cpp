// The built data.zip as a standard archive and as the game's reader sees it:
// unzip accepts it, the start-up files are in it, two builds give the same
// bytes, and nothing in it needs what the game's reader skips.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/data/data_archive.h"
#include "tests/support/run_command.h"

namespace {

using datatest::DataArchive;
using datatest::ZipMember;
using datatest::RunCommand;


// Opens the built archive and looks at it from two sides: through the unzip command, and through
// DataArchive on the same bytes. SetUp loads and opens the file before each fixture test, and the
// tests then compare listings, header fields, contents and names. The last test does without the
// fixture: it runs the builder twice into a temporary folder and compares the two results with
// each other and with the built file.
class BuiltArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bytes stay in the fixture because the size test measures them after SetUp has returned.
    bytes_ = datatest::ReadFileBytes(VARNOLT_DATA_ZIP);
    std::string why;
    // A fatal failure here makes gtest skip the test body, so no test walks the members of an
    // archive that did not open.
    ASSERT_TRUE(archive_.Open(bytes_, &why)) << why;
  }
  std::vector<uint8_t> bytes_;
  DataArchive archive_;
};

TEST_F(BuiltArchive, UnzipTestsEveryMemberWithoutError) {
  std::string out;
  EXPECT_EQ(RunCommand("unzip -t " + datatest::ShellQuoted(VARNOLT_DATA_ZIP), &out), 0) << out;
  EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
}

TEST_F(BuiltArchive, UnzipListsTheStartUpFilesAndFonts) {
  std::string out;
  ASSERT_EQ(RunCommand("unzip -Z1 " + datatest::ShellQuoted(VARNOLT_DATA_ZIP), &out), 0) << out;
  std::set<std::string> listed;
  // "a\nb\n" gives e = 1, then 3, then p = 4 ends the loop, so the final newline adds no empty
  // name.
  for (size_t p = 0, e; p < out.size(); p = e + 1) {
    e = out.find('\n', p);
    if (e == std::string::npos) e = out.size();
    listed.insert(out.substr(p, e - p));
  }
  for (const char* name : {"load/load1.spr", "load/load2.spr", "load/exit_full.spr", "menus/main/cover_black.spr",
                           "menus/main/loading2_left.spr", "menus/main/loading2_right.spr",
                           "menus/main/loading2_top.spr", "menus/main/loading2_bottom.spr", "fonts/version.fnt",
                           "fonts/font1.fnt", "fonts/genfont.fnt", "fonts/bigfont.fnt", "fonts/gemfont.fnt",
                           "ui/ui_check.spr", "ui/ui_radio.spr", "texteffect/textanims.ini",
                           "texteffect/texteffects.ini", "local.txt"})
    EXPECT_TRUE(listed.count(name)) << name << " missing from\n" << out;
  // listed is a set, so a name that unzip printed twice would leave it smaller than the member
  // list.
  EXPECT_EQ(listed.size(), archive_.members().size());
}

TEST_F(BuiltArchive, FitsTheMountableSizeAndCarriesAComment) {
  EXPECT_LE(bytes_.size(), 220u * 32768u);
  EXPECT_FALSE(archive_.comment().empty());
}

TEST_F(BuiltArchive, HeadersHoldNothingTheReaderWouldSkip) {
  for (const ZipMember& m : archive_.members()) {
    SCOPED_TRACE(m.name);
    EXPECT_EQ(m.extraLength, 0u);
    EXPECT_EQ(m.commentLength, 0u);
    // The reader finds the data from the central lengths alone.
    EXPECT_EQ(m.localNameLength, m.nameLength);
    EXPECT_EQ(m.localExtraLength, m.extraLength);
    // Mask 0x9 is bit 0, encryption, and bit 3, sizes stored after the data. Other flag bits are
    // let through.
    EXPECT_EQ(m.flags & 0x9u, 0u) << "encrypted or with a data descriptor";
    EXPECT_EQ(m.name.find('\\'), std::string::npos);
    EXPECT_LT(m.name.size(), 256u);
  }
}

TEST_F(BuiltArchive, HoldsStoredAndDeflatedMembersThatReadBack) {
  int stored = 0, deflated = 0;
  for (const ZipMember& m : archive_.members()) {
    std::vector<uint8_t> data;
    std::string why;
    EXPECT_TRUE(archive_.Read(m, &data, &why)) << why;
    (m.method == 0 ? stored : deflated) += 1;
    // The count above takes any method but 0 as deflated, so this check is what stops a third
    // method from passing as one.
    EXPECT_TRUE(m.method == 0 || m.method == 8) << m.name;
  }
  EXPECT_GT(stored, 0);
  EXPECT_GT(deflated, 0);
}

TEST_F(BuiltArchive, NamesAreUniqueAsTheGameComparesThem) {
  std::set<std::string> seen;
  for (const ZipMember& m : archive_.members()) EXPECT_TRUE(seen.insert(datatest::Folded(m.name)).second) << m.name;
}

TEST_F(BuiltArchive, ShipsNoFileOfThePlayersPool) {
  for (const ZipMember& m : archive_.members()) {
    const std::string f = datatest::Folded(m.name);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_NE(f.rfind("savegame/", 0), 0u) << m.name;
    EXPECT_NE(f, "story/settings.ini");
  }
}

TEST(ArchiveBuild, TwoBuildsGiveIdenticalBytes) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("varnolt_data_twice_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string out;
  for (const char* name : {"a.zip", "b.zip"}) {
    ASSERT_EQ(RunCommand(datatest::ShellQuoted(VARNOLT_DATA_BUILDER) + " --data " + datatest::ShellQuoted(VARNOLT_SOURCE_DIR "/data") + " --out " +
                      datatest::ShellQuoted((dir / name).string()),
                  &out),
              0)
        << out;
  }
  const std::vector<uint8_t> a = datatest::ReadFileBytes((dir / "a.zip").string());
  const std::vector<uint8_t> b = datatest::ReadFileBytes((dir / "b.zip").string());
  // Without this, two empty files would compare equal and pass.
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == datatest::ReadFileBytes(VARNOLT_DATA_ZIP)) << "build/data.zip is stale or differs";
  std::filesystem::remove_all(dir);
}

}  // namespace
