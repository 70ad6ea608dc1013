/*
 * Checks RecordFile from both ends: what its writes put into a file, and what its reads give for
 * whole, cut and damaged ones. The bytes are made by hand, by RecordFile or by the host's writer,
 * placed in the pool or in a zip archive, and mostly read back as text with the helpers of
 * recordtest. A failure sticks until the next open, so later reads give zero or null and later
 * writes add nothing. A written file reaches the pool only through a successful Close. Several
 * tests compare the heap before and after, because a refused or failed file must leave no memory
 * behind.
 */
#include "game/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/vfs_abi.h"
#include "tests/game/record_fields.h"
#include "tests/support/files_fixture.h"
#include "tests/support/zip_builder.h"

namespace {

using namespace recordtest;
using testzip::ZipBuilder;

// A FileSystem over an archive the test builds, and the file pool.
class RecordFileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    gFileSystem = new FileSystem;
  }
  void TearDown() override { DropFileSystem(); }

  void UseArchive(ZipBuilder& builder) {
    // The FileSystem goes before the archive beneath it is replaced, and a new one is made over
    // the new archive.
    DropFileSystem();
    StartWithArchive(builder.Build());
    gFileSystem = new FileSystem;
  }
  void DropFileSystem() {
    delete gFileSystem;
    gFileSystem = nullptr;
  }

  // Every field read back in order, as text.
  static std::vector<std::string> ReadAll(RecordFile* file, const std::vector<Field>& fields) {
    // The order counts, since each read starts where the last one ended.
    std::vector<std::string> got;
    for (const Field& f : fields) got.push_back(Read(file, f));
    return got;
  }
  static std::vector<std::string> ExpectedAll(const std::vector<Field>& fields) {
    std::vector<std::string> out;
    for (const Field& f : fields) out.push_back(Expected(f));
    return out;
  }

  // Writes the fields through a RecordFile into the pool; Close's result.
  static int SaveThroughRecordFile(const char* path, const std::vector<Field>& fields) {
    RecordFile file;
    EXPECT_EQ(file.OpenWrite(path), 1);
    // No write is checked by itself: a failure sticks and makes Close return 0.
    for (const Field& f : fields) Write(&file, f);
    return file.Close();
  }
};

// ---- the encoding ---------------------------------------------------------

TEST_F(RecordFileTest, FieldsAreStoredAsTheEncodingSays) {
  struct Case { Field field; std::string bytes; };
  // Bytes that contain zeros need an explicit length, since a std::string made from a plain
  // literal stops at the first zero. Numbers are stored low byte first. A text's length counts its
  // terminator, which is why "abc" is stored with a 4.
  const Case cases[] = {
      {NullText(), std::string("\x00\x00", 2)},
      {Text(""), std::string("\x01\x00\x00", 3)},
      {Text("abc"), std::string("\x04\x00" "abc\x00", 6)},
      {U32(0x12345678), "\x78\x56\x34\x12"},
      {I32(-2), "\xFE\xFF\xFF\xFF"},
      {U16(0xBEEF), "\xEF\xBE"},
      {Count(3), std::string("\x03\x00", 2)},
      {U8(0x9C), "\x9C"},
      {Header(RecordHeaderByte(RecordKind::kNpc)), "N"},
      {Blob("xyz"), std::string("\x03\x00\x00\x00" "xyz", 7)},
      {Blob(""), std::string(4, '\0')},
  };
  for (const Case& c : cases) {
    const std::string what = Expected(c.field);
    ASSERT_EQ(SaveThroughRecordFile("enc.dat", {c.field}), 1) << what;
    EXPECT_EQ(ReadPool("enc.dat"), "#" + c.bytes) << what;
    EXPECT_EQ(HostBytes({c.field}), "#" + c.bytes) << "host writer, " << what;
    RecordFile file;
    ASSERT_EQ(file.OpenRead("enc.dat"), 1) << what;
    EXPECT_EQ(Read(&file, c.field), what);
    EXPECT_FALSE(file.Failed()) << what;
    EXPECT_EQ(file.BytesLeft(), 0u) << what;
  }
}

TEST_F(RecordFileTest, RawStringsAndHeadersOfKindsWriteTheirBytes) {
  RecordFile file;
  file.OpenWrite("raw.dat");
  file.WriteRawString("hi");
  file.WriteRawString(nullptr);
  file.WriteHeader(RecordKind::kAction);
  file.WriteU16B("Key", 0x0102);
  ASSERT_EQ(file.Close(), 1);
  // A raw string has the same form as a text: length 3 for "hi" and a bare zero length for null.
  // The literal is split before the A because the hex escape in front would take it as one more
  // digit.
  EXPECT_EQ(ReadPool("raw.dat"), std::string("#\x03\x00hi\x00\x00\x00" "A\x02\x01", 11));
}

TEST_F(RecordFileTest, ABlobWithoutItsBytesFailsBothWriters) {
  RecordFile file;
  file.OpenWrite("blob.dat");
  file.WriteBlob("Grid", 3, nullptr);
  EXPECT_TRUE(file.Failed());
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadPool("blob.dat"), "<missing>");
  story::FileBytes host;
  host.Write().Blob(nullptr, 3);
  EXPECT_TRUE(host.Failed());
  // Not even the length was written, so a refused blob leaves no half field behind.
  EXPECT_EQ(host.String(), "#");
  story::FileBytes empty;
  empty.Write().Blob(nullptr, 0);  // an empty blob needs no bytes
  EXPECT_FALSE(empty.Failed());
  EXPECT_EQ(empty.String(), std::string("#\0\0\0\0", 5));
}

TEST_F(RecordFileTest, EveryRecordKindHasItsOwnHeaderByte) {
  std::string seen;
  for (size_t i = 0; i < size_t(RecordKind::kCount); ++i) {
    const uint8_t byte = RecordHeaderByte(RecordKind(i));
    // A header byte can name its record's kind only while no two kinds share one.
    EXPECT_EQ(seen.find(char(byte)), std::string::npos) << RecordTag(RecordKind(i));
    EXPECT_NE(byte, kRecordMagic);
    seen += char(byte);
  }
  EXPECT_STREQ(RecordTag(RecordKind::kMapLevel), "MS_MAPLEVEL");
}

TEST_F(RecordFileTest, AMagicOnlyFileOpensWithNoFields) {
  WritePool("empty.rec", "#");
  RecordFile file;
  ASSERT_EQ(file.OpenRead("empty.rec"), 1);
  EXPECT_EQ(file.BytesLeft(), 0u);
  EXPECT_FALSE(file.Failed());
  EXPECT_EQ(Read(&file, U8(0)), "0");
  EXPECT_TRUE(file.Failed());
  // Close returns 1 although a read has failed: unlike with a file being written, the failure does
  // not change its result here.
  EXPECT_EQ(file.Close(), 1);
}

TEST_F(RecordFileTest, FilesThatAreNotRecordFilesAreRefusedWithNothingLeftOpen) {
  WritePool("text.ini", "[savedata]\r\n");
  WritePool("zero.rec", "");
  // A path of kPathBytes characters leaves no room for the terminator, so it is one too long.
  const std::string longPath(RecordFile::kPathBytes, 'p');
  for (const char* path : {"text.ini", "zero.rec", "missing.rec", longPath.c_str()}) {
    const uint32_t before = HeapAllocated();
    RecordFile file;
    EXPECT_EQ(file.OpenRead(path), 0) << path;
    EXPECT_FALSE(file.IsOpen()) << path;
    EXPECT_TRUE(file.Failed()) << path;
    EXPECT_EQ(file.Mode(), RecordFile::kModeRead);
    EXPECT_EQ(HeapAllocated(), before) << "a handle or reader left behind: " << path;
    EXPECT_EQ(file.Close(), 0) << path;
  }
}

TEST_F(RecordFileTest, NothingReachesThePoolBeforeClose) {
  const uint32_t before = HeapAllocated();
  {
    // The inner scope ends the file without a Close, so its destructor has to free what was
    // collected and write nothing.
    RecordFile file;
    file.OpenWrite("savegame\\save1.dat");
    file.WriteU32("UID", 7);
    EXPECT_EQ(ReadPool("savegame\\save1.dat"), "<missing>");
  }  // never closed
  EXPECT_EQ(ReadPool("savegame\\save1.dat"), "<missing>");
  EXPECT_EQ(HeapAllocated(), before);
}

TEST_F(RecordFileTest, APathTooLongIsRefusedForWriting) {
  RecordFile file;
  EXPECT_EQ(file.OpenWrite(std::string(RecordFile::kPathBytes, 'p').c_str()), 0);
  // The write after the refused open is ignored, and Close still returns 0.
  file.WriteByte("B", 1);
  EXPECT_EQ(file.Close(), 0);
  const std::string longest(RecordFile::kPathBytes - 1, 'p');
  EXPECT_EQ(file.OpenWrite(longest.c_str()), 1);
  EXPECT_STREQ(file.Path(), longest.c_str());
}

TEST_F(RecordFileTest, ReadsOfAWrittenFileAndWritesOfAReadFileFail) {
  // One byte follows the magic, so the 0 read below comes from the failure and not from the end of
  // the file.
  WritePool("a.rec", "#\x05");
  RecordFile file;
  file.OpenRead("a.rec");
  file.WriteByte("B", 1);
  EXPECT_TRUE(file.Failed());
  EXPECT_EQ(Read(&file, U8(0)), "0") << "a failed file reads nothing more";
  file.Close();

  file.OpenWrite("b.rec");
  EXPECT_FALSE(file.Failed()) << "each open starts afresh";
  // Reading from a file open for writing costs it the save as well: Close returns 0 and b.rec
  // never appears.
  EXPECT_EQ(Read(&file, U8(0)), "0");
  EXPECT_TRUE(file.Failed());
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadPool("b.rec"), "<missing>");
}

// ---- damaged and cut files ------------------------------------------------

const std::vector<Field>& EveryFieldType() {
  // Holds every type, with null and empty forms too. The closing U8(9) comes out wrong if a field
  // before it takes a byte too many or too few.
  static const std::vector<Field> fields = {
      Header('N'), U8(200), U16(40000), U32(0xCAFEBABE), I32(-5), Count(12),
      Text("abc"), NullText(), Text(""), Skipped("skip me"), Blob("hello"), Blob(""), U8(9),
  };
  return fields;
}

TEST_F(RecordFileTest, AFileCutShortFailsAtTheFirstIncompleteField) {
  const std::vector<Field>& fields = EveryFieldType();
  const std::string whole = HostBytes(fields);
  // Starts at 1 because a file without the magic does not open, and ends with the whole file,
  // where nothing may fail.
  for (size_t cut = 1; cut <= whole.size(); ++cut) {
    WritePool("cut.rec", whole.substr(0, cut));
    const uint32_t before = HeapAllocated();
    RecordFile file;
    ASSERT_EQ(file.OpenRead("cut.rec"), 1) << cut;
    // end is where the current field stops, the magic included, and incomplete never turns back to
    // false. With a cut at 3, the header ends at 2 and the byte at 3, both whole. The 16-bit value
    // would end at 5, so it and all later fields give nothing.
    size_t end = 1;
    bool incomplete = false;
    for (const Field& f : fields) {
      end += SizeOf(f);
      incomplete = incomplete || end > cut;
      const std::string got = Read(&file, f);
      EXPECT_EQ(got, incomplete ? Nothing(f) : Expected(f)) << "cut at " << cut;
      // A null text or an empty blob gives the same result whether it was read or failed, so
      // Failed is checked after each field.
      EXPECT_EQ(file.Failed(), incomplete) << "cut at " << cut << ", field ending at " << end;
    }
    file.Close();
    EXPECT_EQ(HeapAllocated(), before) << "cut at " << cut;
  }
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(RecordFileTest, LengthsBeyondTheFileAreRefusedWithoutAllocating) {
  struct Case { std::string bytes; Field field; };
  // The literals are split behind the escapes because the digits would be taken into them. A
  // length of 0xFFFFFFFF would wrap round if it were added to a 32-bit position.
  const Case cases[] = {
      {std::string("#\xFF\xFF" "1234567", 10), Text("")},
      {std::string("#\xFF\xFF\xFF\xFF" "12345", 10), Blob("")},
      {std::string("#\xFF\xFF" "1234567", 10), Skipped("")},
      {std::string("#\x0A\x00" "1234567", 10), Text("")},  // one byte more than is left
  };
  for (const Case& c : cases) {
    WritePool("len.rec", c.bytes);
    const uint32_t before = HeapAllocated();
    RecordFile file;
    ASSERT_EQ(file.OpenRead("len.rec"), 1);
    // A second mark after the open separates what the read allocates from what the open did.
    const uint32_t opened = HeapAllocated();
    EXPECT_EQ(Read(&file, c.field), Nothing(c.field));
    EXPECT_EQ(HeapAllocated(), opened) << Expected(c.field);
    EXPECT_TRUE(file.Failed());
    EXPECT_EQ(Read(&file, U8(0)), "0") << "nothing is read after a failure";
    file.Close();
    EXPECT_EQ(HeapAllocated(), before);
  }
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(RecordFileTest, BlobsLongerThanAskedForAreSteppedOverWithoutAllocating) {
  const std::vector<Field> fields = {Blob(std::string(3000, 'b')), Blob("four"), U8(9)};
  ASSERT_EQ(SaveThroughRecordFile("most.rec", fields), 1);
  RecordFile file;
  ASSERT_EQ(file.OpenRead("most.rec"), 1);
  const uint32_t opened = HeapAllocated();
  uint32_t length = 0;
  uint8_t* data = reinterpret_cast<uint8_t*>(1);
  // The blob is one byte over the limit, so the data stays null, but the position still moves past
  // all of it.
  file.ReadBlobUpTo("Blob", 2999, &length, &data);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 3000u) << "its length tells it from a failure";
  EXPECT_EQ(HeapAllocated(), opened);
  // The limit is inclusive: four bytes fit a limit of 4.
  file.ReadBlobUpTo("Blob", 4, &length, &data);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), length), "four");
  MemFree(data);
  EXPECT_EQ(Read(&file, U8(0)), "9");
  EXPECT_FALSE(file.Failed());

  // Claims 16 bytes and holds 4. The length comes back as 0, where a blob that is merely over the
  // limit reports its size.
  WritePool("short.rec", std::string("#\x10\x00\x00\x00" "1234", 9));
  ASSERT_EQ(file.OpenRead("short.rec"), 1);
  file.ReadBlobUpTo("Blob", 4, &length, &data);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(file.Failed()) << "a blob the file cannot hold fails, skipped or not";
}

TEST_F(RecordFileTest, AnUnterminatedTextEndsWithinItsBlock) {
  // The length of 4 covers abcd with no terminator. The reader ends the text in the last place of
  // the block, so the d is lost, and the next read starts behind the block, at the 7.
  WritePool("open.rec", std::string("#\x04\x00" "abcd" "\x07", 8));
  RecordFile file;
  ASSERT_EQ(file.OpenRead("open.rec"), 1);
  EXPECT_EQ(Read(&file, Text("")), "\"abc\"");
  EXPECT_EQ(Read(&file, U8(0)), "7");
  EXPECT_FALSE(file.Failed());
}

TEST_F(RecordFileTest, ALongSkippedTextIsSteppedOver) {
  // 60000 characters are far more than one 2048-byte buffer yet fit a 16-bit length. The second
  // number shows whether the reader landed in the right place.
  const std::vector<Field> fields = {U32(0x11111111), Skipped(std::string(60000, 's')),
                                     U32(0x22222222)};
  ASSERT_EQ(SaveThroughRecordFile("skip.rec", fields), 1);
  RecordFile file;
  ASSERT_EQ(file.OpenRead("skip.rec"), 1);
  EXPECT_EQ(ReadAll(&file, fields), ExpectedAll(fields));
  EXPECT_FALSE(file.Failed());
  EXPECT_EQ(file.BytesLeft(), 0u);
}

// Values placed so that each kind of field straddles the reader's 2048-byte
// buffer edge at some padding.
std::vector<Field> AcrossTheBufferEdge(size_t pad) {
  // With a pad of 0 the magic, the length, 2040 characters and the terminator take 2044 bytes, so
  // the U32 ends exactly at byte 2048. A pad of 1 pushes its last byte over.
  return {Text(std::string(2040 + pad, 'p')), U32(0xA1B2C3D4), U16(0xE5F6), Text("edge"),
          Blob("xyz"), I32(-7), U8(0x42)};
}

TEST_F(RecordFileTest, FieldsAcrossTheBufferEdgeReadWholeFromADeflatedMember) {
  // All twelve members go into one archive, since UseArchive replaces the whole of it.
  ZipBuilder archive;
  for (size_t pad = 0; pad < 12; ++pad) {
    archive.Deflated("Story/edge" + std::to_string(pad) + ".rec",
                     HostBytes(AcrossTheBufferEdge(pad)));
  }
  UseArchive(archive);
  for (size_t pad = 0; pad < 12; ++pad) {
    RecordFile file;
    // Stored with a slash but opened with a backslash: the lookup has to treat them alike.
    ASSERT_EQ(file.OpenRead(("Story\\edge" + std::to_string(pad) + ".rec").c_str()), 1);
    EXPECT_EQ(ReadAll(&file, AcrossTheBufferEdge(pad)), ExpectedAll(AcrossTheBufferEdge(pad)))
        << pad;
    EXPECT_FALSE(file.Failed()) << pad;
  }
}

TEST_F(RecordFileTest, FieldsAcrossTheBufferEdgeReadWholeFromThePool) {
  for (size_t pad = 0; pad < 12; ++pad) {
    // These are the same fields as in the archive test, so a failure in only one of the two points
    // at where the bytes come from.
    WritePool("edge.rec", HostBytes(AcrossTheBufferEdge(pad)));
    RecordFile file;
    ASSERT_EQ(file.OpenRead("edge.rec"), 1);
    EXPECT_EQ(ReadAll(&file, AcrossTheBufferEdge(pad)), ExpectedAll(AcrossTheBufferEdge(pad)))
        << pad;
    EXPECT_FALSE(file.Failed()) << pad;
  }
}

TEST_F(RecordFileTest, AnArchiveMemberThatEndsEarlyFailsTheRead) {
  std::vector<Field> fields;
  // 1500 values of four bytes and the magic make 6001 bytes.
  for (uint32_t i = 0; i < 1500; ++i) fields.push_back(U32(i));
  ZipBuilder builder;
  builder.Deflated("short.rec", HostBytes(fields));
  std::vector<uint8_t> zip = builder.Build();
  // The uncompressed size stands 24 bytes into an entry of a zip's central directory. With 12002
  // there, the file seems long enough for reads past the real end, and only the missing data can
  // stop them.
  testzip::Poke32(zip, builder.centralOffsets[0] + 24, 2 * 6001);  // claims twice its size
  // UseArchive would build the archive anew from the builder and lose the changed size, so its
  // steps are written out here.
  DropFileSystem();
  StartWithArchive(zip);
  gFileSystem = new FileSystem;

  RecordFile file;
  ASSERT_EQ(file.OpenRead("short.rec"), 1);
  uint32_t good = 0;
  // The claimed size has room for 3000 values, so the loop ends even if no read fails. Each value
  // before the failure has to be right.
  for (; good < 3000; ++good) {
    uint32_t v = 0;
    file.ReadU32("V", &v);
    if (file.Failed()) break;
    ASSERT_EQ(v, good);
  }
  EXPECT_TRUE(file.Failed());
  EXPECT_LT(good, 1500u) << "a read beyond the data that arrived";
  // The first 2048 bytes hold the magic and 511 whole values.
  EXPECT_GT(good, 400u) << "the first buffer arrived whole";
}

// ---- limits ---------------------------------------------------------------

TEST_F(RecordFileTest, TheLongestTextRoundTripsAndOneMoreIsRefusedByBothWriters) {
  const std::string longest(kRecordTextMaxChars, 'L');
  ZipBuilder archive;
  archive.Deflated("long.rec", HostBytes({Text(longest), U8(1)}));
  UseArchive(archive);
  RecordFile file;
  ASSERT_EQ(file.OpenRead("long.rec"), 1);
  EXPECT_EQ(Read(&file, Text("")), "\"" + longest + "\"");
  EXPECT_EQ(Read(&file, U8(0)), "1");
  EXPECT_FALSE(file.Failed());
  file.Close();

  const std::string tooLong(kRecordTextMaxChars + 1, 'L');
  story::FileBytes host;
  host.Write().Text(tooLong.c_str());
  // This byte would fit by itself, but the refused text has already failed the writer.
  host.Write().U8(1);
  EXPECT_TRUE(host.Failed());
  EXPECT_EQ(host.String(), "#") << "nothing written after the refusal";
  EXPECT_EQ(SaveThroughRecordFile("long.dat", {Text(tooLong)}), 0);
  EXPECT_EQ(ReadPool("long.dat"), "<missing>");
}

TEST_F(RecordFileTest, AFileOfThePoolLimitSavesAndOneByteMoreLeavesTheOldFile) {
  WritePool("savegame\\save0.dat", "old");
  const std::string fits(kPoolFileMaxBytes - 1 - 4, 'b');  // '#' and the blob's length
  ASSERT_EQ(SaveThroughRecordFile("savegame\\save0.dat", {Blob(fits)}), 1);
  EXPECT_EQ(ReadPool("savegame\\save0.dat").size(), size_t(kPoolFileMaxBytes));

  // The save above replaced the file, so the old content is put back before the save that must not
  // touch it.
  WritePool("savegame\\save0.dat", "old");
  RecordFile file;
  file.OpenWrite("savegame\\save0.dat");
  Write(&file, Blob(fits));
  file.WriteByte("B", 1);
  EXPECT_TRUE(file.Failed());
  // A failed file must not go on growing, however much is still written to it.
  for (int i = 0; i < 100; ++i) file.WriteU32("More", 1);
  EXPECT_EQ(file.WriteSize(), kPoolFileMaxBytes) << "collecting stops at the limit";
  EXPECT_EQ(file.Close(), 0);
  // The old content survives because the pool is not touched before Close, and Close gives up on a
  // failed file.
  EXPECT_EQ(ReadPool("savegame\\save0.dat"), "old");
}

TEST_F(RecordFileTest, ManySmallFieldsCollectIntoExactlyTheirBytes) {
  std::vector<Field> fields;
  for (uint32_t i = 0; i < 5000; ++i) {
    // The product wraps round, which is defined for unsigned numbers, and gives varied values in
    // all four bytes.
    fields.push_back(U32(i * 2654435761u));
    // Texts of changing length among the two-byte values keep shifting where the next number
    // starts.
    fields.push_back(i % 7 == 0 ? Text("t" + std::to_string(i)) : U16(uint16_t(i)));
  }
  ASSERT_EQ(SaveThroughRecordFile("many.rec", fields), 1);
  EXPECT_EQ(ReadPool("many.rec"), HostBytes(fields));
  RecordFile file;
  ASSERT_EQ(file.OpenRead("many.rec"), 1);
  EXPECT_EQ(ReadAll(&file, fields), ExpectedAll(fields));
  EXPECT_EQ(file.Close(), 1);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(RecordFileTest, TheVersionAndOwnerAreTheCallers) {
  WritePool("v.rec", "#");
  RecordFile file;
  // Set before the open to show what becomes of it: the open replaces the version but leaves the
  // owner alone.
  file.SetVersion(7);
  World* world = reinterpret_cast<World*>(&file);  // only stored, never used
  file.SetOwner(world);
  EXPECT_EQ(file.Version(), 7u);
  ASSERT_EQ(file.OpenRead("v.rec"), 1);
  EXPECT_EQ(file.Version(), 1u) << "a successful open sets it to 1";
  EXPECT_EQ(file.Owner(), world);
}

}  // namespace
