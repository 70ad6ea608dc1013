/*
 * Turns a picture into the bytes of an uncompressed BMP file. Encode converts the colours to
 * palette indices or pixel words in a Raw, Write lays out header, palette and padded rows from it,
 * and SaveFile puts the bytes on disk. A Raw can also be filled by hand to get unusual headers.
 * Nothing is shared between calls.
 */
#include "tools/bmp/bmp_writer.h"

#include <cstdio>
#include <map>

namespace bmp {

// Rounds the bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes.
size_t RowBytes(int width, int bitsPerPixel) {
  const size_t bits = size_t(width) * size_t(bitsPerPixel);
  return ((bits + 31) / 32) * 4;
}

void Put16(std::vector<uint8_t>& file, size_t offset, uint16_t v) {
  file[offset] = uint8_t(v);
  file[offset + 1] = uint8_t(v >> 8);
}

void Put32(std::vector<uint8_t>& file, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) file[offset + size_t(i)] = uint8_t(v >> (8 * i));
}

namespace {

bool Indexed(int bpp) { return bpp <= 8; }

// Packs one row of values at the file's depth into `out` (already sized).
void PackRow(const uint32_t* v, int width, int bpp, uint8_t* out) {
  // Depths below 8 are merged with OR, leftmost pixel in the highest bits, so out must start as
  // zeros. At 4 bits the values 10 and 3 become 0xA3.
  for (int x = 0; x < width; ++x) {
    const uint32_t p = v[x];
    switch (bpp) {
      case 1: out[x / 8] |= uint8_t((p & 1) << (7 - x % 8)); break;
      case 2: out[x / 4] |= uint8_t((p & 3) << (6 - 2 * (x % 4))); break;
      case 4: out[x / 2] |= uint8_t((p & 15) << (x % 2 ? 0 : 4)); break;
      case 8: out[x] = uint8_t(p); break;
      case 16: out[2 * x] = uint8_t(p); out[2 * x + 1] = uint8_t(p >> 8); break;
      case 24:
        out[3 * x] = uint8_t(p);
        out[3 * x + 1] = uint8_t(p >> 8);
        out[3 * x + 2] = uint8_t(p >> 16);
        break;
      default:
        for (int i = 0; i < 4; ++i) out[4 * x + i] = uint8_t(p >> (8 * i));
        break;
    }
  }
}

}  // namespace

std::vector<uint8_t> Write(const Raw& raw) {
  const size_t rowBytes = RowBytes(raw.width, raw.bitsPerPixel);
  const size_t paletteBytes = Indexed(raw.bitsPerPixel) ? raw.palette.size() * 4 : 0;
  const size_t pixelOffset = kHeaderBytes + paletteBytes;
  const size_t rows = size_t(raw.height < 0 ? -raw.height : raw.height);
  // The zero fill also serves as row padding and as the blank bytes PackRow needs.
  std::vector<uint8_t> file(pixelOffset + rowBytes * rows, 0);

  file[0] = 'B';
  file[1] = 'M';
  Put32(file, kOffFileSize, uint32_t(file.size()));
  Put32(file, kOffPixelOffset, uint32_t(pixelOffset));
  Put32(file, kOffInfoSize, 40);
  Put32(file, kOffWidth, uint32_t(raw.width));
  Put32(file, kOffHeight, uint32_t(raw.topDown ? -raw.height : raw.height));
  Put16(file, 26, 1);  // planes
  Put16(file, kOffBitsPerPixel, uint16_t(raw.bitsPerPixel));
  Put32(file, kOffCompression, 0);
  Put32(file, 34, uint32_t(rowBytes * rows));
  Put32(file, 38, 2835);  // 72 dpi
  Put32(file, 42, 2835);
  // Written as given, even if it disagrees with the palette's size.
  Put32(file, kOffColorsUsed, raw.colorsUsed);
  if (Indexed(raw.bitsPerPixel)) {
    for (size_t i = 0; i < raw.palette.size(); ++i) Put32(file, kHeaderBytes + 4 * i, raw.palette[i] & 0xFFFFFF);
  }
  for (size_t k = 0; k < rows; ++k) {
    // Values run top row first, so a bottom-up file starts with the last: of 3 rows, k = 0 takes y
    // = 2.
    const size_t y = raw.topDown ? k : rows - 1 - k;
    const size_t first = y * size_t(raw.width);
    if (first + size_t(raw.width) > raw.values.size()) break;  // short value list: rows stay 0
    PackRow(&raw.values[first], raw.width, raw.bitsPerPixel, &file[pixelOffset + k * rowBytes]);
  }
  return file;
}

uint32_t ToX1R5G5B5(uint32_t rgb) {
  // 0xFF8040 gives 31, 16 and 8, packed to 0x7E08; the top bit stays 0.
  const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

std::vector<uint8_t> Encode(const Image& image, int bitsPerPixel) {
  Raw raw;
  raw.width = image.width;
  raw.height = image.height;
  raw.bitsPerPixel = bitsPerPixel;
  raw.values.reserve(image.argb.size());
  if (Indexed(bitsPerPixel)) {
    std::map<uint32_t, uint32_t> index;
    const size_t limit = size_t(1) << bitsPerPixel;
    for (uint32_t c : image.argb) {
      const uint32_t rgb = c & 0xFFFFFF;
      auto it = index.find(rgb);
      if (it == index.end()) {
        // Tested for a new colour only, so 16 colours at 4 bits still fit and the 17th ends the
        // encoding.
        if (raw.palette.size() == limit) return {};
        it = index.emplace(rgb, uint32_t(raw.palette.size())).first;
        raw.palette.push_back(rgb);
      }
      raw.values.push_back(it->second);
    }
    raw.colorsUsed = uint32_t(raw.palette.size());
    return Write(raw);
  }
  for (uint32_t c : image.argb) {
    if (bitsPerPixel == 16) raw.values.push_back(ToX1R5G5B5(c));
    else if (bitsPerPixel == 24) raw.values.push_back(c & 0xFFFFFF);
    else raw.values.push_back(c);
  }
  return Write(raw);
}

bool SaveFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs first, so the file is closed after a short write too, and an error in flushing the
  // last bytes counts as failure.
  return std::fclose(f) == 0 && ok;
}

}  // namespace bmp
