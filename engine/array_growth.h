// The one growth rule of every array shape: when full, capacity becomes
// capacity + capacity / 4 + 2 (2, 4, 7, 10, 14, ...). Storage never shrinks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/heap.h"

inline int32_t GrownCapacity(int32_t capacity) { return capacity + capacity / 4 + 2; }

// Makes room for one more element; returns the (possibly moved) storage.
void* GrowForOne(void* data, int32_t count, int32_t* capacity, size_t elementSize);

// Deleting an owned element: engine objects through their destructor, plain
// heap blocks (strings) through MemFree.
template <class T>
inline void DeleteElement(T* p) { delete p; }
inline void DeleteElement(char* p) { MemFree(p); }
