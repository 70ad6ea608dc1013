// A buffered reader over a FileSystem handle for the record file: keeps the
// unread tail of its heap buffer when it refills, so up to a buffer's worth
// is always contiguous, and reads little-endian values at any alignment. It
// does not know where the file ends: its users know their record sizes.
// Bytes past the end read as 0. The handle stays the caller's.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

struct FileHandle;

class RecordReader : public HeapObject {
 public:
  // Fills the whole buffer at once.
  RecordReader(FileHandle* handle, uint32_t bufferSize);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Makes n more bytes available from the position (n at most the buffer size).
  void Ensure(uint32_t n);
  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  void ReadBytes(void* dst, uint32_t n);

 private:
  static constexpr uint32_t kMinBuffer = 16;

  FileHandle* handle_;
  uint8_t* buffer_;
  uint32_t position_;
  uint32_t size_;  // the buffer size
};
