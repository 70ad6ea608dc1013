// Glyph art: the pixel shapes of the game's lettering, drawn as text in a
// .glyphs source. A band starts with a line "glyphs <characters>" followed by
// exactly `height` rows; each row holds one token per character, separated by
// blanks, '#' for ink and '.' for empty. Font sheets and the lettering of the
// generated pictures are both made from these shapes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/data_builder/image.h"

namespace databuild {

struct Glyph {
  int width = 0;
  std::vector<uint8_t> ink;  // width x height, 1 = ink
};

class GlyphArt {
 public:
  // Parses a .glyphs source; throws BuildError naming `where`.
  static GlyphArt Parse(const std::string& text, const std::string& where);

  int height() const { return height_; }
  const Glyph* Find(unsigned char c) const;
  // The glyph as a picture: ink pixels in `ink`, the rest transparent.
  Image Render(unsigned char c, uint32_t ink) const;

  // One line of lettering: glyphs one column apart, a space three columns
  // wide, enlarged by `scale` (EPX-smoothed). Throws for a character without art.
  Image RenderLine(const std::string& text, uint32_t ink, int scale, const std::string& where) const;

 private:
  int height_ = 0;
  std::map<unsigned char, Glyph> glyphs_;
};

}  // namespace databuild
