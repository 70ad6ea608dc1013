/*
 * Checks a picture against the limits of the wanted depth, turns its pixels into palette indices
 * or packed colours, and hands the result to the shared writer. Palette depths first gather the
 * distinct colours, then look each pixel up in that list. EngineRgb565 stands apart: it predicts
 * the colour after storage, so callers can tell when two colours become one.
 */
#include "tools/data_builder/bmp_encode.h"

#include <map>

#include "tools/bmp/bmp_writer.h"
#include "tools/data_builder/build_error.h"

namespace databuild {
namespace {

std::vector<uint32_t> MakePalette(const Image& image, int depth, const std::string& where,
                                  const std::vector<uint32_t>& first) {
  std::vector<uint32_t> palette;
  std::map<uint32_t, size_t> seen;
  auto add = [&](uint32_t c) {
    // Alpha is forced to opaque so that colours differing only in alpha share one entry. A repeat
    // keeps its first index, so a duplicate in `first` moves the later colours up by one.
    c |= 0xFF000000u;
    if (seen.emplace(c, palette.size()).second) palette.push_back(c);
  };
  for (uint32_t c : first) add(c);
  for (uint32_t c : image.argb) add(c);
  const size_t limit = size_t(1) << depth;
  if (palette.size() > limit)
    throw BuildError(where + ": " + std::to_string(palette.size()) + " colours do not fit a " +
                     std::to_string(depth) + "-bit palette of " + std::to_string(limit));
  return palette;
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Image& image, int depth, const std::string& where,
                               const std::vector<uint32_t>& palette) {
  if (image.width <= 0 || image.height <= 0) throw BuildError(where + ": empty picture");
  if (depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
    throw BuildError(where + ": depth must be 4, 8, 16, 24 or 32");
  if (depth != 32) {
    for (uint32_t c : image.argb)
      if (AlphaOf(c) != 255)
        throw BuildError(where + ": transparent pixels need depth 32 (use the key colour for holes)");
  }
  bmp::Raw raw;
  raw.width = image.width;
  raw.height = image.height;
  raw.bitsPerPixel = depth;
  raw.values.reserve(image.argb.size());
  if (depth <= 8) {
    const std::vector<uint32_t> colours = MakePalette(image, depth, where, palette);
    std::map<uint32_t, uint32_t> index;
    for (size_t i = 0; i < colours.size(); ++i) {
      index[colours[i]] = uint32_t(i);
      raw.palette.push_back(colours[i] & 0xFFFFFFu);
    }
    raw.colorsUsed = uint32_t(colours.size());
    // MakePalette has added all of the picture's colours, so this lookup finds an existing entry;
    // the alpha bits must be set as they were there.
    for (uint32_t c : image.argb) raw.values.push_back(index[c | 0xFF000000u]);
  } else {
    for (uint32_t c : image.argb)
      raw.values.push_back(depth == 16 ? bmp::ToX1R5G5B5(c & 0xFFFFFFu) : depth == 24 ? (c & 0xFFFFFFu) : c);
  }
  return bmp::Write(raw);
}

uint16_t EngineRgb565(uint32_t c, int depth) {
  const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  if (depth == 16) {
    // Stored as X1R5G5B5; the reader widens green with a zero low bit.
    const uint32_t v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    // Red and green move up one bit and blue stays: white is 0x7FFF in v and becomes 0xFFDF, not
    // the 0xFFFF that the other depths give.
    return uint16_t((v & 0x1F) | ((v & 0x7FE0) << 1));
  }
  return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

}  // namespace databuild
