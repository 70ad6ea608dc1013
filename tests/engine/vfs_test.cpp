/*
 * Exercises the virtual file layer, which serves read-only archives and a pool of small writable
 * files whose entries lie in the launcher's globals. The tests use the open, read, write, seek and
 * close calls, and RwPoolEntry views to inspect or alter the same entries the layer uses. Archive
 * reads turn into page requests to launcher routines, which some tests replace to count requests
 * or leave them unanswered. Pool contents can be released and later reloaded from the launcher's
 * records; a file gets its record after a command, so those tests send one before the release.
 */
#include "engine/vfs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host_addr.h"
#include "engine/launcher.h"
#include "engine/rw_pool.h"
#include "engine/vfs_abi.h"
#include "tests/support/files_fixture.h"

namespace {

class VfsTest : public FilesTest {
 protected:
  // A view onto the launcher's globals, not a copy: setters and writes through Bytes() change the
  // live pool.
  RwPoolEntry Entry(uint32_t i) { return RwPoolEntry::At(launcher_->Globals(), i); }
};

std::vector<uint8_t> PatternBytes(uint32_t n) {
  std::vector<uint8_t> bytes(n);
  uint32_t seed = 99;
  // A fixed seed makes the same bytes in each run, and the sequence doesn't repeat from page to
  // page, so data taken from a wrong page shows up as a mismatch.
  for (uint8_t& b : bytes) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
  return bytes;
}

TEST_F(VfsTest, PoolNamesAreFlattenedAndCompareExactly) {
  WritePool("a/b.dat", "one");
  struct Case { const char* name; const char* expected; };
  const Case cases[] = {
      {"a/b.dat", "one"}, {"a\\b.dat", "one"}, {"a~b.dat", "one"},
      {"A/b.dat", "<missing>"}, {"a/B.dat", "<missing>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPool(c.name), c.expected) << c.name;
  // Both kinds of slash are stored as '~', and names are flattened the same way on lookup, which
  // is why all three spellings find the file. Letter case is kept and must match.
  EXPECT_STREQ(Entry(0).RawName(), "a~b.dat");
}

TEST_F(VfsTest, ArchiveNamesCompareExactlyAndOtherCasesAreNotArchives) {
  EXPECT_EQ(ReadPool("varnolt.exe"), "Varnolt module image (launcher stand-in)\n");
  // Unlike the members inside a zip archive, the archive's own name must match in letter case.
  EXPECT_EQ(ReadPool("Data.zip"), "<missing>");
  EXPECT_EQ(ReadPool("VARNOLT.EXE"), "<missing>");
  EXPECT_EQ(ReadPool("data.zip").size(), 22u);  // the empty archive
}

TEST_F(VfsTest, AReusedEntryGivesBackWhatItHeld) {
  const uint32_t before = HeapAllocated();
  WritePool("a.dat", std::string(1000, 'a'));
  EXPECT_GT(HeapAllocated(), before);
  // An empty name marks the entry as free, but its buffer of 1000 bytes is still allocated. The
  // next file to take the entry has to give that buffer back, or the heap count below would stay
  // above its starting value.
  Entry(0).Bytes()[RwPoolEntry::kName] = 0;  // the launcher dropped the file
  VfsClose(VfsOpen("b.dat", "wb"));
  EXPECT_STREQ(Entry(0).RawName(), "b.dat");
  EXPECT_EQ(Entry(0).Buffer(), 0u);
  EXPECT_EQ(HeapAllocated(), before);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(VfsTest, AFreeEntryLeftWithABufferByTheLauncherIsNotFreed) {
  Entry(3).SetBuffer(0x1234);  // nothing the heap handed out
  Entry(3).SetCapacity(99);
  // Mounting on the fresh heap must clear the buffer of a free entry. Otherwise the file that
  // takes entry 3 later would hand the made-up address 0x1234 to the heap as a block to free.
  HeapInit();
  VfsMount();
  EXPECT_EQ(Entry(3).Buffer(), 0u);
  // The files take entries 0 to 4 in order, so f3 lands in the prepared entry.
  for (int i = 0; i < 5; ++i) WritePool("f" + std::to_string(i), "x");
  EXPECT_STREQ(Entry(3).RawName(), "f3");
  EXPECT_EQ(ReadPool("f3"), "x");
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(VfsTest, LongNamesKeepTheirFirst31Characters) {
  const std::string longName(40, 'n');
  WritePool(longName, "long");
  // Names are cut on writing and on lookup alike, so the 40-character name and its first 31
  // characters reach the same file. Two long names that differ only after that point would share
  // one entry.
  EXPECT_EQ(std::string(Entry(0).RawName()), std::string(31, 'n'));
  EXPECT_EQ(ReadPool(longName), "long");
  EXPECT_EQ(ReadPool(std::string(31, 'n')), "long");
}

TEST_F(VfsTest, WriteModeEmptiesTheFileAndReadModeKeepsIt) {
  WritePool("s.ini", "old contents");
  VfsClose(VfsOpen("s.ini", "rb"));
  EXPECT_EQ(ReadPool("s.ini"), "old contents");
  // Opening for writing is enough to empty the file; no write follows.
  VfsFile* f = VfsOpen("s.ini", "wb");
  VfsClose(f);
  EXPECT_EQ(ReadPool("s.ini"), "");
}

TEST_F(VfsTest, ReadHandlesDoNotWrite) {
  WritePool("r.dat", "abc");
  VfsFile* f = VfsOpen("r.dat", "rb");
  // Writing through a read handle returns 0 items and doesn't halt, in contrast to writing to an
  // archive.
  EXPECT_EQ(VfsWrite("xyz", 1, 3, f), 0u);
  VfsClose(f);
  EXPECT_EQ(ReadPool("r.dat"), "abc");
}

TEST_F(VfsTest, AFileMayGrowTo63000BytesButNotOneMore) {
  const std::string chunk(21000, 'x');
  VfsFile* f = VfsOpen("savegame/slot1.gam", "wb");
  // 3 writes of 21 items of 1000 bytes make exactly 63000 bytes, which is still accepted.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(VfsWrite(chunk.data(), 1000, 21, f), 21u);
  EXPECT_EQ(VfsTell(f), 63000u);
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(VfsWrite("y", 1, 1, f)));
  EXPECT_EQ(halt_.code, 3);
  EXPECT_EQ(halt_.line1, "RW error (overwrite)");
  // The message shows the stored name, with the slash already turned into '~'.
  EXPECT_EQ(halt_.line2, "savegame~slot1.gam");
}

TEST_F(VfsTest, The129thFileIsCriticalError) {
  // Closing a file doesn't free its entry, so 128 closed files still fill the pool.
  for (int i = 0; i < 128; ++i) VfsClose(VfsOpen(("f" + std::to_string(i)).c_str(), "wb"));
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(VfsOpen("one-more", "wb")));
  EXPECT_EQ(halt_.code, 3);
  EXPECT_EQ(halt_.line1, "IO error");
  EXPECT_EQ(halt_.line2, "RWVFS pool full");
}

TEST_F(VfsTest, WritingToAnArchiveIsCriticalError) {
  // Opening an archive for writing is accepted; the halt comes with the first write.
  VfsFile* f = VfsOpen("data.zip", "wb");
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(VfsWrite("x", 1, 1, f)));
  EXPECT_EQ(halt_.code, 3);
  EXPECT_EQ(halt_.line2, "Write attempt to a readonly VFS");
}

TEST_F(VfsTest, SeekClampsToTheFile) {
  WritePool("ten", "0123456789");
  struct Case { int32_t offset; int whence; uint32_t expected; };
  // The cases share one handle, so each starts from the position the last one left: after {4, 0}
  // the step {3, 1} gives 7. Whence 2 adds the offset to the file size, so -3 gives 10 - 3 = 7.
  const Case cases[] = {
      {-5, 0, 0}, {4, 0, 4}, {3, 1, 7}, {-100, 1, 0}, {20, 0, 10},
      {10, 2, 10}, {-3, 2, 7}, {-50, 2, 0}, {2, 7, 0},  // unknown whence keeps the position
  };
  VfsFile* f = VfsOpen("ten", "rb");
  for (const Case& c : cases) {
    EXPECT_EQ(VfsSeek(f, c.offset, c.whence), 0);
    EXPECT_EQ(VfsTell(f), c.expected) << c.offset << " " << c.whence;
  }
  VfsClose(f);
}

TEST_F(VfsTest, ReadsCountWholeItemsAndStopAtTheEnd) {
  WritePool("ten", "0123456789");
  VfsFile* f = VfsOpen("ten", "rb");
  char buf[16] = {};
  struct Case { uint32_t itemSize, count, items, position; };
  // At position 4, two items of 4 bytes are asked for and 6 bytes remain: one whole item is
  // counted, yet the position moves to 10, past the broken one too. A size or count of 0 leaves
  // the position alone.
  const Case cases[] = {
      {4, 1, 1, 4}, {0, 5, 0, 4}, {3, 0, 0, 4}, {4, 2, 1, 10}, {1, 1, 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VfsRead(buf, c.itemSize, c.count, f), c.items) << c.itemSize << "x" << c.count;
    EXPECT_EQ(VfsTell(f), c.position);
  }
  VfsClose(f);
}

TEST_F(VfsTest, EveryCloseLeavesFileClosedRequest) {
  WritePool("x", "1");
  struct Case { const char* name; const char* mode; int result; };
  const Case cases[] = {{"x", "rb", 0}, {"x", "wb", 0}, {"data.zip", "rb", 0}, {"absent", "rb", 1}};
  for (const Case& c : cases) {
    // Puts another command in the word first, so that a request left by the case before can't pass
    // for a new one. Closing after the failed open of "absent" returns 1 but still leaves the
    // request.
    launcher_->Block()[kHostWordCommand] = kCmdFrameStep;
    EXPECT_EQ(VfsClose(VfsOpen(c.name, c.mode)), c.result) << c.name;
    EXPECT_EQ(launcher_->Word(kHostWordCommand), uint32_t(kRequestFileClosed)) << c.name;
  }
}

class ArchivePagesTest : public VfsTest {
 protected:
  // 100000 bytes: pages 0 to 2 whole, page 3 partly.
  const std::vector<uint8_t> bytes_ = PatternBytes(100000);
};

TEST_F(ArchivePagesTest, AReadIsSplitAtPageBoundariesInEveryMode) {
  struct Case {
    host::ArchivePaging paging;
    int routine;                     // which launcher routine is asked
    std::vector<uint32_t> requests;  // byte counts asked of it
  };
  // The read covers 32000 to 71999. It takes 32768 - 32000 = 768 bytes from page 0, all 32768 of
  // page 1 and 72000 - 65536 = 6464 of page 2. With pages 0 and 2 resident, only page 1 has to be
  // asked for.
  const Case cases[] = {
      {host::ArchivePaging::kRoutine, 0, {768, 32768, 6464}},
      {host::ArchivePaging::kChunks, 1, {768, 32768, 6464}},
      {host::ArchivePaging::kChunksSomeResident, 1, {32768}},  // pages 0 and 2 are resident
  };
  for (const Case& c : cases) {
    StartWithArchive(bytes_, c.paging);
    std::vector<uint32_t> counts;
    for (int kind = 0; kind < 2; ++kind) {
      launcher_->SetRoutine(kind, [&counts, kind, &c](host::Launcher& l) {
        // Both routines answer, so the read can finish either way, but only calls to the expected
        // one are counted. The byte count is taken from the globals before the answer is made.
        if (kind == c.routine) counts.push_back(LoadBE32(l.Globals() + eg::kRequestCountBE));
        if (kind == 0) l.archives().AnswerArchive(l.Globals());
        if (kind == 1) l.archives().AnswerChunk(l.Globals());
      });
    }
    std::vector<uint8_t> got(40000);
    VfsFile* f = VfsOpen("data.zip", "rb");
    VfsSeek(f, 32000, 0);
    EXPECT_EQ(VfsRead(got.data(), 1, 40000, f), 40000u);
    VfsClose(f);
    EXPECT_EQ(counts, c.requests) << int(c.paging);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes_.begin() + 32000)) << int(c.paging);
  }
}

TEST_F(ArchivePagesTest, EveryModeGivesTheSameBytes) {
  struct Read { uint32_t position, n, got; };
  // {32767, 2} straddles the first page boundary. {65535, 32770} takes the last byte of page 1,
  // the whole of page 2 and the first byte of page 3. The last two cases run into and start at the
  // end of the 100000 bytes.
  const Read reads[] = {
      {0, 10, 10}, {32767, 2, 2}, {65535, 32770, 32770}, {99990, 100, 10}, {100000, 5, 0},
  };
  for (host::ArchivePaging paging : {host::ArchivePaging::kRoutine, host::ArchivePaging::kChunks,
                                     host::ArchivePaging::kChunksSomeResident}) {
    StartWithArchive(bytes_, paging);
    VfsFile* f = VfsOpen("data.zip", "rb");
    for (const Read& r : reads) {
      std::vector<uint8_t> got(r.n);
      VfsSeek(f, int32_t(r.position), 0);
      ASSERT_EQ(VfsRead(got.data(), 1, r.n, f), r.got) << r.position;
      EXPECT_TRUE(std::equal(got.begin(), got.begin() + r.got, bytes_.begin() + r.position))
          << int(paging) << " at " << r.position;
    }
    VfsClose(f);
  }
}

TEST_F(ArchivePagesTest, AMissingAnswerEndsTheReadShort) {
  StartWithArchive(bytes_);
  // The routine returns without delivering the page; the read has to notice this, return 0 and
  // leave the position where it was.
  launcher_->SetRoutine(0, [](host::Launcher&) {});  // answers nothing
  uint8_t got[100];
  VfsFile* f = VfsOpen("data.zip", "rb");
  EXPECT_EQ(VfsRead(got, 1, 100, f), 0u);
  EXPECT_EQ(VfsTell(f), 0u);
  VfsClose(f);
}

TEST_F(ArchivePagesTest, NothingPastThe220thPageExists) {
  StartWithArchive(bytes_, host::ArchivePaging::kChunks);
  // The descriptor claims 8 MiB, which is 256 pages of 32768 bytes. Seeking to the end stops at
  // kArchiveMaxBytes instead, and a read from there returns 0 without asking the launcher for a
  // chunk.
  ArchiveDescriptor(launcher_->Globals() + eg::kArchiveData).SetSize(8u << 20);
  int chunkCalls = 0;
  launcher_->SetRoutine(1, [&chunkCalls](host::Launcher&) { ++chunkCalls; });
  VfsFile* f = VfsOpen("data.zip", "rb");
  VfsSeek(f, 0, 2);
  EXPECT_EQ(VfsTell(f), kArchiveMaxBytes);
  uint8_t got[16];
  EXPECT_EQ(VfsRead(got, 1, 16, f), 0u);
  EXPECT_EQ(chunkCalls, 0);
  VfsClose(f);
}

class PoolCommandsTest : public VfsTest {};

TEST_F(PoolCommandsTest, ReleaseAndReloadRoundTripThroughTheRecords) {
  WritePool("settings.ini", "MusicVol=2");
  WritePool("savegame\\index.dat", std::string(5000, 's'));
  launcher_->Send(7);  // any command: the launcher stores the changes after it
  const uint32_t before = HeapAllocated();
  launcher_->Send(kCmdReleasePool);
  EXPECT_EQ(Entry(0).Buffer(), 0u);
  // The buffers of both files are freed, 5010 bytes of content in all, so the count falls by more
  // than 5000.
  EXPECT_LT(HeapAllocated(), before - 5000);
  EXPECT_EQ(ReadPool("settings.ini"), "<missing>");  // nothing opens in between
  launcher_->Send(kCmdReloadPool);
  EXPECT_EQ(ReadPool("settings.ini"), "MusicVol=2");
  EXPECT_EQ(ReadPool("savegame/index.dat"), std::string(5000, 's'));
  // A reloaded buffer is just as large as the content: "MusicVol=2" has 10 characters.
  EXPECT_EQ(Entry(0).Capacity(), 10u);
}

TEST_F(PoolCommandsTest, AHandleOpenAcrossReleaseFailsCleanly) {
  WritePool("open.dat", "abcdef");
  launcher_->Send(7);
  VfsFile* reader = VfsOpen("open.dat", "rb");
  VfsFile* writer = VfsOpen("other.dat", "wb");
  // Gives other.dat, which was created after the first command, its record as well before the
  // release.
  launcher_->Send(7);
  launcher_->Send(kCmdReleasePool);
  char buf[8];
  EXPECT_EQ(VfsRead(buf, 1, 6, reader), 0u);
  EXPECT_EQ(VfsWrite("zz", 1, 2, writer), 0u);
  launcher_->Send(kCmdReloadPool);
  // The failed read didn't move the handle, so after the reload it still starts at byte 0.
  EXPECT_EQ(VfsRead(buf, 1, 6, reader), 6u);
  EXPECT_EQ(std::string(buf, 6), "abcdef");
  VfsClose(reader);
  VfsClose(writer);
}

TEST_F(PoolCommandsTest, AnEntryWithoutARecordKeepsItsContent) {
  WritePool("fresh.dat", "not yet stored");
  ASSERT_EQ(Entry(0).Record(), 0u);  // the launcher has not seen it yet
  // Called directly, because after a Send the launcher would store the file and give it a record.
  // Without a record there is nothing to reload from, so the release has to leave the buffer in
  // place.
  HostReleasePool();
  HostReloadPool();
  EXPECT_EQ(ReadPool("fresh.dat"), "not yet stored");
}

TEST_F(PoolCommandsTest, LoadTerminatesA32ByteRecordName) {
  const uint32_t record = launcher_->arena().Alloc(PoolRecord::kContent + 4);
  uint8_t* raw = launcher_->arena().Ptr(record);
  // Fills the whole name field and leaves no room for a terminator. The entry's own name is filled
  // the same way below, so the terminator found after Load was put there by Load.
  memset(raw, 'q', kPoolNameBytes);
  PoolRecord(raw).SetSize(4);
  memcpy(raw + PoolRecord::kContent, "data", 4);
  RwPoolEntry entry = Entry(5);
  memset(entry.Bytes(), 'q', kPoolNameBytes);
  entry.SetRecord(record);
  RwPool::Load();
  EXPECT_EQ(std::string(entry.RawName()), std::string(31, 'q'));
  EXPECT_EQ(ReadPool(std::string(31, 'q')), "data");
}

// The record below has no name of its own: the entry keeps its name.
TEST_F(PoolCommandsTest, LoadRefusesARecordLargerThanAnyPoolFile) {
  // Only the record's header is allocated. The size claims almost 4 GiB of content, so Load must
  // reject it before copying; the file then reads as empty.
  const uint32_t record = launcher_->arena().Alloc(PoolRecord::kContent);
  PoolRecord(launcher_->arena().Ptr(record)).SetSize(0xFFFFFFF0u);
  Entry(0).SetName("huge");
  Entry(0).SetRecord(record);
  RwPool::Load();
  EXPECT_EQ(ReadPool("huge"), "");
}

}  // namespace
