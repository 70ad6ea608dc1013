#include "gfx/text_layout.h"

namespace {

int32_t Saturated(int64_t v) {
  return int32_t(v < 0 ? 0 : v > kMaxTextExtent ? kMaxTextExtent : v);
}

enum class LineEnd { kText, kHard, kSoft, kWrapped };

// Scans one line from text[start]. A wrap at a space rewrites that space to
// '\r' and scans the line again: the bytes before it stayed below maxWidth,
// so the second scan ends at the new break. Earlier lines never depend on
// later bytes, so re-laying the current line gives what starting again from
// the top of the text would.
LineEnd ScanLine(char* text, int32_t start, const int32_t advances[256], int32_t maxWidth,
                 int32_t startWidth, TextLine* line) {
  for (;;) {
    int32_t width = startWidth, spaces = 0, lastSpace = -1, i = start;
    LineEnd end = LineEnd::kText;
    bool rewritten = false;
    for (;; ++i) {
      const uint8_t c = uint8_t(text[i]);
      if (c == 0) break;
      if (c == '\n' || c == '\r') {
        end = c == '\n' ? LineEnd::kHard : LineEnd::kSoft;
        break;
      }
      const int32_t before = width;
      width = Saturated(int64_t(width) + advances[c]);
      if (c == ' ') {
        ++spaces;
        lastSpace = i;
      }
      if (width < maxWidth) continue;
      if (lastSpace >= 0) {
        text[lastSpace] = '\r';
        rewritten = true;
        break;
      }
      if (i > start) {
        width = before;
        end = LineEnd::kWrapped;
        break;
      }
    }
    if (rewritten) continue;
    line->start = start;
    line->length = i - start;
    line->width = width;
    line->spaces = end == LineEnd::kSoft ? spaces : 0;
    return end;
  }
}

}  // namespace

void LayOutText(char* text, const int32_t advances[256], int32_t maxWidth, int32_t startWidth,
                TextLayout* out) {
  out->lineCount = 0;
  out->widest = 0;
  out->cut = false;
  int32_t start = 0;
  while (out->lineCount < kMaxTextLines) {
    TextLine* line = &out->lines[out->lineCount++];
    const LineEnd end = ScanLine(text, start, advances, maxWidth, startWidth, line);
    if (line->width > out->widest) out->widest = line->width;
    if (end == LineEnd::kText) return;
    start = line->start + line->length + (end == LineEnd::kWrapped ? 0 : 1);
  }
  out->cut = true;
}

int32_t AlignedTextWidth(const TextLayout& layout, int align, int32_t maxWidth, bool outlined) {
  int32_t w = layout.widest;
  if (align == kTextAlignJustify) w = Saturated(int64_t(maxWidth > w ? maxWidth : w) + 1);
  if (outlined) w += 4;
  return w;
}

int32_t LinePenX(const TextLine& line, int align, int32_t textWidth, bool outlined) {
  const int32_t x = align == kTextAlignCentre ? (textWidth - line.width) / 2 : 0;
  return outlined ? x + 2 : x;
}

int32_t JustifySpace(int32_t* acc, int32_t gap, int32_t spaces) {
  if (spaces <= 0) return 0;
  const int64_t sum = *acc + int64_t(gap) * 100 / spaces;
  *acc = int32_t(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
  if (*acc <= 0) return 0;
  const int32_t px = *acc / 100;
  *acc %= 100;
  return px;
}

int32_t TextLineAdvance(int32_t glyphHeight, int32_t lineAdvance) {
  const int64_t advance = lineAdvance == -1 ? glyphHeight : int64_t(glyphHeight) + lineAdvance;
  return advance < 1 ? 1 : Saturated(advance);
}
