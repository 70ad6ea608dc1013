// The engine-heap sink a RecordFile collects a file in before saving it
// whole: grows geometrically (so a file costs a handful of reallocations,
// not one per field) up to a fixed limit, beyond which it refuses to grow.
// Owns its block until Release or destruction; the bytes never move between
// two Grow calls.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class RecordBuffer : public HeapObject {
 public:
  explicit RecordBuffer(uint32_t limit) : limit_(limit) {}
  ~RecordBuffer() { Release(); }
  RecordBuffer(const RecordBuffer&) = delete;
  RecordBuffer& operator=(const RecordBuffer&) = delete;

  // n more bytes at the end, or null when the size would pass the limit.
  uint8_t* Grow(uint32_t n);
  // Frees the block; the buffer is empty and can grow again.
  void Release();

  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return size_; }
  uint32_t Limit() const { return limit_; }

 private:
  static constexpr uint32_t kFirstCapacity = 256;

  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
  uint32_t limit_;
};
