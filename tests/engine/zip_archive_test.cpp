/*
 * Builds ZIP archives in memory, opens them through ZipArchive and checks lookup, reading and
 * failure. OpenBytes mounts the bytes as data.zip; Locate then chooses the current member, and
 * OpenEntry, ReadEntry and CloseEntry stream it. Read joins these steps into one string, either
 * the content or "<error N>", so that tables can compare both outcomes. The damage tests patch a
 * good archive at offsets the builder recorded, which has to happen before OpenBytes.
 */
#include "engine/zip_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/files_fixture.h"
#include "tests/support/zip_builder.h"
#include "tests/support/zip_damage.h"

namespace {

using testzip::Poke16;
using testzip::Poke32;
using testzip::ZipBuilder;

class ZipArchiveTest : public FilesTest {
 protected:
  // zip_ is null here when the archive didn't open, so Close has to accept null.
  void TearDown() override { ZipArchive::Close(zip_); }

  // Opens data.zip holding these bytes; the archive stays open for the test.
  ZipArchive* OpenBytes(const std::vector<uint8_t>& bytes) {
    // The old archive is closed before StartWithArchive replaces the files it reads from.
    ZipArchive::Close(zip_);
    zip_ = nullptr;
    StartWithArchive(bytes);
    zip_ = ZipArchive::Open("data.zip");
    return zip_;
  }

  // The whole current member read in pieces of `step`, or "<error N>".
  std::string ReadCurrent(uint32_t step = 7777) {
    if (int code = zip_->OpenEntry()) return "<error " + std::to_string(code) + ">";
    std::string out;
    std::vector<char> piece(step);
    for (;;) {
      // A positive result is a byte count, 0 is the end of the member and a negative value is an
      // error. The default step of 7777 doesn't divide 100000, so a large member ends with a piece
      // of 6676 bytes.
      const int32_t got = zip_->ReadEntry(piece.data(), step);
      if (got < 0) return "<error " + std::to_string(got) + ">";
      if (got == 0) break;
      out.append(piece.data(), size_t(got));
    }
    zip_->CloseEntry();
    return out;
  }

  std::string Read(const char* name) {
    if (int code = zip_->Locate(name)) return "<error " + std::to_string(code) + ">";
    return ReadCurrent();
  }

  ZipArchive* zip_ = nullptr;
};

TEST_F(ZipArchiveTest, LookupIgnoresCaseAndReadsBackslashAsSlash) {
  ASSERT_NE(OpenBytes(ZipBuilder()
                          .Stored("menus/main/font.spr", "font")
                          .Stored("Story\\Settings.ini", "ini")
                          .Stored("twins.txt", "first")
                          .Stored("TWINS.TXT", "second")
                          .Build()),
            nullptr);
  struct Case { const char* name; const char* expected; };
  // The twins differ only in letter case, so both match and the first one in the archive wins.
  // "menus/main" is a mere folder prefix of a member's name and isn't found.
  const Case cases[] = {
      {"Menus\\Main\\Font.SPR", "font"}, {"menus/main/font.spr", "font"},
      {"story/settings.INI", "ini"},     {"Twins.txt", "first"},
      {"menus/main", "<error -100>"},    {"", "<error -100>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.name), c.expected) << c.name;
  // The listed name has its backslash turned into a slash but keeps its capitals; case is ignored
  // only in comparing.
  EXPECT_STREQ(zip_->NameAt(1), "Story/Settings.ini");
  EXPECT_EQ(zip_->Locate(nullptr), kZipBadParam);
}

TEST_F(ZipArchiveTest, NamesOf255CharactersAreLookedUpAnd256AreRefused) {
  const std::string name255(255, 'a'), name256(256, 'a');
  // A member with an overlong name doesn't stop the archive from opening; it just can't be looked
  // up.
  ASSERT_NE(OpenBytes(ZipBuilder().Stored(name255, "x").Stored(name256, "y").Build()), nullptr);
  EXPECT_EQ(Read(name255.c_str()), "x");
  EXPECT_EQ(zip_->Locate(name256.c_str()), kZipBadParam);
}

TEST_F(ZipArchiveTest, StoredAndDeflatedMembersReadBackWhole) {
  const std::string big = testzip::SampleText(100000);
  ASSERT_NE(OpenBytes(ZipBuilder()
                          .Deflated("maps/region1.map", big)
                          .Stored("raw.bin", big.substr(0, 20000))
                          .Stored("empty.txt", "")
                          .Deflated("empty.z", "")
                          .Build()),
            nullptr);
  EXPECT_EQ(Read("maps/region1.map"), big);
  // Method 8 is deflate, so this read went through the inflater. The stored and empty members
  // after it cover the plain copy and the case where the first read already returns 0.
  EXPECT_EQ(zip_->Current().method, 8);
  EXPECT_EQ(Read("raw.bin"), big.substr(0, 20000));
  EXPECT_EQ(Read("empty.txt"), "");
  EXPECT_EQ(Read("empty.z"), "");
}

TEST_F(ZipArchiveTest, CurrentMemberCarriesItsHeaderAndDate) {
  ASSERT_NE(OpenBytes(ZipBuilder().Stored("a", "1").Deflated("b", "hello hello").Build()), nullptr);
  EXPECT_EQ(zip_->EntryCount(), 2u);
  EXPECT_TRUE(zip_->HasCurrent());
  EXPECT_EQ(zip_->CurrentSize(), 1u);  // member 0 is current after Open
  ASSERT_EQ(zip_->Locate("B"), 0);
  const ZipMember& m = zip_->Current();
  EXPECT_EQ(m.uncompressedSize, 11u);
  EXPECT_EQ(m.nameLength, 1u);
  const int32_t date[] = {m.seconds, m.minutes, m.hours, m.day, m.month0, m.year};
  // month0 counts from 0, so 5 means June. ZIP times have a resolution of two seconds, so an even
  // second such as 30 survives the round trip.
  const int32_t expected[] = {30, 45, 13, 15, 5, 2024};
  EXPECT_TRUE(std::equal(date, date + 6, expected));
}

TEST_F(ZipArchiveTest, ArchiveCommentsBeforeTheEndAreSkipped) {
  // 65535 is the longest comment the 16-bit length field can state, which puts the true end record
  // as far from the end of the file as it can be.
  for (size_t length : {size_t(200), size_t(1030), size_t(65535)}) {
    // A comment holding an end record's signature whose own comment could
    // not fit in the file.
    std::string comment(length, '\xff');
    // The 0xFF bytes behind the false signature make its comment length read 65535. Even in the
    // longest comment, at most 65535 - 22 = 65513 bytes follow that record, so the search can
    // reject it and go on to the true one.
    comment.replace(0, 4, "PK\x05\x06");
    ASSERT_NE(OpenBytes(ZipBuilder().Deflated("x.txt", "payload").Comment(comment).Build()),
              nullptr)
        << length;
    EXPECT_EQ(Read("x.txt"), "payload") << length;
  }
}

TEST_F(ZipArchiveTest, LocalExtraFieldsOfOtherLengthsDoNotShiftTheData) {
  // The local header has 28 extra bytes and the central one 12. Finding the data with the central
  // length would start 16 bytes too early, so the local header's own length has to be used.
  const testzip::Member m{"gfx.ini", "[GFX]\nTiles=32\n", true, std::string(28, 'L'),
                          std::string(12, 'C')};
  ASSERT_NE(OpenBytes(ZipBuilder().Add(m).Stored("next", "n").Build()), nullptr);
  EXPECT_EQ(Read("gfx.ini"), m.data);
  EXPECT_EQ(Read("next"), "n");
}

TEST_F(ZipArchiveTest, AnArchiveWithoutMembersDoesNotOpen) {
  const std::vector<uint8_t> lone = ZipBuilder().Build();
  ASSERT_EQ(lone.size(), 22u);  // the end record alone
  EXPECT_EQ(OpenBytes(lone), nullptr);
  EXPECT_EQ(HeapAllocated(), 0u);  // nothing kept, the file closed
}

TEST_F(ZipArchiveTest, ReadersOfTwoMembersKeepTheirOwnState) {
  const std::string a = testzip::SampleText(30000, 1), b = testzip::SampleText(30000, 2);
  ASSERT_NE(OpenBytes(ZipBuilder().Deflated("a", a).Deflated("b", b).Build()), nullptr);
  int code = 0;
  zip_->Locate("a");
  // A reader is made for the member that is current at that moment. Locating "b" afterwards must
  // not disturb the reader of "a".
  ZipEntryReader* ra = zip_->NewReader(&code);
  zip_->Locate("b");
  ZipEntryReader* rb = zip_->NewReader(&code);
  ASSERT_TRUE(ra && rb);
  std::string gotA, gotB;
  char piece[1000];
  // Alternates pieces of 1000 bytes between the two readers, so shared inflate state or a shared
  // file position would mix up the texts. Both are 30000 bytes long, so the loop driven by "a"
  // also brings in the whole of "b".
  for (int32_t n; (n = ra->Read(piece, sizeof piece)) > 0;) {
    gotA.append(piece, size_t(n));
    if ((n = rb->Read(piece, sizeof piece)) > 0) gotB.append(piece, size_t(n));
  }
  EXPECT_EQ(gotA, a);
  EXPECT_EQ(gotB, b);
  // The caller owns the readers and deletes them while the archive is still open.
  delete ra;
  delete rb;
}

class DamagedZipTest : public ZipArchiveTest {
 protected:
  void SetUp() override {
    ZipArchiveTest::SetUp();
    builder_ = testzip::GoodThreeMembers();
    good_ = builder_.Build();
  }
  ZipBuilder builder_;
  std::vector<uint8_t> good_;
};

TEST_F(DamagedZipTest, EveryDamageFailsCleanly) {
  const std::vector<testzip::Damage> damages = testzip::Damages(builder_);
  for (const testzip::Damage& d : damages) {
    // Each damage works on a fresh copy, so the damages don't add up.
    std::vector<uint8_t> bytes = good_;
    d.apply(bytes, builder_);
    const bool opened = OpenBytes(bytes) != nullptr;
    EXPECT_EQ(opened, d.opens) << d.what;
    if (!opened) continue;
    // Every member reads to its end or stops with an error; none hangs or overruns.
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
      const std::string got = Read(name);
      SCOPED_TRACE(std::string(d.what) + ": " + name);
      // An error is an accepted outcome for a damaged member. One that reads to its end may come
      // out short, but not longer than its declared size.
      if (got.rfind("<error", 0) == 0) continue;
      EXPECT_LE(got.size(), zip_->CurrentSize());
    }
  }
}

TEST_F(DamagedZipTest, AStoredMemberCutShortEndsInAReadError) {
  // Offset 20 in a central header is the compressed size; the uncompressed size stays 13.
  Poke32(good_, builder_.centralOffsets[1] + 20, 5);  // 5 of 13 bytes stored
  ASSERT_NE(OpenBytes(good_), nullptr);
  ASSERT_EQ(zip_->Locate("two.txt"), 0);
  ASSERT_EQ(zip_->OpenEntry(), 0);
  char buf[32];
  EXPECT_EQ(zip_->ReadEntry(buf, 13), 5);
  // 8 of the 13 bytes are still owed, so the second read gives an error and not the 0 that would
  // mean a normal end.
  EXPECT_EQ(zip_->ReadEntry(buf, 13), kZipReadError);
}

TEST_F(ZipArchiveTest, AnArchiveMadeByTheZipToolReads) {
  if (system("command -v zip >/dev/null 2>&1") != 0) GTEST_SKIP() << "no zip tool";
  TempDir source;
  const std::string text = testzip::SampleText(50000, 7);
  std::filesystem::create_directories(source.File("Story"));
  source.Write("Story/story.txt", std::vector<uint8_t>(text.begin(), text.end()));
  source.Write("tiny.ini", {'a', '=', '1', '\n'});
  const std::string zipPath = source.File("made.zip");
  // The tool writes extended-timestamp and Unix extra fields of other
  // lengths in the local and the central headers.
  const std::string command = "cd '" + source.path() + "' && zip -q -r made.zip Story tiny.ini";
  ASSERT_EQ(system(command.c_str()), 0);
  std::ifstream in(zipPath, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_NE(OpenBytes(bytes), nullptr);
  EXPECT_EQ(Read("story\\STORY.txt"), text);
  EXPECT_EQ(Read("tiny.ini"), "a=1\n");
}

}  // namespace
