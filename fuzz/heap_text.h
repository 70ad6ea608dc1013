// The fuzz input as a NUL-terminated text on the module's heap, for the
// targets that parse text; the caller frees it with MemFree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/heap.h"

inline char* HeapText(const uint8_t* data, size_t size) {
  char* text = static_cast<char*>(MemAlloc(size + 1));
  memcpy(text, data, size);
  text[size] = '\0';
  return text;
}
