// .pic sources: pictures drawn by a list of operations, run top to bottom.
// The first lines give `size = w, h` and `depth = n`; every later line is one
// operation (fill, rect, frame, vgradient, hgradient, ellipse, ring, radial,
// poly, stars, stripes, bars, text, image), listed with their values in
// data/README.md. Colours are #RRGGBB, #RRGGBBAA, key or clear.
#pragma once

#include <string>

#include "tools/data_builder/picture.h"
#include "tools/data_builder/source_context.h"

namespace databuild {

Picture BuildPictureRecipe(const std::string& text, const std::string& where, SourceContext& context);

}  // namespace databuild
