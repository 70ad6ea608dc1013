// The legend shared by the sources drawn as text (.pix pictures, .strip walking
// strips): header lines giving the BMP depth, the enlargement and one colour per
// character, and the rows of characters turned into pixels by it. At 4 and 8
// bits the palette follows the legend's order.
//   depth = 8                 4, 8, 16, 24 or 32
//   scale = 2                 every character becomes 2 x 2 pixels
//   smooth = 1                enlarge with EPX instead of plain blocks
//   colour = 'x', #RRGGBB     one line per character (key and clear allowed)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/data_builder/image.h"
#include "tools/data_builder/recipe.h"

namespace databuild {

struct PixelLegend {
  int depth = 24;
  int scale = 1;
  bool smooth = false;
  std::map<char, uint32_t> colours;
  std::vector<uint32_t> palette;  // the colours in legend order

  // Takes a depth, scale, smooth or colour line; false for any other key.
  bool Read(const RecipeLine& line, const std::string& where);
  // Throws when no colour line was read.
  void ExpectColours(const std::string& where) const;
  // Rows of characters (all as wide as the first) as unscaled pixels; `at`
  // names the source line of each row in the messages.
  Image Pixels(const std::vector<std::string>& rows, const std::vector<std::string>& at) const;
  // Enlarged by `scale`, smoothed when asked.
  Image Enlarge(const Image& pixels) const;
};

// The rows of a text picture: the lines after line `after`, right-trimmed,
// skipping blank and ';' lines. Each row's "file:line" goes into *at.
std::vector<std::string> PixelRows(const std::string& text, size_t after, const std::string& where,
                                   std::vector<std::string>* at);

}  // namespace databuild
