// Letter spacing and the text-mode line breaks as pure functions.
#include "ui/text_effect_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Pins the spacing and line-break rules as tables of inputs and exact results, with no font,
// sprite or layer. The expected half widths follow (extra - charDist + width) / 2, so a width of 5
// at distance 1 gives 2, and two neighbouring halves added to one letter's offset give the next.
// The zoomed form shifts, so -7 halves to -4 where the plain one gives -3. Breaks overwrite spaces
// in place, so a text keeps its length.
TEST(TextEffectLayout, HalfWidthsTruncateTowardZeroAndZoomedOnesShift) {
  const struct { int32_t extra, charDist, width, half; } halves[] = {
      {0, 1, 5, 2}, {0, 1, 6, 2}, {0, 1, 7, 3}, {4, 1, 5, 4}, {-10, 1, 5, -3}, {-10, 1, 4, -3},
      {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX},
  };
  for (const auto& h : halves) {
    EXPECT_EQ(LetterHalfWidth(h.extra, h.charDist, h.width), h.half) << h.extra << " " << h.width;
  }
  const struct { int32_t extra, charDist, width; uint32_t zoom; int32_t half; } zoomed[] = {
      {0, 1, 5, 1024, 2}, {0, 1, 5, 2048, 4}, {0, 1, 6, 512, 1}, {-10, 1, 4, 1024, -4},
      {0, 1, 5, 0, 0},    {INT32_MAX, INT32_MIN, INT32_MAX, UINT32_MAX, INT32_MAX},
  };
  for (const auto& z : zoomed) {
    EXPECT_EQ(ZoomedLetterHalfWidth(z.extra, z.charDist, z.width, z.zoom), z.half) << z.width << " " << z.zoom;
  }
  EXPECT_EQ(NextLetterOffset(4, 2, 3), 9);
  EXPECT_EQ(NextLetterOffset(INT32_MAX, INT32_MAX, 1), INT32_MAX);
  EXPECT_EQ(NextLetterOffset(INT32_MIN, -5, -5), INT32_MIN);
}

TEST(TextEffectLayout, LongLinesBreakAtTheirLastSpace) {
  // A line breaks once its characters times charWidth reach wrap: at 20 the fourth character gives
  // 4 x 5 = 20, and the space before it becomes the break.
  const struct { const char* text; int32_t charWidth, wrap; const char* broken; } cases[] = {
      {"ab cd ef", 5, 20, "ab\ncd\nef"},
      {"ab cd ef", 5, 21, "ab\ncd\nef"},
      {"ab cd ef", 5, 40, "ab cd\nef"},  // reached by the last byte
      {"ab cd ef", 5, 41, "ab cd ef"},
      {"abcdefgh", 5, 10, "abcdefgh"},    // no space: not broken
      {"abcdef gh", 5, 10, "abcdef\ngh"},  // the space after a long word
      {"a b\nc d", 5, 15, "a\nb\nc\nd"},   // a break of the text starts a line
      {"a b\rc d", 5, 15, "a\nb\rc\nd"},
      {"ab cd", 5, 0, "ab cd"},
      {"ab cd", 5, -3, "ab cd"},
      {"ab cd", 0, 5, "ab cd"},
      {"", 5, 5, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    BreakAtSpaces(&text[0], c.charWidth, c.wrap);
    EXPECT_EQ(text, c.broken) << '"' << c.text << "\" at " << c.wrap;
  }
}

TEST(TextEffectLayout, ATextOfAnyLengthBreaksWithinItself) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "word ";
  BreakAtSpaces(&text[0], 6, 100);
  EXPECT_EQ(text.size(), 15000u);
  size_t start = 0;
  int lines = 0;
  // Seventeen characters reach 100, so each break falls back to the space after three words: 14 x
  // 6 = 84.
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1, ++lines) {
    EXPECT_LE(int(nl - start) * 6, 100);
  }
  EXPECT_GT(lines, 500);
}

}  // namespace
