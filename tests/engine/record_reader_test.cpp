/*
 * Checks where a RecordReader's reads land and when it reports a short file, using buffers of 16
 * and 64 bytes so that refills happen early. The fixture opens one handle through the global file
 * system, from the writable pool or from an archive. The reader then works on that handle, which
 * TearDown closes before it deletes the file system.
 */
#include "engine/record_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file_system.h"
#include "tests/support/files_fixture.h"
#include "tests/support/zip_builder.h"

namespace {

class RecordReaderTest : public FilesTest {
 protected:
  void TearDown() override {
    gFileSystem->Close(handle_);
    delete gFileSystem;
    gFileSystem = nullptr;
  }
  void OpenPooled(const std::string& bytes) {
    gFileSystem = new FileSystem;
    WritePool("r.dat", bytes);
    handle_ = gFileSystem->Open("r.dat");
  }

  FileHandle* handle_ = nullptr;
};

std::string Counting(size_t n) {
  std::string bytes;
  for (size_t i = 0; i < n; ++i) bytes += char(i * 7);
  return bytes;
}

TEST_F(RecordReaderTest, SkipsMoreThanTheBufferHolds) {
  const std::string bytes = Counting(1000);
  OpenPooled(bytes);
  RecordReader reader(handle_, 16);
  // 3 + 16 + 100 + 5 = 124, so the next byte read is bytes[124]; the skip of 100 alone spans
  // several buffers of 16.
  for (uint32_t skip : {3u, 16u, 100u, 5u}) reader.Skip(skip);
  EXPECT_EQ(reader.ReadU8(), uint8_t(bytes[124]));
  reader.Skip(0);
  EXPECT_EQ(reader.ReadU16(), uint16_t(uint8_t(bytes[125]) | uint8_t(bytes[126]) << 8));
  EXPECT_FALSE(reader.Short());
}

TEST_F(RecordReaderTest, TheEndOfTheFileIsNotShort) {
  OpenPooled(Counting(20));
  RecordReader reader(handle_, 16);
  reader.Skip(19);
  reader.ReadU32();  // past the end: zeros, as ever
  EXPECT_FALSE(reader.Short());
}

TEST_F(RecordReaderTest, AMemberThatInflatesShortOfItsSizeIsShort) {
  testzip::ZipBuilder builder;
  builder.Deflated("m.dat", Counting(100));
  std::vector<uint8_t> zip = builder.Build();
  // Only the size in the central header grows; the data still inflates to 100 bytes.
  testzip::Poke32(zip, builder.centralOffsets[0] + 24, 200);  // claims 200 bytes
  StartWithArchive(zip);
  gFileSystem = new FileSystem;
  handle_ = gFileSystem->Open("m.dat");
  ASSERT_NE(handle_, nullptr);
  RecordReader reader(handle_, 64);
  EXPECT_FALSE(reader.Short()) << "the first 64 bytes arrived";
  // Uses up the first 64 bytes, so ReadU8 needs a refill, for which 36 bytes are left.
  reader.Skip(64);
  reader.ReadU8();
  EXPECT_TRUE(reader.Short());
}

}  // namespace
