// Stand-in for building only, until the file system lands: the real one
// replaces this file. Only the interface the graphics code uses.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class FileSystem : public HeapObject {
 public:
  // 0 loaded, 1 none; the buffer is a heap block of size + 2 bytes ending in
  // two NULs, which the caller frees with MemFree.
  int LoadFile(const char* name, void** buffer, uint32_t* size) {
    (void)name;
    *buffer = nullptr;
    *size = 0;
    return 1;
  }
};

extern FileSystem* gFileSystem;
