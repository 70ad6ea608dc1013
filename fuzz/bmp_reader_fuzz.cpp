// Feeds arbitrary bytes to the BMP reader: it must refuse or decode without
// touching memory outside its buffers, and give back everything it took.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_heap.h"
#include "gfx/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshHeap();
  const uint32_t flags = size > 0 ? uint32_t(data[size - 1]) << 16 : 0;  // vary the conversion too
  Bitmap* b = LoadBmp(data, uint32_t(size), flags);
  if (b != nullptr) {
    uint32_t sum = 0;
    for (int y = 0; y < b->height; ++y) {
      for (int x = 0; x < b->width; ++x) sum += b->PixelAt(x, y);
      if (b->AlphaRow(y) != nullptr) sum += b->AlphaRow(y)[b->width - 1];
    }
    (void)sum;
    delete b;
  }
  fuzz::ExpectHeapEmpty();
  return 0;
}
