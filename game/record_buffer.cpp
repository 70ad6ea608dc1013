#include "game/record_buffer.h"

#include "engine/heap.h"

namespace {
// Doubles from `first` until needed fits; the step that would pass the
// limit goes to the limit itself (needed is never above it).
uint32_t DoubledCapacity(uint32_t capacity, uint32_t needed, uint32_t first, uint32_t limit) {
  uint32_t grown = capacity < first ? first : capacity;
  while (grown < needed) grown = grown > limit / 2 ? limit : grown * 2;
  return grown < limit ? grown : limit;
}
}  // namespace

uint8_t* RecordBuffer::Grow(uint32_t n) {
  if (n > limit_ - size_) return nullptr;
  const uint32_t needed = size_ + n;
  if (needed > capacity_) {
    capacity_ = DoubledCapacity(capacity_, needed, kFirstCapacity, limit_);
    data_ = static_cast<uint8_t*>(MemRealloc(data_, capacity_));
  }
  uint8_t* at = data_ + size_;
  size_ = needed;
  return at;
}

void RecordBuffer::Release() {
  MemFree(data_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}
