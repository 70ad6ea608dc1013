// Text layout as plain functions: where lines break, which breaks are
// written into the text, the 256-line limit, pen starts, justification and
// line advances.
#include "gfx/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Laid {
  std::string text;  // the text afterwards, '\r' shown as '|'
  std::vector<std::string> lines;
  std::vector<int32_t> widths, spaces;
};

std::string Show(std::string s) {
  for (char& c : s) {
    if (c == '\r') c = '|';
    if (c == '\n') c = '/';
  }
  return s;
}

// Every byte advances by `advance`, the space included.
Laid LayOut(std::string text, int32_t maxWidth, int32_t advance = 6, int32_t startWidth = 0) {
  int32_t advances[256];
  for (int32_t& a : advances) a = advance;
  TextLayout layout;
  LayOutText(&text[0], advances, maxWidth, startWidth, &layout);
  Laid out;
  for (int i = 0; i < layout.lineCount; ++i) {
    const TextLine& l = layout.lines[i];
    out.lines.push_back(Show(text.substr(size_t(l.start), size_t(l.length))));
    out.widths.push_back(l.width);
    out.spaces.push_back(l.spaces);
  }
  out.text = Show(text.c_str());
  return out;
}

using Lines = std::vector<std::string>;
using Ints = std::vector<int32_t>;

TEST(TextLayoutTest, LinesBreakWhereTheWidthReachesTheLimit) {
  const struct {
    const char* text;
    int32_t maxWidth;
    const char* after;
    Lines lines;
    Ints widths;
  } cases[] = {
      {"aaaa", 25, "aaaa", {"aaaa"}, {24}},                        // below the limit: one line
      {"aaaa", 24, "aaaa", {"aaa", "a"}, {18, 6}},                 // exactly the limit breaks
      {"aaaaaaa", 20, "aaaaaaa", {"aaa", "aaa", "a"}, {18, 18, 6}},  // a word longer than the line
      {"ab ab ab", 30, "ab|ab|ab", {"ab", "ab", "ab"}, {12, 12, 12}},  // the last space breaks
      {"ab cd", 24, "ab|cd", {"ab", "cd"}, {12, 12}},
      {"a b c d", 30, "a b|c d", {"a b", "c d"}, {18, 18}},        // the last space, not the first
      {"a b\ncd", 1000, "a b/cd", {"a b", "cd"}, {18, 12}},        // 1000 inserts nothing
      {"ab\n\ncd\n", 1000, "ab//cd/", {"ab", "", "cd", ""}, {12, 0, 12, 0}},
      {"", 10, "", {""}, {0}},
      {"a", 3, "a", {"a"}, {6}},                                    // a line's first byte stays
      {"ab", 3, "ab", {"a", "b"}, {6, 6}},
      {" ab", 6, "|ab", {"", "a", "b"}, {0, 6, 6}},
  };
  for (const auto& c : cases) {
    const Laid laid = LayOut(c.text, c.maxWidth);
    EXPECT_EQ(laid.text, c.after) << c.text << " in " << c.maxWidth;
    EXPECT_EQ(laid.lines, c.lines) << c.text << " in " << c.maxWidth;
    EXPECT_EQ(laid.widths, c.widths) << c.text << " in " << c.maxWidth;
  }
}

TEST(TextLayoutTest, OnlySoftBreaksKeepTheirSpacesForJustification) {
  EXPECT_EQ(LayOut("a b\rc d", 1000).spaces, (Ints{1, 0}));
  EXPECT_EQ(LayOut("a b\nc d", 1000).spaces, (Ints{0, 0}));
  // An inserted break is soft: the spaces left before it count.
  EXPECT_EQ(LayOut("a b c d", 30).spaces, (Ints{1, 0}));
}

TEST(TextLayoutTest, AnOutlineStartsEveryLineTwoPixelsIn) {
  const Laid laid = LayOut("aaaa", 24, 6, 2);
  EXPECT_EQ(laid.lines, (Lines{"aaa", "a"}));
  EXPECT_EQ(laid.widths, (Ints{20, 8}));
}

TEST(TextLayoutTest, ZeroAdvancesNeverWrap) {
  const Laid laid = LayOut("aaaaaaaaaa", 1, 0);
  EXPECT_EQ(laid.lines, (Lines{"aaaaaaaaaa"}));
}

TEST(TextLayoutTest, TextsStopAt256LinesAndTheRestIsLeftAlone) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "a ";
  // Every "a" gets a line of its own; the 256th line's break is written,
  // nothing after it is.
  int32_t advances[256];
  for (int32_t& a : advances) a = 6;
  std::string work = text;
  TextLayout layout;
  LayOutText(&work[0], advances, 18, 0, &layout);
  EXPECT_EQ(layout.lineCount, kMaxTextLines);
  EXPECT_TRUE(layout.cut);
  const size_t rest = size_t(kMaxTextLines) * 2;
  for (size_t i = 1; i < rest; i += 2) EXPECT_EQ(work[i], '\r') << i;
  EXPECT_EQ(work.substr(rest), text.substr(rest));

  std::string lines;
  for (int i = 0; i < kMaxTextLines - 1; ++i) lines += "a\n";
  lines += "a";
  TextLayout exact;
  LayOutText(&lines[0], advances, 1000, 0, &exact);
  EXPECT_EQ(exact.lineCount, kMaxTextLines);
  EXPECT_FALSE(exact.cut);
}

TEST(TextLayoutTest, PensStartLeftOrCentredAndTwoInWithAnOutline) {
  const struct { int32_t lineWidth; int align; int32_t textWidth; bool outlined; int32_t x; } cases[] = {
      {20, kTextAlignCentre, 50, false, 15}, {21, kTextAlignCentre, 50, false, 14},
      {20, kTextAlignLeft, 50, false, 0},    {20, kTextAlignJustify, 50, false, 0},
      {20, kTextAlignCentre, 50, true, 17},  {20, kTextAlignLeft, 50, true, 2},
      {50, kTextAlignCentre, 50, false, 0},
  };
  for (const auto& c : cases) {
    const TextLine line{0, 0, c.lineWidth, 0};
    EXPECT_EQ(LinePenX(line, c.align, c.textWidth, c.outlined), c.x)
        << c.lineWidth << " " << c.align << " " << c.outlined;
  }
}

TEST(TextLayoutTest, TheAlignedWidthMakesRoomForJustificationAndOutlines) {
  TextLayout layout{};
  layout.widest = 40;
  const struct { int align; int32_t maxWidth; bool outlined; int32_t w; } cases[] = {
      {kTextAlignLeft, 100, false, 40}, {kTextAlignCentre, 100, true, 44},
      {kTextAlignJustify, 100, false, 101}, {kTextAlignJustify, 30, false, 41},
      {kTextAlignJustify, 100, true, 105},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlignedTextWidth(layout, c.align, c.maxWidth, c.outlined), c.w) << c.align << " " << c.maxWidth;
  }
}

TEST(TextLayoutTest, JustificationSpreadsTheGapInHundredths) {
  const struct { int32_t gap, spaces; Ints steps; } cases[] = {
      {10, 3, {3, 3, 3, 4}},  // 333 a space: carries of 33, 66, 99, then 132
      {12, 1, {12}},
      {900, 1, {900}},
      {-5, 2, {0, 0}},    // a line over the width never narrows
      {7, 0, {0, 0}},     // nothing to widen
  };
  for (const auto& c : cases) {
    int32_t acc = 0;
    Ints steps;
    for (size_t i = 0; i < c.steps.size(); ++i) steps.push_back(JustifySpace(&acc, c.gap, c.spaces));
    EXPECT_EQ(steps, c.steps) << c.gap << " / " << c.spaces;
  }
}

TEST(TextLayoutTest, LineAdvancesAreTheHeightPlusTheArgumentAndAtLeastOne) {
  const struct { int32_t height, lineAdvance, advance; } cases[] = {
      {10, -1, 10}, {10, 0, 10}, {10, 3, 13}, {10, -2, 8},
      {10, -9, 1},  {10, -10, 1}, {10, -500, 1}, {0, -1, 1},
      {10, 0x7FFFFFFF, kMaxTextExtent},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextLineAdvance(c.height, c.lineAdvance), c.advance) << c.height << " " << c.lineAdvance;
  }
}

}  // namespace
