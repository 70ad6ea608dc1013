// File sources over zip archives. ZipSource serves the members of the
// archive at its path; DataZipSource is the FileSystem's first source, the
// game's "data.zip" (or "local.zip" when mounted with flag 1). Member names
// ignore case and read '\' as '/'. Archives are read-only: saving fails.
// Every open handle has its own read state, so handles do not disturb each
// other or whole-file loads.
#pragma once

#include "engine/file_source.h"
#include "engine/zip_archive.h"

class ZipSource : public FileSource {
 public:
  // path: the archive to open on Mount (copied); may be null.
  explicit ZipSource(const char* path = nullptr);
  ~ZipSource() override;

  int Mount(uint32_t flag) override;
  // 0 loaded; 1 no such member; 3 the member could not be read. Large
  // files may land in the heap reserve; MemFree gives it back.
  int LoadFile(const char* name, void** buffer, uint32_t* size) override;
  int SaveFile(const char* name, const void* data, uint32_t size) override;
  int Unmount() override;
  FileHandle* Open(const char* name) override;
  uint32_t Read(FileHandle* handle, void* dst, uint32_t n) override;
  int Close(FileHandle* handle) override;

  ZipArchive* archive() const { return archive_; }

 protected:
  // Opens the archive at path (closing any open one). 0, or 1 when it
  // cannot be opened: the source then serves nothing.
  int MountPath(const char* path);

  ZipArchive* archive_ = nullptr;
  char* path_ = nullptr;  // heap copy, or null
};

class DataZipSource : public ZipSource {
 public:
  // Always 0, even when the archive is missing.
  int Mount(uint32_t flag) override;
};
