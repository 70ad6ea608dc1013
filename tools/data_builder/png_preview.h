// PNG copies of the generated pictures, for looking at them while drawing
// (varnolt_data_builder --preview DIR). Not part of the archive.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/data_builder/image.h"

namespace databuild {

std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace databuild
