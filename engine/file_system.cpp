/*
 * Passes requests to a list of owned sources, in order for LoadFile and Open, by index for
 * SaveFile. Open stores the serving source's index in the handle, and Read and Close find the
 * source again through it, so the order must not change while handles are open.
 */
#include "engine/file_system.h"

#include "engine/native_source.h"
#include "engine/vfs.h"
#include "engine/zip_entry_reader.h"
#include "engine/zip_source.h"

FileSystem* gFileSystem = nullptr;

FileSystem::FileSystem() {
  FileSource* data = new DataZipSource;
  // The result is not checked: the source is added even when mounting fails, which keeps the
  // native source at index 1.
  data->Mount(0);
  sources_.Add(data);
  FileSource* native = new NativeSource;
  native->Mount(0);  // 2: it has nothing to mount
  sources_.Add(native);
}

FileSystem::~FileSystem() { Shutdown(); }

void FileSystem::Shutdown() {
  // A second call, as from the destructor after an explicit Shutdown, finds an empty list.
  for (int i = 0; i < sources_.Count(); ++i) sources_.At(i)->Unmount();
  sources_.Clear();
}

int FileSystem::LoadFile(const char* name, void** buffer, uint32_t* size) {
  if (name == nullptr || buffer == nullptr || size == nullptr) return 1;
  for (int i = 0; i < sources_.Count(); ++i) {
    // Any nonzero result, not just a missing file, moves on to the next source.
    if (sources_.At(i)->LoadFile(name, buffer, size) == 0) return 0;
  }
  return 1;
}

int FileSystem::SaveFile(const char* name, const void* data, uint32_t size, int sourceIndex) {
  if (name == nullptr || sourceIndex < 0 || sourceIndex >= sources_.Count()) return 2;
  return sources_.At(sourceIndex)->SaveFile(name, data, size) == 0 ? 0 : 2;
}

FileHandle* FileSystem::Open(const char* name) {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < sources_.Count(); ++i) {
    if (FileHandle* handle = sources_.At(i)->Open(name)) {
      handle->source = uint32_t(i);
      handle->SetName(name);
      return handle;
    }
  }
  return nullptr;
}

FileSource* FileSystem::SourceOf(const FileHandle* handle) const {
  // After Shutdown the count is 0, so every handle gets null here and Close frees it itself.
  if (handle == nullptr || handle->source >= uint32_t(sources_.Count())) return nullptr;
  return sources_.At(int(handle->source));
}

uint32_t FileSystem::Read(FileHandle* handle, void* dst, uint32_t n) {
  FileSource* source = SourceOf(handle);
  return source != nullptr ? source->Read(handle, dst, n) : 0;
}

void FileSystem::Close(FileHandle* handle) {
  if (FileSource* source = SourceOf(handle)) {
    source->Close(handle);
  } else if (handle != nullptr) {
    // Its source is gone (after Shutdown); the handle and its state still go.
    delete handle->zip;
    if (handle->file != nullptr) VfsClose(handle->file);
    delete handle;
  }
}
