// .pix sources: small pictures drawn as text. A header of key lines
//   depth = 8           the BMP depth (4, 8, 16, 24, 32)
//   scale = 2           optional: every character becomes scale x scale pixels
//   smooth = 1          optional: enlarge with EPX instead of plain blocks
//   colour = 'x', #RRGGBB   one legend line per character (key, clear allowed)
// then the line "pixels:" and the rows, one character per pixel. Blank lines
// and lines starting with ';' between rows are skipped.
#pragma once

#include <string>

#include "tools/data_builder/picture.h"

namespace databuild {

Picture BuildTextPicture(const std::string& text, const std::string& where);

}  // namespace databuild
