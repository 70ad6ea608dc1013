// A zip archive opened through the file layer: its whole central directory
// copied to the heap once, an index of member names ('\' read as '/') that
// lookups walk without touching the file, a current member, and at most one
// open member read through a ZipEntryReader. Every length and offset of the
// end record, the directory and the local headers is checked against the
// archive's size; a broken archive does not open. Results are ZipResult codes.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/zip_entry_reader.h"
#include "engine/zip_member.h"

struct VfsFile;

class ZipArchive : public HeapObject {
 public:
  static constexpr uint32_t kMaxNameChars = 255;

  // Null when the file is missing, is no usable single-disk archive, or
  // holds no member.
  static ZipArchive* Open(const char* path);
  // Closes the open member and the file (which reports 0x10002), frees all.
  static void Close(ZipArchive* archive);

  // 0 and the member becomes current; -100 when absent; -102 for a null
  // name or one of 256 characters or more. Case is ignored, '\' is '/'.
  int Locate(const char* name);
  // A reader of the current member that the caller owns: its own read
  // state, unaffected by later Locate or OpenEntry calls. Null (with *code)
  // when there is no current member or it is broken. Every read of a member
  // goes through one.
  ZipEntryReader* NewReader(int* code);

  // The archive's own open member, a reader it keeps: OpenEntry opens the
  // current member (closing any open one first), ReadEntry gives the bytes
  // delivered (0 at the end) or a negative code.
  int OpenEntry();
  int32_t ReadEntry(void* dst, uint32_t n);
  int CloseEntry();

  bool HasCurrent() const { return currentValid_; }
  const ZipMember& Current() const { return current_; }
  uint32_t CurrentSize() const { return currentValid_ ? current_.uncompressedSize : 0; }
  uint32_t EntryCount() const { return entryCount_; }
  // Member i's name as indexed (NUL-terminated, '/' separated).
  const char* NameAt(uint32_t i) const { return index_[i].name; }

 private:
  struct IndexEntry {
    const char* name;
    uint32_t number;
    uint32_t position;  // of its header within the directory copy
  };

  ZipArchive() = default;
  ~ZipArchive();
  int ReadDirectory(uint32_t endRecord);
  int BuildIndex();
  void MakeCurrent(uint32_t i);

  VfsFile* file_ = nullptr;
  uint32_t fileSize_ = 0;
  uint32_t entryCount_ = 0;
  uint32_t directoryOffset_ = 0;
  uint32_t directorySize_ = 0;
  uint8_t* directory_ = nullptr;  // directorySize_ + 1 bytes
  IndexEntry* index_ = nullptr;
  uint32_t currentNumber_ = 0;
  uint32_t currentPosition_ = 0;
  bool currentValid_ = false;
  ZipMember current_{};
  ZipEntryReader* open_ = nullptr;
};
