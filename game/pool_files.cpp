/*
 * Gives the player's files their pool-first lookup by asking the native source directly, and falls
 * back to the FileSystem's own search when opening or loading. PoolFileSize has no such fallback,
 * and saving names the native source outright.
 */
#include "game/pool_files.h"

#include <cstring>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/ini_file.h"

namespace {
FileSource* Pool() {
  if (gFileSystem == nullptr || gFileSystem->SourceCount() <= FileSystem::kNativeSource) return nullptr;
  return gFileSystem->Source(FileSystem::kNativeSource);
}
}  // namespace

FileHandle* OpenPlayerFile(const char* name) {
  if (name == nullptr || gFileSystem == nullptr) return nullptr;
  FileSource* pool = Pool();
  FileHandle* handle = pool != nullptr ? pool->Open(name) : nullptr;
  if (handle == nullptr) return gFileSystem->Open(name);
  // The handle came straight from the source and not through gFileSystem->Open, so its source
  // index and name are set here.
  handle->source = FileSystem::kNativeSource;
  handle->SetName(name);
  return handle;
}

int PoolFileSize(const char* name, uint32_t* size) {
  FileSource* pool = Pool();
  FileHandle* handle = pool != nullptr && name != nullptr ? pool->Open(name) : nullptr;
  // On this path *size keeps the caller's value.
  if (handle == nullptr) return 0;
  *size = handle->size;
  pool->Close(handle);
  return 1;
}

int LoadPlayerIni(IniFile* ini, const char* name) {
  FileSource* pool = Pool();
  void* text = nullptr;
  uint32_t size = 0;
  // LoadFile returns 0 for success, the reverse of this function's own result.
  if (pool == nullptr || name == nullptr || pool->LoadFile(name, &text, &size) != 0) return ini->Load(name);
  ini->Parse(static_cast<const char*>(text));
  MemFree(text);
  return 1;
}

int SavePoolText(const char* name, const char* text, uint32_t length) {
  if (gFileSystem == nullptr) return 0;
  return gFileSystem->SaveFile(name, text, length, FileSystem::kNativeSource) == 0 ? 1 : 0;
}
