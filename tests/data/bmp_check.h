// Test-side BMP decoding by the game's reading rules: 40-byte info header,
// the palette (colours-used entries, or 1 << depth when 0) straight after it,
// rows straight after the palette, bottom-up, padded to 4 bytes; RGB565 out,
// 32-bit alpha as 0..32. Besides, the header must agree with itself so that
// any other BMP reader sees the same picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/data/data_archive.h"

namespace datatest {

// Turns the bytes of a BMP file into RGB565 pixels and scaled alpha, or refuses them with a
// reason. DecodeBmp first holds the header fields against each other and the file size, then sizes
// the output and fills it row by row. The pixel loop has no bounds checks on the file of its own,
// so the size checks must stay ahead of it. At reads the result with y = 0 as the top row and does
// not check its arguments.
struct DecodedBmp {
  int width = 0, height = 0, depth = 0;
  uint32_t colours = 0;  // palette entries
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> alpha;  // empty unless depth 32
  uint16_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

inline bool DecodeBmp(const std::vector<uint8_t>& f, DecodedBmp* out, std::string* why) {
  auto fail = [why](const std::string& w) {
    *why = w;
    return false;
  };
  // 54 is the 14-byte file header plus the 40-byte info header, so the fields read below lie
  // inside the file.
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return fail("no BM header");
  const int32_t w = int32_t(Le32(f, 18)), h = int32_t(Le32(f, 22));
  const uint32_t depth = Le16(f, 28);
  if (Le32(f, 14) != 40) return fail("info header is not 40 bytes");
  if (Le16(f, 26) != 1) return fail("planes is not 1");
  if (Le32(f, 30) != 0) return fail("compressed");
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return fail("size out of range");
  if (depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return fail("depth " + std::to_string(depth));
  uint32_t colours = 0;
  if (depth <= 8) {
    colours = Le32(f, 46) ? Le32(f, 46) : (1u << depth);
    if (colours > (1u << depth)) return fail("more palette entries than the depth indexes");
  }
  const size_t pixelsAt = 54 + size_t(colours) * 4;
  // Rounds a row up to whole 4-byte units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, 12 bytes.
  const size_t row = ((size_t(w) * depth + 31) / 32) * 4;
  if (Le32(f, 10) != pixelsAt) return fail("pixel offset field disagrees with the palette size");
  if (Le32(f, 2) != f.size()) return fail("file size field is wrong");
  if (pixelsAt + row * size_t(h) != f.size()) return fail("file is not exactly header, palette and rows");
  out->width = w;
  out->height = h;
  out->depth = int(depth);
  out->colours = colours;
  out->pixels.assign(size_t(w) * size_t(h), 0);
  out->alpha.assign(depth == 32 ? size_t(w) * size_t(h) : 0, 0);
  auto palette = [&](uint32_t i, uint16_t* px) {
    // A palette may be shorter than the depth allows: 2 colours at 4 bits accept indexes 0 and 1
    // and refuse 2.
    if (i >= colours) return false;
    const size_t o = 54 + size_t(i) * 4;
    *px = Rgb565(f[o + 2], f[o + 1], f[o]);
    return true;
  };
  for (int k = 0; k < h; ++k) {
    const int y = h - 1 - k;
    const uint8_t* r = f.data() + pixelsAt + size_t(k) * row;
    for (int x = 0; x < w; ++x) {
      uint16_t& px = out->pixels[size_t(y) * size_t(w) + size_t(x)];
      switch (depth) {
        case 4:
          if (!palette((x % 2 == 0) ? (r[x / 2] >> 4) : (r[x / 2] & 15), &px)) return fail("index past the palette");
          break;
        case 8:
          if (!palette(r[x], &px)) return fail("index past the palette");
          break;
        case 16: {
          const uint32_t v = uint32_t(r[2 * x]) | uint32_t(r[2 * x + 1]) << 8;
          // Blue stays, red and green move up one bit, and green's new low bit is 0: 0x7C1F
          // becomes 0xF81F.
          px = uint16_t((v & 0x1F) | ((v & 0x7FE0) << 1));
          break;
        }
        case 24: px = Rgb565(r[3 * x + 2], r[3 * x + 1], r[3 * x]); break;
        default: {
          px = Rgb565(r[4 * x + 2], r[4 * x + 1], r[4 * x]);
          const uint32_t a = r[4 * x + 3];
          // 250 >> 3 is 31, so values from 251 up are set to 32, fully opaque.
          out->alpha[size_t(y) * size_t(w) + size_t(x)] = uint8_t(a > 250 ? 32 : a >> 3);
        }
      }
    }
  }
  return true;
}

}  // namespace datatest
