#include "engine/debug_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

std::string Bytes(uint8_t code) {
  return std::string(reinterpret_cast<const char*>(DebugGlyph(code)), kDebugGlyphSize);
}

bool Empty(uint8_t code) { return Bytes(code) == std::string(kDebugGlyphSize, '\0'); }

TEST(DebugFontTest, BlankGlyphsAreExactlyTheBlankCharacters) {
  for (int c = 0; c < 256; ++c) {
    const bool blank = c == 0 || c == ' ' || c == 255;
    EXPECT_EQ(Empty(uint8_t(c)), blank) << "glyph " << c;
  }
}

TEST(DebugFontTest, PrintableAsciiGlyphsAreAllDifferent) {
  std::set<std::string> seen;
  for (int c = 33; c < 127; ++c) EXPECT_TRUE(seen.insert(Bytes(uint8_t(c))).second) << char(c);
}

TEST(DebugFontTest, RowsAreTopFirstWithTheLeftPixelHighest) {
  // '|' is one column of pixels from the top; '_' one full row at the bottom.
  const uint8_t* bar = DebugGlyph('|');
  EXPECT_NE(bar[0], 0);
  EXPECT_EQ(bar[0], bar[6]);
  const uint8_t* underscore = DebugGlyph('_');
  EXPECT_EQ(underscore[0], 0);
  EXPECT_NE(underscore[7], 0);
  // The full block, the left half block.
  EXPECT_EQ(Bytes(219), std::string(8, '\xFF'));
  EXPECT_EQ(Bytes(221), std::string(8, '\xF0'));
  // Line glyphs meet their neighbours: the horizontal bar runs edge to edge.
  EXPECT_EQ(DebugGlyph(196)[3], 0xFF);
}

}  // namespace
