// Text layout: where a font's text breaks into lines and where each line's
// pen starts, as plain functions over per-byte advances (pixels, never
// negative), so that wrapping, alignment and justification are pinned by
// tables. LayOutText writes the breaks it makes into the text itself (the
// caller passes a copy when the original must stay). A TextLayout is a plain
// record of the caller's; it holds at most kMaxTextLines lines.
#pragma once

#include <cstdint>

constexpr int kMaxTextLines = 256;
// Widths and line advances saturate here, so that no sum can wrap.
constexpr int32_t kMaxTextExtent = 0x7FFF;

enum TextAlign : int {
  kTextAlignLeft = 0,
  kTextAlignCentre = 1,
  kTextAlignJustify = 2,
};

struct TextLine {
  int32_t start;   // offset of the line's first byte in the text
  int32_t length;  // bytes of the line, not counting the break that ends it
  int32_t width;   // pixels, the start width included
  int32_t spaces;  // spaces that justification widens: kept only by '\r'
};

struct TextLayout {
  int32_t lineCount;
  int32_t widest;  // the widest line's width
  bool cut;        // the text goes on past the last line table entry
  TextLine lines[kMaxTextLines];
};

// Lays out a zero-terminated text. '\n' ends a line (not justified), '\r'
// ends one that keeps its spaces for justification. Every other byte adds
// its advance; when the width reaches maxWidth the line's last space becomes
// '\r' and the line ends there, or without a space the byte starts the next
// line (a line's first byte always stays on it). Each line starts at
// startWidth. A text longer than kMaxTextLines lines stops there: the rest
// is neither laid out nor changed.
void LayOutText(char* text, const int32_t advances[256], int32_t maxWidth, int32_t startWidth,
                TextLayout* out);

// The width W the text's lines are aligned in: the widest line, for
// justification at least maxWidth and one more, and 4 more with an outline.
int32_t AlignedTextWidth(const TextLayout& layout, int align, int32_t maxWidth, bool outlined);

// Where the pen starts on a line: 0, or centred in textWidth; 2 further
// right with an outline.
int32_t LinePenX(const TextLine& line, int align, int32_t textWidth, bool outlined);

// Justification, one space at a time: the line's share of the gap
// (maxWidth - line width) is spread in hundredths of a pixel. *acc starts
// at 0 on each line; returns the pixels this space widens by (0 when the
// line has no spaces to widen).
int32_t JustifySpace(int32_t* acc, int32_t gap, int32_t spaces);

// Pixels between the tops of two lines: the glyph height for -1, else the
// glyph height plus lineAdvance; at least 1 and at most kMaxTextExtent.
int32_t TextLineAdvance(int32_t glyphHeight, int32_t lineAdvance);
