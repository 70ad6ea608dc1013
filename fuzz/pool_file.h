// The one pool file a fuzz target reads its input from: written whole
// through the file layer, as a saved game would be.
#pragma once

#include <cstdint>

#include "engine/vfs.h"

inline void WriteFuzzPoolFile(const char* name, const uint8_t* data, uint32_t size) {
  VfsFile* f = VfsOpen(name, "wb");
  VfsWrite(data, 1, size, f);
  VfsClose(f);
}
