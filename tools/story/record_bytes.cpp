/*
 * Extends the byte vector for the Writer, refusing growth past 32-bit sizes.
 */
#include "tools/story/record_bytes.h"

namespace story {

uint8_t* VectorSink::Grow(uint32_t n) {
  const size_t size = bytes_.size();
  // Subtracting keeps the test from overflowing.
  if (n > 0xFFFFFFFFu - size) return nullptr;
  bytes_.resize(size + n);
  return bytes_.data() + size;
}

}  // namespace story
