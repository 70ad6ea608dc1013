// The FileSystem's second source: names go straight to the file layer, so
// it serves the pool files (names exact once '/' and '\' become '~') and the
// raw archives by their exact names. Saving writes a pool file whole.
#pragma once

#include "engine/file_source.h"

class NativeSource : public FileSource {
 public:
  // 0 loaded; 2 missing or empty (a 0-byte file reads no item).
  int LoadFile(const char* name, void** buffer, uint32_t* size) override;
  // 0 written; 2 when the file cannot be opened for writing.
  int SaveFile(const char* name, const void* data, uint32_t size) override;
  FileHandle* Open(const char* name) override;
  uint32_t Read(FileHandle* handle, void* dst, uint32_t n) override;
  int Close(FileHandle* handle) override;
  // Nothing calls it.
  virtual int Flush() { return 0; }
};
