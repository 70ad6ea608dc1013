/*
 * Serves archive members either as whole heap buffers or as handles read piece by piece. Both ways
 * first make the member current with Locate and then take a separate reader from the archive, so a
 * later lookup does not disturb them. Handles read through the archive's file, so they must be
 * finished with before Unmount or another mount closes it.
 */
#include "engine/zip_source.h"

#include "engine/heap.h"
#include "engine/string_util.h"

ZipSource::ZipSource(const char* path) : path_(DupString(path)) {}

ZipSource::~ZipSource() {
  Unmount();
  MemFree(path_);
}

int ZipSource::MountPath(const char* path) {
  Unmount();
  archive_ = ZipArchive::Open(path);
  return archive_ != nullptr ? 0 : 1;
}

int ZipSource::Mount(uint32_t) { return path_ != nullptr ? MountPath(path_) : 1; }

int ZipSource::Unmount() {
  ZipArchive::Close(archive_);
  archive_ = nullptr;
  return 0;
}

int ZipSource::LoadFile(const char* name, void** buffer, uint32_t* size) {
  if (archive_ == nullptr || archive_->Locate(name) != kZipOk) return 1;
  const uint32_t n = archive_->CurrentSize();
  // A member bigger than the whole heap can never load (and n + 2 must not wrap).
  if (n >= HeapTotal()) return 3;
  int code = kZipOk;
  ZipEntryReader* reader = archive_->NewReader(&code);
  if (reader == nullptr) return 3;
  // The two extra bytes hold zeros behind the data, ending it as text of one- or two-byte
  // characters; size does not count them.
  uint8_t* data = static_cast<uint8_t*>(MemAllocReserve(n + 2));
  const bool ok = reader->ReadExactly(data, n);
  delete reader;
  if (!ok) {
    MemFree(data);  // gives the reserve back when that is what it was
    return 3;
  }
  data[n] = 0;
  data[n + 1] = 0;
  *buffer = data;
  *size = n;
  return 0;
}

int ZipSource::SaveFile(const char*, const void*, uint32_t) { return 2; }

FileHandle* ZipSource::Open(const char* name) {
  if (archive_ == nullptr || archive_->Locate(name) != kZipOk) return nullptr;
  int code = kZipOk;
  ZipEntryReader* reader = archive_->NewReader(&code);
  if (reader == nullptr) return nullptr;
  FileHandle* handle = new FileHandle;
  // Nothing has been read yet, so this is the full uncompressed size.
  handle->size = reader->Remaining();
  handle->zip = reader;
  return handle;
}

uint32_t ZipSource::Read(FileHandle* handle, void* dst, uint32_t n) {
  if (handle->zip == nullptr) return 0;
  const uint32_t left = handle->size - handle->position;
  const int32_t got = handle->zip->Read(dst, n < left ? n : left);
  // Errors and the end of the member both come back as 0 bytes, and the position stays put.
  if (got <= 0) return 0;
  handle->position += uint32_t(got);
  return uint32_t(got);
}

int ZipSource::Close(FileHandle* handle) {
  delete handle->zip;
  delete handle;
  return 0;
}

int DataZipSource::Mount(uint32_t flag) {
  // Only the low byte counts: 0x100 still selects the path or data.zip.
  if (flag & 0xFF) {
    MountPath("local.zip");
  } else {
    MountPath(path_ != nullptr ? path_ : "data.zip");
  }
  return 0;
}
