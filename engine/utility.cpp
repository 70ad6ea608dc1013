/*
 * Formats play times and sorts arrays of fixed-size elements in place. QuickSort allocates one
 * scratch element, SortJob partitions and swaps through it, and QuickSort then frees it. Elements
 * move as raw bytes, so they must be trivially copyable.
 */
#include "engine/utility.h"

#include <cstdio>
#include <cstring>

#include "engine/heap.h"

void FormatPlayTime(uint32_t milliseconds, char* buffer, size_t size, int fields) {
  if (size == 0) return;
  // 3725000 ms gives h = 1, m = 2, s = 5, so "01:02:05".
  const uint32_t h = milliseconds / 3600000u;
  const uint32_t m = milliseconds % 3600000u / 60000u;
  const uint32_t s = (milliseconds - m * 60000u - h * 3600000u) / 1000u;
  if (fields == 1) {
    snprintf(buffer, size, "%02u", h);
  } else if (fields == 2) {
    snprintf(buffer, size, "%02u:%02u", h, m);
  } else {
    snprintf(buffer, size, "%02u:%02u:%02u", h, m, s);
  }
}

namespace {

struct SortJob {
  size_t size;
  CompareFn compare;
  char* scratch;  // one element

  char* At(char* base, int i) const { return base + size_t(i) * size; }

  void Swap(char* base, int i, int j) const {
    memcpy(scratch, At(base, i), size);
    memcpy(At(base, i), At(base, j), size);
    memcpy(At(base, j), scratch, size);
  }

  // One partition pass: the pivot keeps moving with the swaps and ends at
  // the returned index, everything before it no greater, after it no less.
  int Partition(char* base, int count) const {
    int pivot = count / 2;
    int i = 0, j = count - 1;
    // Neither scan passes the pivot, so i <= pivot <= j holds until both meet on it.
    for (;;) {
      while (i < pivot && compare(At(base, i), At(base, pivot)) <= 0) ++i;
      while (j > pivot && compare(At(base, j), At(base, pivot)) >= 0) --j;
      if (i == j) return i;
      // The swap below moves the pivot element, so its index must follow.
      if (i == pivot) {
        pivot = j;
      } else if (j == pivot) {
        pivot = i;
      }
      Swap(base, i, j);
      if (i >= j) return i;
    }
  }

  void Sort(char* base, int count) const {
    while (count >= 2) {
      const int i = Partition(base, count);
      // Recursion sorts the part before the pivot, and the loop goes on with the part after it.
      if (i >= 2) Sort(base, i);
      base = At(base, i + 1);
      count -= i + 1;
    }
  }
};

}  // namespace

void QuickSort(void* base, int count, size_t elementSize, CompareFn compare) {
  if (count < 2 || elementSize == 0) return;
  SortJob job{elementSize, compare, static_cast<char*>(MemAlloc(elementSize))};
  job.Sort(static_cast<char*>(base), count);
  MemFree(job.scratch);
}

void NoOp() {}
