// A picture made from one source file, with the BMP depth it is written at and
// the palette order its source asks for (depths 4 and 8).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/data_builder/image.h"

namespace databuild {

struct Picture {
  Image image;
  int depth = 24;
  std::vector<uint32_t> palette;
};

}  // namespace databuild
