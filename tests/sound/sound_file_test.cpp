// The kit's file layer over one set of bytes held three ways: an image in
// memory (kind 1), the launcher's "data.zip" read through the file layer
// (kinds 0 and 3) and the caller's own functions (kind 2). The same calls
// must give the same bytes, results and positions on every kind.
#include "sound/sound_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/files_fixture.h"

namespace {

// 70000 bytes: 34 whole buffers and 368 bytes, across three launcher pages.
std::vector<uint8_t> FileBytes() {
  std::vector<uint8_t> bytes(70000);
  // A linear congruential generator with a fixed start, so each run gets the same bytes. Bits 16
  // to 23 are taken because the low bits of such a generator repeat after short periods, and a
  // read from a wrong offset could then match by chance.
  uint32_t x = 12345;
  for (uint8_t& b : bytes) {
    x = x * 1103515245u + 12345u;
    b = uint8_t(x >> 16);
  }
  return bytes;
}

// The caller's five functions over the same bytes, named "caller.bin".
struct CallerFile {
  const std::vector<uint8_t>* bytes = nullptr;
  int64_t pos = 0;
  bool failReads = false;
};
// The callbacks hand out this one object's address at each open, so handles opened through them
// share one position and must not be used in turn. It outlives the fixture whose bytes it points
// to, hence the reset in SetUp.
CallerFile gCaller;

const SoundFileCallbacks kCallbacks = {
    [](const char* name) -> void* { return strcmp(name, "caller.bin") == 0 ? &gCaller : nullptr; },
    [](void*) {},
    [](void* dst, int32_t n, void* h) -> int32_t {
      CallerFile* f = static_cast<CallerFile*>(h);
      if (f->failReads) return -1;
      const int64_t k = std::min<int64_t>(n, int64_t(f->bytes->size()) - f->pos);
      if (k <= 0) return 0;
      memcpy(dst, f->bytes->data() + f->pos, size_t(k));
      f->pos += k;
      return int32_t(k);
    },
    [](void* h, int32_t offset, int whence) -> int32_t {
      CallerFile* f = static_cast<CallerFile*>(h);
      // Worked out in 64 bits, so that position plus offset cannot overflow, then clamped: at
      // 69990, an offset of 100 with whence 1 gives 70000. A whence other than 0 and 1 counts from
      // the end.
      const int64_t base = whence == 0 ? 0 : whence == 1 ? f->pos : int64_t(f->bytes->size());
      f->pos = std::clamp<int64_t>(base + offset, 0, int64_t(f->bytes->size()));
      return 0;
    },
    [](void* h) -> int32_t { return int32_t(static_cast<CallerFile*>(h)->pos); },
};

class SoundFileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    StartWithArchive(bytes_);
    gCaller = CallerFile{&bytes_};
    // Taken after the archive is set up, so that its allocations belong to the baseline and a
    // difference at the end comes from the test.
    baseline_ = HeapAllocated();
  }
  void TearDown() override {
    // A handle opened through the callbacks must still close after this, so it cannot depend on
    // their being registered.
    SoundFileSetCallbacks(nullptr);
    for (SoundFile* f : open_) SoundFileClose(f);
    EXPECT_EQ(HeapAllocated(), baseline_) << "every handle and buffer is freed";
  }

  // A handle of the kind (closed by the fixture).
  SoundFile* Open(uint32_t kind, uint32_t swap = 0) {
    // The mode is not simply the kind for named files. Mode 0 without the swap bit gives the
    // buffered kind, so the plain kind is reached only with that bit. A caller handle is asked for
    // as mode 0 or buffered and becomes one because callbacks are registered: set them before such
    // a call, and have them unset for data.zip.
    SoundFile* f = nullptr;
    if (kind == kSoundFileMemory) f = SoundFileOpen(bytes_.data(), kind | swap, uint32_t(bytes_.size()));
    if (kind == kSoundFileBuffered) f = SoundFileOpen("data.zip", swap == 0 ? 0 : kind | swap, 0);
    if (kind == kSoundFilePlain) f = SoundFileOpen("data.zip", swap, 0);  // only with the swap bit
    if (kind == kSoundFileCaller) f = SoundFileOpen("caller.bin", swap == 0 ? 0 : kSoundFileBuffered | swap, 0);
    if (f != nullptr) open_.push_back(f);
    return f;
  }
  SoundFile* OpenImage(const std::vector<uint8_t>& image, uint32_t mode = kSoundFileMemory) {
    SoundFile* f = SoundFileOpen(image.data(), mode, uint32_t(image.size()));
    open_.push_back(f);
    return f;
  }
  void Close(SoundFile* f) {
    // f must still be in open_, since erasing end() is undefined. Taking it off the list keeps
    // TearDown from closing it twice.
    open_.erase(std::find(open_.begin(), open_.end(), f));
    SoundFileClose(f);
  }

  const std::vector<uint8_t> bytes_ = FileBytes();
  std::vector<SoundFile*> open_;
  uint32_t baseline_ = 0;
};

// A read's result counts bytes, not items. At 85 of 100 bytes, ten 2-byte items ask for 20 and get
// 15, so the data's end may split an item; a window's end may not, as SizesAreCheckedIn64Bits
// shows.
TEST_F(SoundFileTest, ThePartsOfAnImageAreReadAsTheKitExpects) {
  const std::vector<uint8_t> image(100, 7);
  SoundFile* f = OpenImage(image);
  uint8_t out[32] = {};
  SoundFileSeek(f, 85, 0);
  EXPECT_EQ(SoundFileRead(out, 2, 10, f), 15) << "15 bytes left: part of an item too";
  EXPECT_EQ(SoundFileSeek(f, 0, 5), -1);
  EXPECT_EQ(SoundFileSeek(f, 0, -1), -1);

  SoundFile* window = Open(kSoundFileMemory);
  // Both window bounds are absolute and inclusive: 100 and 199 leave 100 bytes. Positions count
  // from the window's start, so position 0 is byte 100 of the data.
  SoundFileSetStart(window, 100);
  SoundFileSetEnd(window, 199);
  EXPECT_EQ(SoundFileSeek(window, 0, 0), 0);
  EXPECT_EQ(SoundFileTell(window), 0);
  EXPECT_EQ(SoundFileReadByte(window), bytes_[100]);
  SoundFileSeek(window, 0, 0);
  std::vector<uint8_t> big(300);
  EXPECT_EQ(SoundFileRead(big.data(), 1, 300, window), 100);
  EXPECT_TRUE(std::equal(big.begin(), big.begin() + 100, bytes_.begin() + 100));

  const std::vector<uint8_t> word = {0x12, 0x34};
  EXPECT_EQ(SoundFileReadWord(OpenImage(word)), 0x3412);
  EXPECT_EQ(SoundFileReadWord(OpenImage(word, kSoundFileMemory | kSoundFileSwap)), 0x1234);
}

TEST_F(SoundFileTest, OpenRefusesWhatItCannotRead) {
  EXPECT_EQ(SoundFileOpen(nullptr, kSoundFileMemory, 10), nullptr);
  EXPECT_EQ(SoundFileOpen(nullptr, 0, 0), nullptr);
  EXPECT_EQ(SoundFileOpen("missing.bin", 0, 0), nullptr);
  EXPECT_EQ(SoundFileOpen("missing.bin", kSoundFileSwap, 0), nullptr);
  EXPECT_EQ(SoundFileOpen("data.zip", 4, 0), nullptr) << "no kind 4";
  EXPECT_EQ(SoundFileOpen("caller.bin", kSoundFileCaller, 0), nullptr) << "no callbacks set";
  SoundFileSetCallbacks(&kCallbacks);
  EXPECT_EQ(SoundFileOpen("missing.bin", 0, 0), nullptr) << "the caller's open refuses it";
  SoundFileCallbacks partial = kCallbacks;
  partial.tell = nullptr;
  SoundFileSetCallbacks(&partial);
  EXPECT_EQ(SoundFileOpen("caller.bin", 0, 0), nullptr) << "four of five count as none";
  // Each call must cope with a null handle. The last two give no result to check: the test passes
  // if they return.
  EXPECT_EQ(SoundFileRead(nullptr, 1, 1, nullptr), -1);
  EXPECT_EQ(SoundFileReadByte(nullptr), 0);
  EXPECT_EQ(SoundFileReadWord(nullptr), 0);
  EXPECT_EQ(SoundFileTell(nullptr), -1);
  EXPECT_EQ(SoundFileSeek(nullptr, 0, 0), -1);
  EXPECT_EQ(SoundFileWaitIdle(nullptr), 0);
  SoundFileShutdownAsync();
  SoundFileClose(nullptr);
}

// What would otherwise go wrong, each on the kinds it concerns.
TEST_F(SoundFileTest, EverySeekMovesThePosition) {
  // With 2048-byte buffers, 5010 and 5000 both lie in 4096..6143, so the seek back stays inside a
  // filled buffer, while 100 lies in 0..2047 and needs another fill.
  for (SoundFile* f : {Open(kSoundFilePlain, kSoundFileSwap), Open(kSoundFileBuffered)}) {
    EXPECT_EQ(SoundFileSeek(f, 5000, 0), 5000);
    EXPECT_EQ(SoundFileTell(f), 5000);
    EXPECT_EQ(SoundFileSeek(f, 10, 1), 5010);
    EXPECT_EQ(SoundFileReadByte(f), bytes_[5010]);
    EXPECT_EQ(SoundFileSeek(f, 5000, 0), 5000) << "inside the buffer just read";
    EXPECT_EQ(SoundFileReadByte(f), bytes_[5000]);
    EXPECT_EQ(SoundFileSeek(f, 100, 0), 100);
    EXPECT_EQ(SoundFileReadByte(f), bytes_[100]);
    EXPECT_EQ(SoundFileTell(f), 101);
  }
}

TEST_F(SoundFileTest, ASeekIntoABufferNeverFilledReadsTheFile) {
  SoundFile* f = Open(kSoundFileBuffered);
  // Byte 100 falls in the range the first buffer would cover, but nothing has been read yet. A
  // seek that took the data as present would let the read return the buffer's unset contents.
  SoundFileSeek(f, 100, 0);
  uint8_t out[4];
  ASSERT_EQ(SoundFileRead(out, 1, 4, f), 4);
  EXPECT_TRUE(std::equal(out, out + 4, bytes_.begin() + 100));
}

TEST_F(SoundFileTest, TheBufferGivesNothingPastTheFilesEnd) {
  SoundFile* f = Open(kSoundFileBuffered);
  SoundFileSeek(f, 69632 + 100, 0);  // in the last, short buffer
  // The 0xEE fill shows whether the read writes past the 268 bytes that are left (70000 - 69732).
  std::vector<uint8_t> out(1000, 0xEE);
  ASSERT_EQ(SoundFileRead(out.data(), 1, 1000, f), 268);
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 268, bytes_.begin() + 69732));
  EXPECT_EQ(out[268], 0xEE);
  EXPECT_EQ(SoundFileRead(out.data(), 1, 1000, f), 0);
  EXPECT_EQ(SoundFileTell(f), 70000);
}

TEST_F(SoundFileTest, AFailedReadConsumesNothing) {
  // Callbacks are set just for the first open: while registered they take the named opens, and
  // data.zip would be refused. The caller's handle must go on working after they are cleared.
  SoundFileSetCallbacks(&kCallbacks);
  SoundFile* caller = Open(kSoundFileCaller);
  SoundFileSetCallbacks(nullptr);
  SoundFile* buffered = Open(kSoundFileBuffered);
  SoundFileSeek(caller, 300, 0);
  SoundFileSeek(buffered, 300, 0);
  gCaller.failReads = true;
  launcher_->SetRoutine(0, [](host::Launcher&) {});  // the archive answers nothing
  uint8_t out[16];
  for (SoundFile* f : {caller, buffered}) {
    EXPECT_EQ(SoundFileRead(out, 1, 16, f), -1);
    EXPECT_TRUE(SoundFileFailed(f));
    EXPECT_EQ(SoundFileTell(f), 300) << "the position stays";
  }
  gCaller.failReads = false;
  launcher_->SetRoutine(0, [](host::Launcher& l) { l.archives().AnswerArchive(l.Globals()); });
  for (SoundFile* f : {caller, buffered}) {
    // The retry needs no new seek, because the failed read left both handles at 300. Success must
    // also clear the failed mark.
    ASSERT_EQ(SoundFileRead(out, 1, 16, f), 16);
    EXPECT_FALSE(SoundFileFailed(f));
    EXPECT_TRUE(std::equal(out, out + 16, bytes_.begin() + 300));
  }
}

TEST_F(SoundFileTest, SizesAreCheckedIn64Bits) {
  struct Case {
    uint32_t position, end;
    int32_t itemSize, count;
    int32_t result;
  };
  // In the first case, 99 - 500 + 1 in unsigned 32 bits is 4294966896 instead of a negative count.
  // In the third, 10 bytes are left in the window and two 4-byte items fit, hence 8. The sixth
  // asks for 0x10000 x 0x10000 bytes, which is 0 in 32 bits, yet the 10 bytes left must come.
  const Case cases[] = {
      {500, 99, 1, 10, 0},                      // past the window's end: nothing, not a wrapped count
      {100, 99, 1, 10, 0},                      // just past it
      {90, 99, 4, 10, 8},                       // whole items up to it
      {0, kSoundFileNoEnd, 1, 70001, 70000},    // no end: the data's
      {0, 0xFFFFFFFEu, 1, 70001, 70000},        // an end past 32 bits' reach
      {69990, kSoundFileNoEnd, 0x10000, 0x10000, 10},  // 2^32 bytes asked
      {0, kSoundFileNoEnd, -2, 5, 0},
      {0, kSoundFileNoEnd, 2, -5, 0},
      {0, kSoundFileNoEnd, 0, 3, 3},            // item size 0 counts as 1
  };
  std::vector<uint8_t> out(80000);
  for (uint32_t kind : {kSoundFileMemory, kSoundFileBuffered}) {
    for (const Case& c : cases) {
      SoundFile* f = Open(kind);
      // The seek comes before the end is set, because an absolute seek stops just past the window:
      // with an end of 99 in force, position 500 could not be reached.
      SoundFileSeek(f, int32_t(c.position), 0);
      SoundFileSetEnd(f, c.end);
      EXPECT_EQ(SoundFileRead(out.data(), c.itemSize, c.count, f), c.result)
          << "kind " << kind << " at " << c.position << " end " << c.end << " " << c.itemSize << " x " << c.count;
      Close(f);
    }
  }
}

TEST_F(SoundFileTest, ASeekPastTheWindowStopsJustPastIt) {
  SoundFile* f = Open(kSoundFileMemory);
  SoundFileSetStart(f, 100);
  SoundFileSetEnd(f, 199);
  // An absolute seek is held to the window, a relative one to the whole data. From position 100,
  // -500 would reach byte -300 and stops at byte 0, which is position -100; going forward, it
  // stops at byte 70000, position 69900.
  EXPECT_EQ(SoundFileSeek(f, 5000, 0), 100);
  EXPECT_EQ(SoundFileReadByte(f), 0) << "nothing is left in the window";
  EXPECT_EQ(SoundFileSeek(f, -1, 2), 99);
  EXPECT_EQ(SoundFileReadByte(f), bytes_[199]);
  EXPECT_EQ(SoundFileSeek(f, -500, 1), -100) << "before the window, within the data";
  EXPECT_EQ(SoundFileSeek(f, 1 << 30, 1), 69900) << "the data's end";
}

// The same random seeks and reads on every kind of a group: same bytes,
// results and positions, across buffer and page boundaries and the end.
void RunSame(const std::vector<SoundFile*>& files, uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&rng](uint32_t n) { return uint32_t(rng() % n); };
  const int32_t sizes[] = {0, 1, 2, 3, 4, 2048, 4096};
  std::vector<std::vector<uint8_t>> outs(files.size(), std::vector<uint8_t>(70000));
  // Follows the window start set on the files. The handles passed in must be new, with no window,
  // or this 0 is wrong and the boundary offsets miss.
  uint32_t start = 0;
  int nearBoundary = 0;
  for (int step = 0; step < 400; ++step) {
    const uint32_t op = pick(10);
    int32_t offset = int32_t(pick(72000)) - int32_t(pick(3) == 0 ? 3000 : 0);
    int whence = int(pick(13) == 0 ? 3 : pick(3));
    if (pick(2) == 0) {  // within a few bytes of a buffer boundary
      // Positions count from the window's start, so the start is taken off to land near an
      // absolute boundary: 3 * 2048 + 0 - 2 is byte 6142, which with a start of 1000 is position
      // 5142.
      offset = int32_t(pick(36) * 2048 + pick(5)) - 2 - int32_t(start);
      whence = 0;
    }
    const int32_t size = sizes[pick(7)];
    const int32_t count = int32_t(pick(2) ? pick(3000) : pick(8));
    const uint32_t windowStart = pick(3000);
    const uint32_t windowEnd = pick(4) == 0 ? kSoundFileNoEnd : 60000 + pick(12000);
    // What a read may touch, and a little more.
    const size_t touched = size_t(std::min<int64_t>(70000, int64_t(std::max(size, 1)) * count + 16));
    std::vector<int64_t> results(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      SoundFile* f = files[i];
      // The same fill in each buffer makes unwritten bytes comparable, so a kind that writes too
      // much or too little differs from the first.
      if (op >= 3 && op < 7) std::fill(outs[i].begin(), outs[i].begin() + long(touched), 0xCD);
      if (op < 3) results[i] = SoundFileSeek(f, offset, whence);
      else if (op < 7) results[i] = SoundFileRead(outs[i].data(), size, count, f);
      else if (op == 7) results[i] = SoundFileReadWord(f);
      else if (op == 8) results[i] = SoundFileReadByte(f);
      else {
        SoundFileSetStart(f, windowStart);
        SoundFileSetEnd(f, windowEnd);
      }
      // The first file is the yardstick and has finished the step before another is compared with
      // it. Setting a window has no result and leaves 0 for all.
      EXPECT_EQ(results[i], results[0]) << "file " << i << " step " << step << " op " << op;
      EXPECT_EQ(SoundFileTell(f), SoundFileTell(files[0])) << "file " << i << " step " << step;
      if (op >= 3 && op < 7) {
        EXPECT_TRUE(std::equal(outs[i].begin(), outs[i].begin() + long(touched), outs[0].begin()))
            << "file " << i << " step " << step;
      }
    }
    if (op == 9) start = windowStart;
    // Counts steps that end 0 to 7 bytes past a buffer boundary; with too few of them the walk
    // could pass while missing the cases it is for.
    nearBoundary += (int64_t(SoundFileTell(files[0])) + start) % 2048 < 8;
  }
  EXPECT_GT(nearBoundary, 5) << "the walk comes by buffer boundaries";
}

TEST_F(SoundFileTest, EveryKindReadsTheSame) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    RunSame({Open(kSoundFileMemory), Open(kSoundFileBuffered)}, seed);
    RunSame({Open(kSoundFileMemory, kSoundFileSwap), Open(kSoundFileBuffered, kSoundFileSwap),
             Open(kSoundFilePlain, kSoundFileSwap)},
            seed);
    // Set after the data.zip handles are open, and cleared again so that the next seed can open
    // them. Each group below has just one caller handle, because they all share gCaller's
    // position.
    SoundFileSetCallbacks(&kCallbacks);
    RunSame({Open(kSoundFileMemory), Open(kSoundFileCaller)}, seed);
    RunSame({Open(kSoundFileMemory, kSoundFileSwap), Open(kSoundFileCaller, kSoundFileSwap)}, seed);
    SoundFileSetCallbacks(nullptr);
  }
}

TEST_F(SoundFileTest, WithCallbacksNamedFilesOpenThroughThem) {
  SoundFileSetCallbacks(&kCallbacks);
  EXPECT_EQ(SoundFileOpen("data.zip", 0, 0), nullptr) << "the caller knows no data.zip";
  SoundFile* f = Open(kSoundFileCaller);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(SoundFileSeek(f, 0, 2), 70000) << "the length came from the caller's seek and tell";
}

}  // namespace
