// The engine heap: the module's only allocator, laid over the memory regions
// the launcher lists in EngineGlobals. Blocks carry an 8-byte header and are
// kept in eight size classes of free lists sorted by size. New memory reads
// as 0xAB (MemCalloc clears). Exhaustion asks the out-of-memory handler, then
// gives up the 500000-byte reserve, then ends in critical error 2: MemAlloc
// never returns null. Links and list heads are launcher addresses.
#pragma once

#include <cstddef>
#include <cstdint>

// Empties the lists and adds every launcher region (command 1, first thing).
void HeapInit();
// Empties the lists and forgets every region; for launchers and tests that
// lay the heap over regions of their own.
void HeapReset();
// Adds one region; start and size must be multiples of 16. Regions under 32
// bytes are ignored; regions too big for one block are split.
void HeapAddRegion(uint32_t start, uint32_t size);

void* MemAlloc(size_t n);
void MemFree(void* p);
void* MemCalloc(size_t n, size_t m);
void* MemRealloc(void* p, size_t n);  // always moves; p = null acts as MemAlloc
size_t MemSize(const void* p);        // usable bytes of an allocated block

// Creates the emergency reserve (start-up, once). Returns its address.
void* MemCreateReserve(size_t n);
// For one large whole-file buffer: the reserve when it is free and
// size/4 < n <= size (bytes left as they are), else MemAlloc(n).
void* MemAllocReserve(size_t n);

int FreeHeapMB();
uint32_t HeapTotal();
uint32_t HeapAllocated();
// Blocks handed out and not yet freed (the reserve among them while held).
// Unlike the bytes, the count does not depend on how the free blocks were
// split, nor on arrays growing in place of their old storage.
uint32_t HeapBlocksInUse();

using OutOfMemoryHandler = void* (*)(size_t n);
void SetOutOfMemoryHandler(OutOfMemoryHandler handler);

// The resource caches register how to drop their unreferenced entries; the
// out-of-memory handler calls it. It must allocate nothing.
using CachePurger = void (*)();
void SetCachePurger(CachePurger purger);
void PurgeResourceCaches();

// Walks every region and list; returns 0 when the heap is consistent, else
// a small code naming the first broken rule (for tests and debugging).
int HeapVerify();

constexpr uint32_t kHeapFill = 0xAB;
constexpr size_t kHeapAlign = 8;
