/*
 * Serves values and byte runs from a window that slides along the file. Each read calls Ensure
 * first, which refills the window when it runs low, then takes its bytes at position_ and moves
 * past them. Requests larger than the window are split into steps that fit it.
 */
#include "engine/record_reader.h"

#include <cstring>

#include "engine/byte_order.h"
#include "engine/file_system.h"

namespace {
uint32_t BytesLeft(const FileHandle* handle) {
  if (handle == nullptr || handle->position >= handle->size) return 0;
  return handle->size - handle->position;
}
}  // namespace

RecordReader::RecordReader(FileHandle* handle, uint32_t bufferSize)
    : handle_(handle), position_(0), size_(bufferSize < kMinBuffer ? kMinBuffer : bufferSize) {
  buffer_ = static_cast<uint8_t*>(MemAlloc(size_));
  // Marks the buffer as used up, so that Ensure(0) gets past its early return and fills it.
  position_ = size_;
  Ensure(0);
}

RecordReader::~RecordReader() { MemFree(buffer_); }

void RecordReader::Ensure(uint32_t n) {
  if (position_ + n < size_) return;
  // With size_ 16, position_ 14 and n 4, the 2 unread bytes move to the front and up to 14 new
  // ones follow.
  const uint32_t tail = size_ - position_;
  memmove(buffer_, buffer_ + position_, tail);
  // Measured before Read moves the handle's position; reaching the normal end of the file lowers
  // expected too, so it does not set short_.
  const uint32_t left = BytesLeft(handle_);
  const uint32_t expected = left < position_ ? left : position_;
  const uint32_t got =
      gFileSystem != nullptr ? gFileSystem->Read(handle_, buffer_ + tail, position_) : 0;
  if (got < expected) short_ = true;
  memset(buffer_ + tail + got, 0, position_ - got);  // past the end reads as 0
  position_ = 0;
}

uint8_t RecordReader::ReadU8() {
  Ensure(1);
  return buffer_[position_++];
}

uint16_t RecordReader::ReadU16() {
  Ensure(2);
  const uint8_t* p = buffer_ + position_;
  position_ += 2;
  return uint16_t(LoadLE16(p));
}

uint32_t RecordReader::ReadU32() {
  Ensure(4);
  const uint8_t* p = buffer_ + position_;
  position_ += 4;
  return LoadLE32(p);
}

void RecordReader::ReadBytes(void* dst, uint32_t n) {
  uint8_t* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    const uint32_t step = n < size_ ? n : size_;
    Ensure(step);
    memcpy(out, buffer_ + position_, step);
    position_ += step;
    out += step;
    n -= step;
  }
}

void RecordReader::Skip(uint32_t n) {
  while (n > 0) {
    const uint32_t step = n < size_ ? n : size_;
    Ensure(step);
    position_ += step;
    n -= step;
  }
}
