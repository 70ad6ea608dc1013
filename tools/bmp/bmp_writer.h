// Host-side BMP writer for the tests and the demo-data builder (not module
// code). Writes uncompressed Windows BMP files (40-byte info header) at 1, 4,
// 8, 16 (X1R5G5B5), 24 and 32 bits per pixel with the usual row padding to a
// multiple of 4 bytes. Rows go bottom-up unless topDown is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmp {

// A picture in 0xAARRGGBB, row after row from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;

  Image() = default;
  Image(int w, int h, uint32_t fill = 0xFF000000u) : width(w), height(h), argb(size_t(w) * size_t(h), fill) {}
  uint32_t& At(int x, int y) { return argb[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

// Exactly what goes into the file, for tests that need odd contents.
struct Raw {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;
  bool topDown = false;            // negative height field, rows from the top
  std::vector<uint32_t> palette;   // 0x00RRGGBB entries of the indexed depths
  uint32_t colorsUsed = 0;         // header field; 0 means 1 << bitsPerPixel
  // One value per pixel, top row first: a palette index (1/4/8 bits), an
  // X1R5G5B5 word (16), 0x00RRGGBB (24) or 0xAARRGGBB (32).
  std::vector<uint32_t> values;
};

// Byte offsets of the header fields, for tests that damage a file.
constexpr size_t kOffFileSize = 2;
constexpr size_t kOffPixelOffset = 10;
constexpr size_t kOffInfoSize = 14;
constexpr size_t kOffWidth = 18;
constexpr size_t kOffHeight = 22;
constexpr size_t kOffBitsPerPixel = 28;
constexpr size_t kOffCompression = 30;
constexpr size_t kOffColorsUsed = 46;
constexpr size_t kHeaderBytes = 54;

// Bytes one stored row takes, padding included.
size_t RowBytes(int width, int bitsPerPixel);

std::vector<uint8_t> Write(const Raw& raw);

// Encodes a picture at a depth. Indexed depths get a palette of the
// picture's colours (alpha ignored); an empty result means more colours
// than the depth can index. 16 and 24 bits drop alpha; 32 keeps it.
std::vector<uint8_t> Encode(const Image& image, int bitsPerPixel);

// 0x00RRGGBB -> X1R5G5B5, truncating each channel to 5 bits.
uint32_t ToX1R5G5B5(uint32_t rgb);

// Little-endian patching of a written file (damaged-file tests).
void Put16(std::vector<uint8_t>& file, size_t offset, uint16_t v);
void Put32(std::vector<uint8_t>& file, size_t offset, uint32_t v);

// Writes the bytes to a file; false when it cannot be written.
bool SaveFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace bmp
