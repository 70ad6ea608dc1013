// Where the XM loader reads from: a whole file image in memory, read in
// order with seeks. ReadBytes is the one place bytes come in, so the kit's
// file layer can take its place without the loader changing.
#pragma once

#include <cstdint>
#include <cstring>

struct XmSource {
  const uint8_t* image;
  uint32_t size;
  uint32_t position;  // may lie past the end: reads then give nothing
};

// Copies up to n bytes from the position on and moves past them; returns
// the bytes copied.
inline uint32_t ReadBytes(XmSource* source, void* out, uint32_t n) {
  const uint32_t left = source->position < source->size ? source->size - source->position : 0;
  const uint32_t k = n < left ? n : left;
  if (k > 0) memcpy(out, source->image + source->position, k);
  source->position += k;
  return k;
}

inline void SeekTo(XmSource* source, uint64_t position) {
  source->position = uint32_t(position < source->size ? position : source->size);
}

inline uint32_t BytesLeft(const XmSource& source) {
  return source.position < source.size ? source.size - source.position : 0;
}
