// Base of every engine object: class-level new and delete go to the engine
// heap, so module code never reaches the C++ runtime's allocator. Heap
// blocks are 8-byte aligned; over-aligned types are refused at compile time.
#pragma once

#include <cstddef>
#include <new>

#include "engine/heap.h"

struct HeapObject {
  static void* operator new(size_t n) { return MemAlloc(n); }
  static void* operator new[](size_t n) { return MemAlloc(n); }
  static void operator delete(void* p) { MemFree(p); }
  static void operator delete[](void* p) { MemFree(p); }
  static void* operator new(size_t, std::align_val_t) = delete;
  static void* operator new[](size_t, std::align_val_t) = delete;
  static void* operator new(size_t, void* where) { return where; }
};

// For plain records that are not HeapObjects.
template <class T, class... Args>
T* HeapNew(Args&&... args) {
  static_assert(alignof(T) <= kHeapAlign, "engine heap blocks are 8-byte aligned");
  return new (MemAlloc(sizeof(T))) T(static_cast<Args&&>(args)...);
}
template <class T>
void HeapDelete(T* p) {
  if (p == nullptr) return;
  p->~T();
  MemFree(p);
}
