/*
 * Checks that files are found first in a zip archive and then in the writable pool, whether loaded
 * whole or read in steps through a handle, and that saves reach the pool alone. A test builds its
 * archive in memory, starts the global gFileSystem over it, adds pool files and compares results,
 * text and often heap use. Loaded buffers are freed by the caller and handles go back through
 * Close. The last tests put the two buffered value readers on such handles.
 */
#include "engine/file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/buf_reader.h"
#include "engine/record_reader.h"
#include "engine/rw_pool.h"
#include "engine/vfs.h"
#include "engine/vfs_abi.h"
#include "tests/support/files_fixture.h"
#include "tests/support/zip_builder.h"

namespace {

using testzip::ZipBuilder;

class FileSystemTest : public FilesTest {
 protected:
  void TearDown() override { DropFileSystem(); }

  // Mounts an archive of these bytes and a fresh FileSystem over it.
  void StartFileSystem(const std::vector<uint8_t>& archive) {
    // The old FileSystem goes before its archive is replaced, and the new one is created only once
    // the new archive is in place.
    DropFileSystem();
    StartWithArchive(archive);
    gFileSystem = new FileSystem;
  }
  void DropFileSystem() {
    // Deleting null does nothing and the pointer is reset, so this may run before the first start
    // and again in TearDown.
    delete gFileSystem;
    gFileSystem = nullptr;
  }

  // LoadFile's result, and the text when it loaded.
  std::pair<int, std::string> Load(const char* name) {
    void* buffer = nullptr;
    uint32_t size = 0;
    const int result = gFileSystem->LoadFile(name, &buffer, &size);
    if (result != 0) return {result, ""};
    const char* text = static_cast<const char*>(buffer);
    // The buffer holds two zero bytes past the reported size, so text can be used as a terminated
    // string; size does not count them.
    EXPECT_EQ(text[size], 0);
    EXPECT_EQ(text[size + 1], 0);
    std::string out(text, size);
    MemFree(buffer);
    return {result, out};
  }

  const std::string member_ = testzip::SampleText(2500, 3);
};

TEST_F(FileSystemTest, TheArchiveIsAskedBeforeThePool) {
  StartFileSystem(ZipBuilder().Stored("Story/settings.ini", "from archive").Build());
  WritePool("Story\\settings.ini", "from pool");
  WritePool("savegame\\slot1.gam", "save");
  struct Case { const char* name; int result; const char* text; };
  const Case cases[] = {
      {"story\\SETTINGS.ini", 0, "from archive"},
      {"Story\\settings.ini", 0, "from archive"},
      {"savegame\\slot1.gam", 0, "save"},
      {"savegame/slot1.gam", 0, "save"},
      {"SaveGame\\slot1.gam", 1, ""},  // pool names are exact
      {"missing.txt", 1, ""},
  };
  // Archive names match whatever their case and slash direction. Pool names accept either slash
  // but must match in case, so "SaveGame" misses the file saved under "savegame".
  for (const Case& c : cases) {
    const auto got = Load(c.name);
    EXPECT_EQ(got.first, c.result) << c.name;
    EXPECT_EQ(got.second, c.text) << c.name;
  }
}

TEST_F(FileSystemTest, AnEmptyPoolFileIsNotLoadedAndLeaksNothing) {
  StartFileSystem(ZipBuilder().Build());
  WritePool("empty.dat", "");
  // Measured after the pool write, so the comparison covers only what the load itself allocates
  // and has to give back.
  const uint32_t before = HeapAllocated();
  EXPECT_EQ(Load("empty.dat").first, 1);
  EXPECT_EQ(HeapAllocated(), before);
}

TEST_F(FileSystemTest, HandlesReadInStepsUpToTheEnd) {
  StartFileSystem(ZipBuilder().Deflated("zipped.txt", member_).Build());
  WritePool("pooled.txt", member_);
  for (const char* name : {"zipped.txt", "pooled.txt"}) {
    FileHandle* handle = gFileSystem->Open(name);
    ASSERT_NE(handle, nullptr) << name;
    EXPECT_STREQ(handle->name, name);
    EXPECT_EQ(handle->size, 2500u);
    std::vector<uint32_t> steps;
    std::string got;
    char piece[1000];
    // 2500 bytes in pieces of 1000 give 1000, 1000 and 500; the fourth read shows that the end is
    // reported as 0, not as an error.
    for (int i = 0; i < 4; ++i) {
      steps.push_back(gFileSystem->Read(handle, piece, sizeof piece));
      got.append(piece, steps.back());
    }
    gFileSystem->Close(handle);
    EXPECT_EQ(steps, (std::vector<uint32_t>{1000, 1000, 500, 0})) << name;
    EXPECT_EQ(got, member_) << name;
  }
}

TEST_F(FileSystemTest, HandlesAndWholeLoadsDoNotDisturbEachOther) {
  const std::string other = testzip::SampleText(9000, 4);
  StartFileSystem(ZipBuilder().Deflated("a.txt", member_).Deflated("b.txt", other).Build());
  FileHandle* a = gFileSystem->Open("a.txt");
  char piece[100];
  ASSERT_EQ(gFileSystem->Read(a, piece, 100), 100u);
  FileHandle* b = gFileSystem->Open("b.txt");  // a second member of the same archive
  // This whole load runs while a is 100 bytes in and b is still at its start. The reads below show
  // that both handles kept their own positions.
  EXPECT_EQ(Load("b.txt").second, other);
  std::string rest(piece, 100);
  for (uint32_t n; (n = gFileSystem->Read(a, piece, sizeof piece)) > 0;) rest.append(piece, n);
  EXPECT_EQ(rest, member_);
  EXPECT_EQ(gFileSystem->Read(b, piece, 10), 10u);
  gFileSystem->Close(b);
  gFileSystem->Close(a);
}

TEST_F(FileSystemTest, OpenRecordsTheServingSourceAndABoundedName) {
  StartFileSystem(ZipBuilder().Stored("in.zip", "z").Build());
  WritePool("in.pool", "p");
  FileHandle* zipped = gFileSystem->Open("IN.ZIP");
  FileHandle* pooled = gFileSystem->Open("in.pool");
  EXPECT_EQ(zipped->source, uint32_t(FileSystem::kDataSource));
  EXPECT_EQ(pooled->source, uint32_t(FileSystem::kNativeSource));
  gFileSystem->Close(zipped);
  gFileSystem->Close(pooled);
  // The file is stored and found under all 300 characters; only the copy in the handle is cut, to
  // 255 plus the terminator.
  const std::string longName(300, 'n');
  WritePool(longName, "long");
  FileHandle* handle = gFileSystem->Open(longName.c_str());
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(std::string(handle->name), std::string(255, 'n'));
  gFileSystem->Close(handle);
  EXPECT_EQ(gFileSystem->Open("nowhere"), nullptr);
}

TEST_F(FileSystemTest, SavesGoOnlyToTheNativeSource) {
  StartFileSystem(ZipBuilder().Build());
  struct Case { int source; int result; };
  const Case cases[] = {
      {FileSystem::kNativeSource, 0}, {FileSystem::kDataSource, 2}, {2, 2}, {-1, 2}};
  // Sources 2 and -1 do not exist and are refused with the same result 2 as the data source, and
  // no pool file appears.
  for (const Case& c : cases) {
    const std::string name = "save" + std::to_string(c.source);
    EXPECT_EQ(gFileSystem->SaveFile(name.c_str(), "data", 4, c.source), c.result) << c.source;
    EXPECT_EQ(ReadPool(name), c.result == 0 ? "data" : "<missing>") << c.source;
  }
}

TEST_F(FileSystemTest, NamesWithoutAFileAreRefusedAndLeaveNothingBehind) {
  StartFileSystem(ZipBuilder().Stored("x.txt", "x").Build());
  const uint32_t before = HeapAllocated();
  for (const char* name : {"", "/", "\\", "/\\/", "~", "~~"}) {
    EXPECT_EQ(gFileSystem->SaveFile(name, "data", 4, FileSystem::kNativeSource), 2) << name;
    EXPECT_EQ(VfsOpen(name, "wb"), nullptr) << name;
    EXPECT_EQ(VfsOpen(name, "rb"), nullptr) << name;
    EXPECT_EQ(Load(name).first, 1) << name;
  }
  EXPECT_EQ(HeapAllocated(), before);
  EXPECT_EQ(HeapVerify(), 0);
  // A refused name must not take up a pool entry either, which the heap checks above would not
  // show.
  for (uint32_t i = 0; i < RwPool::kEntries; ++i) {
    EXPECT_FALSE(RwPoolEntry::At(launcher_->Globals(), i).Used()) << i;
  }
}

TEST_F(FileSystemTest, TheReserveComesBackAfterSuccessAndFailure) {
  const std::string big = testzip::SampleText(200000, 5);
  ZipBuilder builder;
  builder.Deflated("big.txt", big).Deflated("broken.txt", big);
  std::vector<uint8_t> archive = builder.Build();
  // Damages 1900 bytes inside the second member's compressed data: 30 is the fixed size of a zip
  // local header, 10 the length of "broken.txt". The header stays intact, so the file is still
  // found and the load fails while unpacking. Renaming the member means changing the 10.
  for (uint32_t i = 100; i < 2000; ++i) archive[builder.localOffsets[1] + 30 + 10 + i] ^= 0xA5;
  StartFileSystem(archive);
  void* reserve = MemCreateReserve(500000);
  for (const char* name : {"big.txt", "broken.txt"}) {
    void* buffer = nullptr;
    uint32_t size = 0;
    const int result = gFileSystem->LoadFile(name, &buffer, &size);
    if (result == 0) {
      EXPECT_EQ(buffer, reserve) << name;
      EXPECT_EQ(std::string(static_cast<char*>(buffer), size), big);
      MemFree(buffer);
    }
    EXPECT_EQ(result, std::string(name) == "big.txt" ? 0 : 1) << name;
    // The reserve can be handed out again only if nobody holds it. After big.txt the MemFree above
    // released it; after broken.txt the failed LoadFile must have done so itself.
    EXPECT_EQ(MemAllocReserve(300000), reserve) << "reserve still taken after " << name;
    MemFree(reserve);
  }
}

TEST_F(FileSystemTest, WithoutADataArchiveEverythingGoesToThePool) {
  StartFileSystem({'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
  WritePool("settings.ini", "pool");
  EXPECT_EQ(Load("settings.ini").second, "pool");
  EXPECT_EQ(Load("data.zip").second, "not a zip");  // the raw archive by its exact name
}

TEST_F(FileSystemTest, ShutdownLeavesNothingToServe) {
  StartFileSystem(ZipBuilder().Stored("a", "1").Build());
  FileHandle* handle = gFileSystem->Open("a");
  gFileSystem->Shutdown();
  EXPECT_EQ(Load("a").first, 1);
  // The handle outlives Shutdown, and its owner must still close it.
  gFileSystem->Close(handle);  // still freed
}

// The readers of fixed-size values sit on FileSystem handles.
TEST_F(FileSystemTest, RecordReaderReadsValuesAcrossRefills) {
  std::string bytes;
  // Each byte equals its offset, so an expected value shows where it was read from.
  for (int i = 0; i < 40; ++i) bytes += char(i);
  StartFileSystem(ZipBuilder().Build());
  WritePool("rec.dat", bytes);
  FileHandle* handle = gFileSystem->Open("rec.dat");
  RecordReader* reader = new RecordReader(handle, 16);
  EXPECT_EQ(reader->ReadU8(), 0x00u);
  EXPECT_EQ(reader->ReadU32(), 0x04030201u);     // unaligned
  EXPECT_EQ(reader->ReadU16(), 0x0605u);
  char block[20];
  // Seven bytes are used, so the 16-byte buffer still has 9; the other 11 must come from the file,
  // and reading resumes at offset 27.
  reader->ReadBytes(block, 20);                  // more than the buffer holds
  EXPECT_EQ(block[0], 7);
  EXPECT_EQ(block[19], 26);
  EXPECT_EQ(reader->ReadU32(), 0x1E1D1C1Bu);
  char tail[16];
  reader->ReadBytes(tail, 16);                   // 9 bytes left, then zeros
  EXPECT_EQ(tail[8], 39);
  EXPECT_EQ(tail[9], 0);
  EXPECT_EQ(tail[15], 0);
  // The reader goes first because it reads through the handle; closing the handle stays with the
  // test.
  delete reader;
  gFileSystem->Close(handle);
}

TEST_F(FileSystemTest, BufReaderRefillsAndGivesZeroPastTheEnd) {
  StartFileSystem(ZipBuilder().Stored("bmp", "\x01\x02\x03\x04\x05\x06\x07").Build());
  FileHandle* handle = gFileSystem->Open("bmp");
  BufReader* reader = new BufReader(handle, 4);
  EXPECT_EQ(reader->ReadU16(), 0x0201u);
  // Two bytes are left of the 4-byte buffer, and the other two come after the refill.
  EXPECT_EQ(reader->ReadU32(), 0x06050403u);  // across a refill
  EXPECT_EQ(reader->ReadU8(), 0x07u);
  EXPECT_EQ(reader->ReadU32(), 0u);
  delete reader;
  gFileSystem->Close(handle);
}

}  // namespace
