/*
 * Turns file requests into calls on the file layer, where LoadFile leaves its caller a heap buffer
 * to free and Open hands out a FileHandle that carries size and position through Read until Close
 * deletes it.
 */
#include "engine/native_source.h"

#include "engine/heap.h"
#include "engine/vfs.h"

int NativeSource::LoadFile(const char* name, void** buffer, uint32_t* size) {
  VfsFile* file = VfsOpen(name, "rb");
  if (file == nullptr) return 2;
  const uint32_t n = VfsSizeOf(file);
  uint8_t* data = static_cast<uint8_t*>(MemAlloc(size_t(n) + 2));
  // The whole file as one item: an empty file reads none and is not loaded.
  const bool ok = VfsRead(data, n, 1, file) == 1;
  VfsClose(file);
  if (!ok) {
    MemFree(data);
    return 2;
  }
  // Two zero bytes past the content, not counted in size, let a caller scan the image as
  // NUL-terminated text.
  data[n] = 0;
  data[n + 1] = 0;
  *buffer = data;
  *size = n;
  return 0;
}

int NativeSource::SaveFile(const char* name, const void* data, uint32_t size) {
  VfsFile* file = VfsOpen(name, "wb");
  if (file == nullptr) return 2;
  const uint32_t written = VfsWrite(data, 1, size, file);
  VfsClose(file);
  // A partial write also gives 2.
  return written == size ? 0 : 2;
}

FileHandle* NativeSource::Open(const char* name) {
  VfsFile* file = VfsOpen(name, "rb");
  if (file == nullptr) return nullptr;
  FileHandle* handle = new FileHandle;
  handle->size = VfsSizeOf(file);
  handle->file = file;
  return handle;
}

uint32_t NativeSource::Read(FileHandle* handle, void* dst, uint32_t n) {
  // With 30 bytes left, a request for 100 asks for 30, so position never passes size.
  const uint32_t left = handle->size - handle->position;
  const uint32_t got = VfsRead(dst, 1, n < left ? n : left, handle->file);
  handle->position += got;
  return got;
}

int NativeSource::Close(FileHandle* handle) {
  VfsClose(handle->file);
  delete handle;
  return 0;
}
