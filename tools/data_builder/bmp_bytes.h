// Serialises prepared pixels as an uncompressed Windows BMP (40-byte info
// header, bottom-up rows, the palette directly after the header, rows padded
// to 4 bytes). Kept behind this one call so that the project's shared BMP
// writer can take its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace databuild {

struct BmpPixels {
  int width = 0;
  int height = 0;
  int depth = 24;                 // 4, 8, 16, 24 or 32
  std::vector<uint32_t> palette;  // depths 4 and 8: 0xAARRGGBB (alpha ignored)
  std::vector<uint8_t> indices;   // depths 4 and 8: width x height, top row first
  std::vector<uint32_t> argb;     // depths 16, 24, 32: width x height, top row first
};

std::vector<uint8_t> WriteBmpBytes(const BmpPixels& pixels);

}  // namespace databuild
