// A buffered reader over a FileSystem handle, for the bitmap reader: fills
// its heap buffer a whole buffer at a time and hands out little-endian
// values. The handle stays the caller's. Past the end of the file the reads
// give 0.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

struct FileHandle;

class BufReader : public HeapObject {
 public:
  BufReader(FileHandle* handle, uint32_t bufferSize);
  ~BufReader();
  BufReader(const BufReader&) = delete;
  BufReader& operator=(const BufReader&) = delete;

  // Reads up to a buffer's worth from the file; position 0.
  void Refill();
  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();

 private:
  FileHandle* handle_;
  uint8_t* buffer_;
  uint32_t position_;
  uint32_t size_;      // bytes of the buffer holding file data
  uint32_t capacity_;  // the buffer size
};
