#include "engine/file_system.h"

FileSystem* gFileSystem = nullptr;

int FileSystem::LoadFile(const char*, void** buffer, uint32_t* size) {
  *buffer = nullptr;
  *size = 0;
  return 1;
}
