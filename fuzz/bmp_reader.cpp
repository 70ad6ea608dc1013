// Feeds arbitrary bytes to the BMP reader: it must refuse or decode without
// touching memory outside its buffers, and give back everything it took.
// Seeds: fuzz/corpus/fuzz_bmp_reader/, written by tools/bmp's
// varnolt_bmp_seeds.
#include <cstddef>
#include <cstdint>

#include "engine/heap.h"
#include "gfx/bmp_reader.h"
#include "host/bound_module.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(32u << 20);
  // The last byte picks the channel flags, so conversions are fuzzed too.
  const uint32_t flags = size > 0 ? uint32_t(data[size - 1]) << 16 : 0;
  if (Bitmap* b = LoadBmp(data, uint32_t(size), flags)) {
    uint32_t sum = 0;
    for (int y = 0; y < b->height; ++y) {
      for (int x = 0; x < b->width; ++x) sum += b->PixelAt(x, y);
      if (const uint8_t* a = b->AlphaRow(y)) sum += a[b->width - 1];
    }
    if (sum == 0xFFFFFFFFu) __builtin_trap();  // keeps the reads
    delete b;
  }
  if (HeapAllocated() != 0 || HeapVerify() != 0) __builtin_trap();
  return 0;
}
