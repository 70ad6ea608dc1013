/*
 * Runs the block heap on small heaps of known size, so that block sizes, addresses and totals can
 * be worked out by hand. A test first sets up its heap, through UseHeap or through a started
 * launcher followed by HeapInit, and then allocates, resizes and frees. HeapVerify, where 0 means
 * consistent, checks the internal structure, while MemSize and HeapAllocated show what was rounded
 * or split. Exhaustion is observed by wrapping a call in ENDS_IN_CRITICAL_ERROR and then reading
 * halt_.
 */
#include "engine/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/heap_object.h"
#include "engine/host_addr.h"
#include "engine/launcher_abi.h"
#include "tests/support/module_fixture.h"

namespace {

class HeapTest : public ModuleTest {};

bool AllBytesAre(const void* p, size_t n, uint8_t value) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return std::all_of(b, b + n, [value](uint8_t x) { return x == value; });
}

TEST_F(HeapTest, BlockSizesRoundHeaderAndRequestUpTo16) {
  // Usable is the rounded block less an 8-byte header: 9 + 8 = 17 rounds up to 32 and leaves 24,
  // and a request of 0 still gets a block of 16 with 8 usable.
  struct Case { size_t request; size_t usable; };
  const Case cases[] = {{0, 8}, {8, 8}, {9, 24}, {25, 40}, {100, 104}, {1000, 1000}};
  UseHeap(1 << 20);
  for (const Case& c : cases) {
    void* p = MemAlloc(c.request);
    EXPECT_EQ(MemSize(p), c.usable) << "request " << c.request;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kHeapAlign, 0u);
  }
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(HeapTest, SmallSurplusIsHandedOutWholeLargerIsSplit) {
  // A region of exactly 48 bytes holds one free block of 48.
  UseHeap(48);
  void* whole = MemAlloc(24);  // needs 32: 16 too many stay with the block
  EXPECT_EQ(MemSize(whole), 40u);
  EXPECT_EQ(HeapAllocated(), 48u);

  UseHeap(64);
  void* split = MemAlloc(24);  // 32 too many: split
  EXPECT_EQ(MemSize(split), 24u);
  EXPECT_EQ(HeapAllocated(), 32u);
  void* rest = MemAlloc(24);
  EXPECT_EQ(static_cast<uint8_t*>(rest) - static_cast<uint8_t*>(split), 32);
  EXPECT_EQ(HeapVerify(), 0);
}

// The bytes in use depend on the split (the surplus above); the count of
// blocks does not, and a reallocation keeps it.
TEST_F(HeapTest, BlocksInUseCountHandedOutBlocksWhateverTheirSplit) {
  UseHeap(1 << 16);
  void* a = MemAlloc(24);
  void* b = MemAlloc(100);
  EXPECT_EQ(HeapBlocksInUse(), 2u);
  b = MemRealloc(b, 1000);
  EXPECT_EQ(HeapBlocksInUse(), 2u);
  MemFree(a);
  EXPECT_EQ(HeapBlocksInUse(), 1u);
  MemFree(b);
  EXPECT_EQ(HeapBlocksInUse(), 0u);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(HeapTest, EveryFreeOrderOfThreeNeighboursMergesIntoOneBlock) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    // A new heap for each order: three blocks of 24 + 8 = 32 fill the 96 bytes, so no spare free
    // space can hide a missed merge.
    UseHeap(96);
    void* blocks[3] = {MemAlloc(24), MemAlloc(24), MemAlloc(24)};
    for (int i : order) MemFree(blocks[i]);
    EXPECT_EQ(HeapVerify(), 0);
    EXPECT_EQ(HeapAllocated(), 0u);
    // Only one block of all 96 bytes can satisfy this, and it starts first.
    EXPECT_EQ(MemAlloc(88), blocks[0]) << order[0] << order[1] << order[2];
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(HeapTest, FreshMemoryReadsAsMarkerUnlessCleared) {
  struct Raw : HeapObject {
    uint8_t bytes[40];
  };
  UseHeap(1 << 16);
  void* a = MemAlloc(64);
  EXPECT_TRUE(AllBytesAre(a, 64, 0xAB));
  MemFree(a);
  void* c = MemCalloc(16, 4);
  EXPECT_TRUE(AllBytesAre(c, 64, 0));
  // Has to stay without parentheses: new Raw() would zero the bytes first and wipe out the marker
  // the allocator left.
  Raw* r = new Raw;
  EXPECT_TRUE(AllBytesAre(r->bytes, sizeof r->bytes, 0xAB));
  delete r;
}

TEST_F(HeapTest, ReallocMovesAndKeepsTheSmallerSize) {
  UseHeap(1 << 16);
  char* p = static_cast<char*>(MemAlloc(10));
  memcpy(p, "0123456789", 10);
  char* q = static_cast<char*>(MemRealloc(p, 100));
  EXPECT_NE(p, q);
  EXPECT_EQ(memcmp(q, "0123456789", 10), 0);
  char* r = static_cast<char*>(MemRealloc(q, 4));
  EXPECT_EQ(memcmp(r, "0123", 4), 0);
  EXPECT_NE(MemRealloc(nullptr, 8), nullptr);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(HeapTest, ReserveServesOnlyMoreThanAQuarterOfItsSize) {
  UseHeap(2 << 20);
  void* reserve = MemCreateReserve(500000);
  // Exactly a quarter, 500000 / 4 = 125000, still goes to the ordinary heap; one byte more takes
  // the reserve.
  void* quarter = MemAllocReserve(125000);
  EXPECT_NE(quarter, reserve);
  EXPECT_EQ(MemAllocReserve(125001), reserve);
  // The reserve is a single block: while it is handed out, even a request of fitting size falls
  // through to the heap.
  void* second = MemAllocReserve(125001);
  EXPECT_NE(second, reserve);
  EXPECT_NE(MemAllocReserve(500001), reserve);
  MemFree(reserve);  // only marks it free again
  EXPECT_EQ(MemAllocReserve(500000), reserve);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(HeapTest, FreeMegabytesRoundDown) {
  UseHeap(3584u << 10);  // 3.5 MB
  // With its 8-byte header this block is exactly 1 MB, which leaves 2.5 MB, reported as 2.
  MemAlloc((1u << 20) - 8);
  EXPECT_EQ(HeapAllocated(), 1u << 20);
  EXPECT_EQ(FreeHeapMB(), 2);
}

// The handler receives nothing but a size, so the test steers it and reads it back through these
// globals. A null block means the handler cannot help.
void* gHandlerBlock = nullptr;
size_t gHandlerAsked = 0;
void* RecordingHandler(size_t n) {
  gHandlerAsked = n;
  return gHandlerBlock;
}

TEST_F(HeapTest, ExhaustionAsksHandlerThenReserveThenRaisesError2) {
  UseHeap(1 << 20);
  static char handlerResult[16];
  gHandlerBlock = handlerResult;
  SetOutOfMemoryHandler(RecordingHandler);
  EXPECT_EQ(MemAlloc(2 << 20), handlerResult);
  EXPECT_EQ(gHandlerAsked, size_t(2) << 20);

  gHandlerBlock = nullptr;
  // The reserve takes 600016 of the 1048576 bytes and leaves 448560, too few for the 500016 that
  // the next call needs.
  void* reserve = MemCreateReserve(600000);
  // No room beside the reserve; giving it up makes room.
  void* big = MemAlloc(500000);
  EXPECT_EQ(big, reserve) << "the released reserve is the first fit";
  // The reserve is used up and 500016 bytes are taken, so there is nothing left to give up. 700000
  // + 8 rounds up to the 700016 in the message.
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(MemAlloc(700000)));
  SetOutOfMemoryHandler(nullptr);
  EXPECT_EQ(halt_.code, 2);
  EXPECT_EQ(halt_.line1, "Not enought memory,r:700016 RW");
  EXPECT_EQ(halt_.line2, "Total: 1048576 Allocd: " + std::to_string(HeapAllocated()));
}

TEST_F(HeapTest, SizesThatWouldWrapAreExhaustionNotSmallBlocks) {
  UseHeap(1 << 20);
  // Adding the header to SIZE_MAX - 4 would wrap to 3 and pass for a tiny block. The 32-bit
  // counterpart below reaches 2^32 once rounded, and 0x10000001 * 16 would be cut to 16 in 32
  // bits.
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(MemAlloc(SIZE_MAX - 4)));
  EXPECT_EQ(halt_.code, 2);
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(MemAlloc(0xFFFFFFF0u)));
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(MemCalloc(1u << 20, 1u << 20)));
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(MemCalloc(0x10000001u, 16)));
  EXPECT_EQ(HeapAllocated(), 0u);
}

TEST_F(HeapTest, TheMessageCarriesTheBlockSizeAskedForEvenBeyondAnyBlock) {
  UseHeap(1 << 20);
  struct Case { size_t n, m; const char* line1; };
  const Case cases[] = {
      {2u << 20, 1, "Not enought memory,r:2097168 RW"},
      {200u << 20, 1, "Not enought memory,r:209715216 RW"},  // past the largest block
      {0xFFFFFFF0u, 1, "Not enought memory,r:4294967296 RW"},
      {1u << 20, 1u << 20, "Not enought memory,r:1099511627792 RW"},
      {SIZE_MAX - 4, 1, "Not enought memory,r:18446744073709551600 RW"},  // saturated
      {SIZE_MAX, 3, "Not enought memory,r:18446744073709551600 RW"},
      // 2^64 would wrap to 0 bytes: asking that much is exhaustion, not a tiny block.
      {size_t(1) << 33, size_t(1) << 31, "Not enought memory,r:18446744073709551600 RW"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(c.m == 1 ? MemAlloc(c.n) : MemCalloc(c.n, c.m)));
    EXPECT_EQ(halt_.line1, c.line1) << c.n << " x " << c.m;
    EXPECT_EQ(halt_.line2, "Total: 1048576 Allocd: 0");
  }
}

TEST_F(HeapTest, InitReadsLauncherRegionsAndSkipsBadOnes) {
  host::LauncherOptions o = SmallOptions();
  o.arenaBytes = 200u << 20;
  // The region of 16 bytes is too small to yield a block and adds nothing to the total. The arena
  // has to be large enough for the last region of more than 128 MB.
  o.heapRegions = {16, 4096, (1u << 27) + 4096};
  StartLauncher(o);
  HeapInit();
  // 4096 - 16 from the second; the huge one is split in two blocks.
  EXPECT_EQ(HeapTotal(), 4080u + (1u << 27) + 4096 - 16);
  EXPECT_EQ(HeapVerify(), 0);
  void* big = MemAlloc(100u << 20);
  EXPECT_NE(big, nullptr);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(HeapTest, InitReadsAtMostTwentyRegions) {
  host::LauncherOptions o = SmallOptions();
  o.heapRegions = std::vector<uint32_t>(20, 4096);
  StartLauncher(o);
  // Overwrites the count after the launcher has stored its 20 regions and before HeapInit reads
  // it, so that a reader without a limit would run past the list.
  launcher_->SetGlobalBE32(eg::kRegionCountBE, 1000);
  HeapInit();
  EXPECT_EQ(HeapTotal(), 20u * 4080);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(HeapTest, RandomWorkloadKeepsEveryInvariant) {
  UseHeap(8u << 20);
  uint32_t seed = 12345;
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
  std::vector<std::pair<uint8_t*, size_t>> live;
  for (int step = 0; step < 20000; ++step) {
    if (live.empty() || next() % 3 != 0) {
      const size_t n = 1 + (next() >> 8) % ((next() & 7) == 0 ? 65536 : 600);
      uint8_t* p = static_cast<uint8_t*>(MemAlloc(n));
      // One byte value fills the block, so a neighbour or a header written into it shows up as
      // mixed bytes when the block is checked before its free.
      memset(p, uint8_t(step), n);
      live.push_back({p, n});
    } else {
      const size_t i = (next() >> 4) % live.size();
      ASSERT_TRUE(AllBytesAre(live[i].first, live[i].second, live[i].first[0]));
      MemFree(live[i].first);
      live[i] = live.back();
      live.pop_back();
    }
    if (live.size() > 300) {
      MemFree(live.front().first);
      live.erase(live.begin());
    }
    if (step % 1000 == 0) {
      ASSERT_EQ(HeapVerify(), 0) << "step " << step;
    }
  }
  for (auto& [p, n] : live) MemFree(p);
  EXPECT_EQ(HeapVerify(), 0);
  EXPECT_EQ(HeapAllocated(), 0u);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {
using HeapSanitizerDeathTest = HeapTest;

// A request of 20 gets a block with 24 usable bytes, yet the 4 beyond the request are poisoned
// too. EXPECT_DEATH runs its statement in a child process, so the bad write leaves this process's
// heap intact and MemFree can follow.
TEST_F(HeapSanitizerDeathTest, WritingPastTheRequestIsReported) {
  UseHeap(1 << 16);
  volatile uint8_t* p = static_cast<uint8_t*>(MemAlloc(20));
  p[19] = 1;  // the last byte asked for is fine
  EXPECT_DEATH(p[20] = 1, "use-after-poison");
  MemFree(const_cast<uint8_t*>(p));
  EXPECT_DEATH(p[0] = 1, "use-after-poison");
}
}  // namespace
#endif
