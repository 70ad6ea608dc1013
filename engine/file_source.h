// A source of named files for the FileSystem, and the handle of a file
// opened from one. Sources are asked in mount order; results are 0 for
// success and small codes for failure (2 where a source cannot serve). The
// base serves nothing. Buffers handed out are heap blocks the caller frees.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

struct VfsFile;
class ZipEntryReader;

struct FileHandle : HeapObject {
  static constexpr uint32_t kNameBytes = 256;

  uint32_t position = 0;
  uint32_t size = 0;
  uint32_t source = 0;          // index of the serving source in the FileSystem
  VfsFile* file = nullptr;      // a native file; null for a zip member
  ZipEntryReader* zip = nullptr;  // a zip member's own read state
  char name[kNameBytes] = {};   // as opened, cut to 255 characters

  void SetName(const char* text);
};

class FileSource : public HeapObject {
 public:
  virtual ~FileSource() = default;
  virtual int Mount(uint32_t flag);
  // 0 and a heap block of *size + 2 bytes ending in two NULs, or an error.
  virtual int LoadFile(const char* name, void** buffer, uint32_t* size);
  virtual int SaveFile(const char* name, const void* data, uint32_t size);
  virtual int Unmount();
  // Enumeration of matching names; nothing in the game calls it.
  virtual int FindFirst(const char* pattern, void* findRecord);
  virtual int FindNext(void* findRecord);
  virtual FileHandle* Open(const char* name);
  // Bytes read, never more than are left in the file.
  virtual uint32_t Read(FileHandle* handle, void* dst, uint32_t n);
  virtual int Close(FileHandle* handle);
};
