// Small utilities shared across the module: the play-time text of the save
// slots, the in-place sort of the topic menu, and the empty step that the
// map code calls where it once did work.
#pragma once

#include <cstddef>
#include <cstdint>

// fields 1: "hh"; 2: "hh:mm"; 3 or any other value: "hh:mm:ss" (hours are
// not wrapped at 24). The text is cut to fit size.
void FormatPlayTime(uint32_t milliseconds, char* buffer, size_t size, int fields);
template <size_t N>
void FormatPlayTime(uint32_t milliseconds, char (&buffer)[N], int fields) {
  FormatPlayTime(milliseconds, buffer, N, fields);
}

// Negative, 0 or positive as a sorts before, with or after b.
using CompareFn = int (*)(const void* a, const void* b);

// Unstable in-place quicksort with the middle element as pivot; equal
// elements end in an order that depends only on the input (callers and
// saved games rely on that order). Swaps go through one heap element.
void QuickSort(void* base, int count, size_t elementSize, CompareFn compare);

void NoOp();
