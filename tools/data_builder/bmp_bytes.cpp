/*
 * Builds a BMP file in memory, front to back, in one growing byte vector. WriteBmpBytes works out
 * the sizes first because the headers store them, then appends headers, palette and pixels; PutRow
 * packs a row for the chosen depth, and numbers go out low byte first.
 */
#include "tools/data_builder/bmp_bytes.h"

namespace databuild {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Rounds the row's bits up to whole 32-bit words: 5 pixels at depth 4 are 20 bits and take 4
// bytes, 3 pixels at depth 24 are 72 bits and take 12.
size_t RowBytes(int width, int depth) { return ((size_t(width) * size_t(depth) + 31) / 32) * 4; }

void PutRow(std::vector<uint8_t>& out, const BmpPixels& p, int y) {
  const size_t start = out.size();
  const size_t base = size_t(y) * size_t(p.width);
  for (int x = 0; x < p.width; ++x) {
    const size_t i = base + size_t(x);
    switch (p.depth) {
      case 4:
        // An even x opens a new byte with its index in the high nibble and the odd x after it
        // fills the low one, so indices 3 and 10 become 0x3A.
        if (x % 2 == 0) out.push_back(uint8_t(p.indices[i] << 4));
        else out.back() |= uint8_t(p.indices[i] & 0x0F);
        break;
      case 8: out.push_back(p.indices[i]); break;
      case 16: {
        const uint32_t c = p.argb[i];
        Put16(out, (((c >> 19) & 0x1F) << 10) | (((c >> 11) & 0x1F) << 5) | ((c >> 3) & 0x1F));
        break;
      }
      case 24:
        out.push_back(uint8_t(p.argb[i]));
        out.push_back(uint8_t(p.argb[i] >> 8));
        out.push_back(uint8_t(p.argb[i] >> 16));
        break;
      default: Put32(out, p.argb[i]); break;
    }
  }
  out.resize(start + RowBytes(p.width, p.depth), 0);
}

}  // namespace

std::vector<uint8_t> WriteBmpBytes(const BmpPixels& p) {
  const uint32_t paletteBytes = uint32_t(p.palette.size()) * 4;
  const uint32_t dataOffset = 54 + paletteBytes;
  const uint32_t imageBytes = uint32_t(RowBytes(p.width, p.depth) * size_t(p.height));
  std::vector<uint8_t> out;
  out.reserve(dataOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, dataOffset + imageBytes);
  Put32(out, 0);
  Put32(out, dataOffset);
  Put32(out, 40);
  Put32(out, uint32_t(p.width));
  Put32(out, uint32_t(p.height));
  Put16(out, 1);
  Put16(out, uint32_t(p.depth));
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, uint32_t(p.palette.size()));
  Put32(out, 0);
  for (uint32_t c : p.palette) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
    out.push_back(uint8_t(c >> 16));
    out.push_back(0);
  }
  // Rows are stored from the bottom up, while the pixel arrays start at the top.
  for (int y = p.height - 1; y >= 0; --y) PutRow(out, p, y);
  return out;
}

}  // namespace databuild
