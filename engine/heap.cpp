// Engine heap.
//
// Goals: one allocator for the whole module, deterministic, constant-ish
// time, no metadata outside the blocks. Every block starts with two words:
// the header (size in bits 0-26, size class in 27-29, last-of-region in 30,
// free in 31) and the launcher address of the physically preceding block.
// Free blocks keep their list links in the next two words. Each class list
// is sorted by size, so the first fit found walking up from the request's
// class is the smallest fitting block of the lowest class that has one.
// Neighbours merge on free, so no two free blocks ever touch.
//
// Blocks below 2048 bytes (classes 0-2, where most blocks live) are also
// indexed by exact size: the first block of each size in its sorted list
// and a bit mask of the sizes present; every list also knows its tail. Finding a fit or an
// insertion point is then a mask scan instead of a walk, and picks exactly
// the block the walk would.
//
// Under AddressSanitizer the heap poisons headers, free blocks and the slack
// behind each request, so overruns are caught without leaving the arena.
#include "engine/heap.h"

#include <cstdio>
#include <cstring>

#include "engine/critical_error.h"
#include "engine/host_addr.h"
#include "engine/launcher_abi.h"
#include "engine/launcher.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HEAP_INTERNAL __attribute__((no_sanitize_address))
#define HEAP_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define HEAP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define HEAP_INTERNAL
#define HEAP_POISON(p, n) ((void)(p), (void)(n))
#define HEAP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
constexpr uint32_t kSizeMask = (1u << 27) - 1;
constexpr uint32_t kClassShift = 27;
constexpr uint32_t kLastBit = 1u << 30;
constexpr uint32_t kFreeBit = 1u << 31;
constexpr uint32_t kHeaderBytes = 8;
constexpr uint32_t kMinBlock = 16;
constexpr uint32_t kSplitSurplus = 16;  // split only when more is left over
constexpr uint32_t kMaxBlock = kSizeMask & ~15u;
constexpr int kClasses = 8;
constexpr int kMaxTrackedRegions = 64;
constexpr uint32_t kIndexedLimit = 2048;  // sizes below are indexed exactly
constexpr int kIndexedClasses = 3;        // the classes those sizes fall in
constexpr int kSizeSlots = kIndexedLimit / 16;

struct HeapState {
  uint32_t heads[kClasses];  // first free block of each class, or 0
  uint32_t total;
  uint32_t allocated;
  uint32_t blocksInUse;
  OutOfMemoryHandler handler;
  CachePurger purger;
  void* reserve;
  uint32_t reserveSize;
  bool reserveInUse;
  uint32_t regions[kMaxTrackedRegions];  // first block of each region
  int regionCount;
  uint32_t firstOfSize[kSizeSlots];  // by size / 16: first such block in its list
  uint64_t sizesPresent[kSizeSlots / 64];
  uint32_t tails[kClasses];          // last block of each list
};
HeapState gHeap;

// Block words. Word 3 of the first block of a list is 0: the list head is
// found by the block's class.
HEAP_INTERNAL inline uint32_t* Words(uint32_t block) {
  return static_cast<uint32_t*>(HostPtr(block));
}
HEAP_INTERNAL inline uint32_t SizeOf(uint32_t block) { return Words(block)[0] & kSizeMask; }
HEAP_INTERNAL inline bool IsFree(uint32_t block) { return (Words(block)[0] & kFreeBit) != 0; }
HEAP_INTERNAL inline bool IsLast(uint32_t block) { return (Words(block)[0] & kLastBit) != 0; }
HEAP_INTERNAL inline int ClassBits(uint32_t block) {
  return static_cast<int>((Words(block)[0] >> kClassShift) & 7);
}

int ClassOf(uint32_t size) {
  if (size < 512) return 0;
  int c = 32 - __builtin_clz(size) - 9;  // 512..1023 -> 1, ...
  return c > 7 ? 7 : c;
}

HEAP_INTERNAL void SetHeader(uint32_t block, uint32_t size, bool last, bool free) {
  Words(block)[0] = size | uint32_t(ClassOf(size)) << kClassShift | (last ? kLastBit : 0) |
                    (free ? kFreeBit : 0);
}

HEAP_INTERNAL uint32_t NextPhysical(uint32_t block) {
  return IsLast(block) ? 0 : block + SizeOf(block);
}

inline bool Indexed(uint32_t size) { return size < kIndexedLimit; }

void MarkSize(uint32_t slot, bool present) {
  const uint64_t bit = uint64_t(1) << (slot & 63);
  if (present) gHeap.sizesPresent[slot >> 6] |= bit; else gHeap.sizesPresent[slot >> 6] &= ~bit;
}

// The smallest indexed size slot at or above `slot` holding a block, below
// `end`; 0 when there is none (slot 0 never holds one).
uint32_t NextSizeSlot(uint32_t slot, uint32_t end) {
  for (uint32_t word = slot >> 6; word < kSizeSlots / 64; ++word) {
    uint64_t bits = gHeap.sizesPresent[word];
    if (word == slot >> 6) bits &= ~uint64_t(0) << (slot & 63);
    if (bits != 0) {
      const uint32_t found = word * 64 + uint32_t(__builtin_ctzll(bits));
      return found < end ? found : 0;
    }
  }
  return 0;
}

// One past the last size slot of a class.
uint32_t ClassEndSlot(int c) { return c == 0 ? 512 / 16 : c == 1 ? 1024 / 16 : kSizeSlots; }

HEAP_INTERNAL void Unlink(uint32_t block) {
  uint32_t* w = Words(block);
  const uint32_t next = w[2], prev = w[3];
  const int c = ClassBits(block);
  if (prev == 0) {
    gHeap.heads[c] = next;
  } else {
    Words(prev)[2] = next;
  }
  if (next != 0) Words(next)[3] = prev;
  if (gHeap.tails[c] == block) gHeap.tails[c] = prev;
  const uint32_t size = SizeOf(block);
  if (!Indexed(size)) return;
  const uint32_t slot = size / 16;
  if (gHeap.firstOfSize[slot] == block) {
    const bool more = next != 0 && SizeOf(next) == size;
    gHeap.firstOfSize[slot] = more ? next : 0;
    if (!more) MarkSize(slot, false);
  }
}

// The first block of the class list whose size is `size` or more, or 0.
HEAP_INTERNAL uint32_t FirstAtLeast(int c, uint32_t size) {
  if (c < kIndexedClasses) {
    const uint32_t slot = NextSizeSlot(size / 16, ClassEndSlot(c));
    return slot ? gHeap.firstOfSize[slot] : 0;
  }
  uint32_t b = gHeap.heads[c];
  while (b != 0 && SizeOf(b) < size) b = Words(b)[2];
  return b;
}

// Before the first block of equal or larger size.
HEAP_INTERNAL void Link(uint32_t block) {
  const uint32_t size = SizeOf(block);
  const int c = ClassBits(block);
  const uint32_t next = FirstAtLeast(c, size);
  const uint32_t prev = next != 0 ? Words(next)[3] : gHeap.tails[c];
  uint32_t* w = Words(block);
  w[2] = next;
  w[3] = prev;
  if (prev == 0) {
    gHeap.heads[c] = block;
  } else {
    Words(prev)[2] = block;
  }
  if (next != 0) Words(next)[3] = block;
  if (next == 0) gHeap.tails[c] = block;
  if (!Indexed(size)) return;
  gHeap.firstOfSize[size / 16] = block;
  MarkSize(size / 16, true);
}

HEAP_INTERNAL uint32_t FindFit(uint32_t size) {
  for (int c = ClassOf(size); c < kClasses; ++c) {
    if (const uint32_t b = FirstAtLeast(c, size)) return b;
  }
  return 0;
}

HEAP_INTERNAL void TakeBlock(uint32_t block, uint32_t size) {
  Unlink(block);
  const uint32_t have = SizeOf(block);
  const bool last = IsLast(block);
  if (have - size > kSplitSurplus) {
    const uint32_t rest = block + size;
    SetHeader(block, size, false, false);
    SetHeader(rest, have - size, last, true);
    Words(rest)[1] = block;
    if (!last) Words(rest + (have - size))[1] = rest;
    Link(rest);
  } else {
    SetHeader(block, have, last, false);
  }
  gHeap.allocated += SizeOf(block);
  ++gHeap.blocksInUse;
}

HEAP_INTERNAL void ReleaseBlock(uint32_t block) {
  gHeap.allocated -= SizeOf(block);
  --gHeap.blocksInUse;
  const uint32_t prev = Words(block)[1];
  const uint32_t next = NextPhysical(block);
  const bool mergePrev = prev != 0 && IsFree(prev);
  const bool mergeNext = next != 0 && IsFree(next);
  uint32_t head = block;
  uint32_t size = SizeOf(block);
  bool last = IsLast(block);
  if (mergeNext) {
    Unlink(next);
    size += SizeOf(next);
    last = IsLast(next);
  }
  if (mergePrev) {
    Unlink(prev);
    size += SizeOf(prev);
    head = prev;
  }
  SetHeader(head, size, last, true);
  if (!last) Words(head + size)[1] = head;
  Link(head);
  HEAP_POISON(Words(head) + 2, size - kHeaderBytes);
}

// (n + 23) & ~15, or 0 when n cannot fit in any block.
uint32_t BlockSizeFor(size_t n) {
  if (n > kMaxBlock - kHeaderBytes) return 0;
  return static_cast<uint32_t>((n + kHeaderBytes + 15) & ~size_t(15));
}

// The block size a request of n bytes asks for, as the message reports it,
// also when no block could be that big (saturated, never wrapped).
uint64_t AskedBlockSize(size_t n) {
  const uint64_t limit = UINT64_MAX & ~uint64_t(15);
  if (uint64_t(n) > limit - kHeaderBytes - 15) return limit;
  return (uint64_t(n) + kHeaderBytes + 15) & ~uint64_t(15);
}

[[noreturn]] void OutOfMemory(size_t n) {
  char line1[64], line2[64];
  snprintf(line1, sizeof line1, "Not enought memory,r:%llu %s",
           static_cast<unsigned long long>(AskedBlockSize(n)), "RW");
  snprintf(line2, sizeof line2, "Total: %d Allocd: %d", int(gHeap.total), int(gHeap.allocated));
  CriticalError(2, line1, line2);
}

void* Hand(uint32_t block, size_t n) {
  uint8_t* p = static_cast<uint8_t*>(HostPtr(block)) + kHeaderBytes;
  const uint32_t usable = SizeOf(block) - kHeaderBytes;
  HEAP_UNPOISON(p, usable);
  memset(p, kHeapFill, usable);
  HEAP_POISON(p + n, usable - n);
  return p;
}

HEAP_INTERNAL uint32_t BlockOf(const void* p) {
  return HostAddr(p) - kHeaderBytes;
}
}  // namespace

void HeapReset() {
  memset(&gHeap, 0, sizeof gHeap);
}

void HeapInit() {
  const OutOfMemoryHandler handler = gHeap.handler;
  const CachePurger purger = gHeap.purger;
  HeapReset();
  gHeap.handler = handler;
  gHeap.purger = purger;
  uint32_t count = GlobalBE32(eg::kRegionCountBE);
  if (count > eg::kMaxRegions) count = eg::kMaxRegions;  // records end at 376
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t start = GlobalBE32(eg::kRegionStartBE + eg::kRegionStride * i);
    const uint32_t size = GlobalBE32(eg::kRegionSizeBE + eg::kRegionStride * i);
    if (size < 32) continue;
    const uint32_t aligned = (start + 15) & ~15u;
    HeapAddRegion(aligned, (size - 16) & ~15u);
  }
}

HEAP_INTERNAL void HeapAddRegion(uint32_t start, uint32_t size) {
  // The size field has 27 bits: a larger region becomes several.
  while (size >= 32 && gHeap.regionCount < kMaxTrackedRegions) {
    const uint32_t part = size > kMaxBlock ? kMaxBlock : size;
    HEAP_POISON(HostPtr(start), part);
    SetHeader(start, part, true, true);
    Words(start)[1] = 0;
    Link(start);
    gHeap.regions[gHeap.regionCount++] = start;
    gHeap.total += part;
    start += part;
    size -= part;
  }
}

HEAP_INTERNAL void* MemAlloc(size_t n) {
  const uint32_t size = BlockSizeFor(n);
  for (;;) {
    if (const uint32_t block = size ? FindFit(size) : 0) {
      TakeBlock(block, size);
      return Hand(block, n);
    }
    if (gHeap.handler != nullptr) {
      if (void* p = gHeap.handler(n)) return p;
    }
    if (gHeap.reserve == nullptr || gHeap.reserveInUse) OutOfMemory(n);
    const uint32_t block = BlockOf(gHeap.reserve);
    gHeap.reserve = nullptr;
    ReleaseBlock(block);
  }
}

HEAP_INTERNAL void MemFree(void* p) {
  if (p == nullptr) return;
  if (p == gHeap.reserve) {
    gHeap.reserveInUse = false;
    return;
  }
  ReleaseBlock(BlockOf(p));
}

void* MemCalloc(size_t n, size_t m) {
  uint64_t bytes = 0;
  // A product too big for any block takes the ordinary exhaustion path.
  if (__builtin_mul_overflow(uint64_t(n), uint64_t(m), &bytes) || bytes > SIZE_MAX) {
    bytes = SIZE_MAX;
  }
  void* p = MemAlloc(size_t(bytes));
  memset(p, 0, size_t(bytes));
  return p;
}

void* MemRealloc(void* p, size_t n) {
  void* q = MemAlloc(n);
  if (p != nullptr) {
    const size_t old = MemSize(p);
    memcpy(q, p, old < n ? old : n);
    MemFree(p);
  }
  return q;
}

HEAP_INTERNAL size_t MemSize(const void* p) {
  const uint32_t usable = SizeOf(BlockOf(p)) - kHeaderBytes;
  HEAP_UNPOISON(p, usable);  // callers may use all of it
  return usable;
}

void* MemCreateReserve(size_t n) {
  gHeap.reserve = MemAlloc(n);
  gHeap.reserveSize = static_cast<uint32_t>(n);
  gHeap.reserveInUse = false;
  return gHeap.reserve;
}

void* MemAllocReserve(size_t n) {
  if (gHeap.reserve != nullptr && !gHeap.reserveInUse && gHeap.reserveSize / 4 < n &&
      n <= gHeap.reserveSize) {
    gHeap.reserveInUse = true;
    return gHeap.reserve;
  }
  return MemAlloc(n);
}

int FreeHeapMB() { return static_cast<int>((gHeap.total - gHeap.allocated) >> 20); }
uint32_t HeapTotal() { return gHeap.total; }
uint32_t HeapAllocated() { return gHeap.allocated; }
uint32_t HeapBlocksInUse() { return gHeap.blocksInUse; }

void SetOutOfMemoryHandler(OutOfMemoryHandler handler) { gHeap.handler = handler; }
void SetCachePurger(CachePurger purger) { gHeap.purger = purger; }
void PurgeResourceCaches() {
  if (gHeap.purger != nullptr) gHeap.purger();
}

HEAP_INTERNAL int HeapVerify() {
  uint32_t sum = 0, used = 0, usedCount = 0, freeCount = 0;
  for (int r = 0; r < gHeap.regionCount; ++r) {
    uint32_t prev = 0;
    bool prevFree = false;
    for (uint32_t b = gHeap.regions[r]; b != 0; b = NextPhysical(b)) {
      if (SizeOf(b) < kMinBlock || SizeOf(b) % 16 != 0) return 1;
      if (ClassBits(b) != ClassOf(SizeOf(b))) return 2;
      if (Words(b)[1] != prev) return 3;
      if (IsFree(b) && prevFree) return 4;
      sum += SizeOf(b);
      if (IsFree(b)) ++freeCount; else used += SizeOf(b), ++usedCount;
      prevFree = IsFree(b);
      prev = b;
    }
  }
  if (sum != gHeap.total) return 5;
  if (used != gHeap.allocated || usedCount != gHeap.blocksInUse) return 6;
  for (int c = 0; c < kClasses; ++c) {
    uint32_t prev = 0;
    for (uint32_t b = gHeap.heads[c]; b != 0; b = Words(b)[2]) {
      if (!IsFree(b) || ClassBits(b) != c) return 7;
      if (Words(b)[3] != prev) return 8;
      if (prev != 0 && SizeOf(prev) > SizeOf(b)) return 9;
      if (freeCount-- == 0) return 10;
      const uint32_t size = SizeOf(b);
      const bool firstOfSize = prev == 0 || SizeOf(prev) != size;
      if (Indexed(size) && (gHeap.firstOfSize[size / 16] == b) != firstOfSize) return 12;
      prev = b;
    }
    if (gHeap.tails[c] != prev) return 13;
  }
  for (uint32_t slot = 1; slot < kSizeSlots; ++slot) {
    const bool present = (gHeap.sizesPresent[slot >> 6] >> (slot & 63)) & 1;
    if (present != (gHeap.firstOfSize[slot] != 0)) return 14;
  }
  return freeCount == 0 ? 0 : 11;
}
