// .sheet sources: the glyph sheet of a font, laid out from glyph art in the
// order of the font's Chars file. Column 0 and the column after every glyph
// are separator columns (the separator colour over the whole frame height);
// the glyphs stand on the background colour, so a glyph may hold empty columns
// of its own. One frame per ink colour, stacked from the top.
//   glyphs = "fonts/basic.glyphs"    chars = "fonts/font1.txt"
//   depth = 16    scale = 1    smooth = 0
//   separator = #00FF00    background = key    ink = #FFFFFF [, #FFD860 ...]
#pragma once

#include <string>

#include "tools/data_builder/picture.h"
#include "tools/data_builder/source_context.h"

namespace databuild {

Picture BuildFontSheet(const std::string& text, const std::string& where, SourceContext& context);

// Refuses a Chars file the font reader would misread: empty, ending in a line
// break (it would need a glyph), or naming a character twice.
void CheckCharsFile(const std::string& chars, const std::string& where);

}  // namespace databuild
