// The one pool file a fuzz target reads its input from: written whole
// through the file layer, as a saved game would be, cut to what the pool
// holds; and the file system those targets read it through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/file_system.h"
#include "engine/vfs.h"
#include "engine/vfs_abi.h"

inline void WriteFuzzPoolFile(const char* name, const uint8_t* data, size_t size) {
  VfsFile* f = VfsOpen(name, "wb");
  VfsWrite(data, 1, uint32_t(size < kPoolFileMaxBytes ? size : kPoolFileMaxBytes), f);
  VfsClose(f);
}

// The archives and the pool mounted and the file system made, once a process.
inline void MountFilesOnce() {
  static const bool mounted = [] {
    VfsMount();
    gFileSystem = new FileSystem;
    return true;
  }();
  (void)mounted;
}
