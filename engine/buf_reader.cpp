/*
 * Refills a heap buffer through gFileSystem and builds the wider little-endian reads out of
 * ReadU8, which alone triggers a refill.
 */
#include "engine/buf_reader.h"

#include "engine/file_system.h"

// Position starts equal to size, so the first read refills.
BufReader::BufReader(FileHandle* handle, uint32_t bufferSize)
    : handle_(handle),
      buffer_(static_cast<uint8_t*>(MemAlloc(bufferSize ? bufferSize : 1))),
      position_(bufferSize ? bufferSize : 1),
      size_(position_),
      capacity_(position_) {}

BufReader::~BufReader() { MemFree(buffer_); }

void BufReader::Refill() {
  // Only what arrived counts, so a short last piece never hands out stale bytes.
  size_ = gFileSystem != nullptr ? gFileSystem->Read(handle_, buffer_, capacity_) : 0;
  position_ = 0;
}

uint8_t BufReader::ReadU8() {
  if (position_ >= size_) {
    Refill();
    if (size_ == 0) return 0;
  }
  return buffer_[position_++];
}

uint16_t BufReader::ReadU16() {
  // The low half is fetched in its own statement because the operands of | have no fixed order.
  const uint16_t lo = ReadU8();
  return uint16_t(lo | ReadU8() << 8);
}

uint32_t BufReader::ReadU32() {
  const uint32_t lo = ReadU16();
  return lo | uint32_t(ReadU16()) << 16;
}
