/*
 * Packs an image into a PNG held in memory: the pixels are laid out row by row as RGBA, compressed
 * with zlib in one go, and wrapped into the header, data and end chunks that the format requires
 * in that order.
 */
#include "tools/data_builder/png_preview.h"

#include <zlib.h>

#include <string>

#include "tools/data_builder/build_error.h"

namespace databuild {
namespace {

// PNG stores its numbers with the highest byte first.
void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBE32(out, uint32_t(data.size()));
  // The checksum covers the chunk's type and data but not its length, so its start is marked after
  // the length is written.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBE32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> raw;
  raw.reserve(size_t(image.height) * (size_t(image.width) * 4 + 1));
  for (int y = 0; y < image.height; ++y) {
    // Each row begins with its filter type, 0 for unfiltered, which is the extra byte per row in
    // the reserve above.
    raw.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      const uint32_t c = image.At(x, y);
      raw.push_back(uint8_t(c >> 16));
      raw.push_back(uint8_t(c >> 8));
      raw.push_back(uint8_t(c));
      raw.push_back(uint8_t(c >> 24));
    }
  }
  // Holds the worst case going in and the real size after compress2, so the buffer is cut down
  // afterwards.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
    throw BuildError("png preview: compression failed");
  packed.resize(packedSize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBE32(ihdr, uint32_t(image.width));
  PutBE32(ihdr, uint32_t(image.height));
  // 8 bits per channel, colour type 6 (RGBA), then the standard compression and filter methods and
  // no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

}  // namespace databuild
