/*
 * Supplies the failing defaults of a source, so a derived one overrides just the operations it
 * supports, and copies names into handles.
 */
#include "engine/file_source.h"

void FileHandle::SetName(const char* text) {
  uint32_t i = 0;
  // The bound i + 1 keeps the last byte free for the NUL; null text gives an empty name.
  for (; text != nullptr && i + 1 < kNameBytes && text[i] != 0; ++i) name[i] = text[i];
  name[i] = 0;
}

int FileSource::Mount(uint32_t) { return 2; }
int FileSource::LoadFile(const char*, void**, uint32_t*) { return 2; }
int FileSource::SaveFile(const char*, const void*, uint32_t) { return 2; }
int FileSource::Unmount() { return 2; }
int FileSource::FindFirst(const char*, void*) { return -1; }
int FileSource::FindNext(void*) { return 0; }
FileHandle* FileSource::Open(const char*) { return nullptr; }
uint32_t FileSource::Read(FileHandle*, void*, uint32_t) { return 0; }
int FileSource::Close(FileHandle*) { return 2; }
