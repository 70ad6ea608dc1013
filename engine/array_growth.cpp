/*
 * Reallocates a full array's storage and writes the new capacity back to the caller.
 */
#include "engine/array_growth.h"

#include "engine/heap.h"

void* GrowForOne(void* data, int32_t count, int32_t* capacity, size_t elementSize) {
  if (count + 1 <= *capacity) return data;
  *capacity = GrownCapacity(*capacity);
  return MemRealloc(data, size_t(*capacity) * elementSize);
}
