// The file system: ordered file sources behind one LoadFile by name. This
// branch carries only the interface the text data parser needs; the real
// file system replaces this header and its source.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class FileSystem : public HeapObject {
 public:
  // 0 loaded, 1 none. *buffer is a heap block of *size + 2 bytes whose last
  // two bytes are 0; the caller MemFrees it.
  int LoadFile(const char* name, void** buffer, uint32_t* size);
};

extern FileSystem* gFileSystem;
