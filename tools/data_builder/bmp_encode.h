// From a builder picture to BMP bytes through the shared BMP writer. Depths 4
// and 8 get a palette of exactly the picture's colours, in the order the
// source asks for (an error when they do not fit); depths below 32 require
// opaque pixels; 32 keeps the alpha byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/data_builder/image.h"

namespace databuild {

// `palette`: colours to place first (in this order) for depths 4 and 8; the
// picture's other colours follow in the order they first appear.
std::vector<uint8_t> EncodeBmp(const Image& image, int depth, const std::string& where,
                               const std::vector<uint32_t>& palette = {});

// The RGB565 pixel the game will see for colour c stored at `depth` bits.
uint16_t EngineRgb565(uint32_t c, int depth);

}  // namespace databuild
