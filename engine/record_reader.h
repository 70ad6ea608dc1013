// A buffered reader over a FileSystem handle for the record file: keeps the
// unread tail of its heap buffer when it refills, so up to a buffer's worth
// is always contiguous, and reads little-endian values at any alignment. It
// does not know where the file ends: its users know their record sizes.
// Bytes past the end read as 0. A refill that brings fewer bytes than the
// handle says are left (a damaged archive member) marks the reader short;
// the missing bytes read as 0 too. The handle stays the caller's.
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
  // Moves past n bytes, refilling in pieces of at most the buffer size.
  void Skip(uint32_t n);
  // True once a refill came back short of what the file still held.
  bool Short() const { return short_; }

 private:
  static constexpr uint32_t kMinBuffer = 16;

  FileHandle* handle_;
  uint8_t* buffer_;
  uint32_t position_;
  uint32_t size_;  // the buffer size
  bool short_ = false;
};
