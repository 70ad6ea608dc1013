// The one global FileSystem: an ordered list of file sources that every
// reader of game data asks by name. Source 0 is the data archive
// ("data.zip": names ignore case, '\' reads as '/'), source 1 the native
// source (the file pool, exact names, and the raw archives). The first
// source that has a name serves it. Created by start-up, deleted at shutdown.
#pragma once

#include <cstdint>

#include "engine/file_source.h"
#include "engine/heap_object.h"
#include "engine/ptr_array.h"

class FileSystem : public HeapObject {
 public:
  static constexpr int kDataSource = 0;
  static constexpr int kNativeSource = 1;  // where whole-file saves go

  // Mounts the data archive (a missing one serves nothing) and the native source.
  FileSystem();
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // Unmounts every source in order and drops them; later requests find nothing.
  void Shutdown();

  // 0 loaded, 1 no source has it. *buffer is a heap block of *size + 2
  // bytes whose last two are 0; the caller MemFrees it.
  int LoadFile(const char* name, void** buffer, uint32_t* size);
  // 0 saved; 2 when sourceIndex names no source or the source fails.
  int SaveFile(const char* name, const void* data, uint32_t size, int sourceIndex);
  // A handle from the first source that opens name, or null.
  FileHandle* Open(const char* name);
  // Bytes read; 0 at the end or for a null handle.
  uint32_t Read(FileHandle* handle, void* dst, uint32_t n);
  // Frees the handle; null is ignored.
  void Close(FileHandle* handle);

  int SourceCount() const { return sources_.Count(); }
  FileSource* Source(int i) const { return sources_.At(i); }

 private:
  FileSource* SourceOf(const FileHandle* handle) const;

  PtrArray<FileSource> sources_;
};

extern FileSystem* gFileSystem;
