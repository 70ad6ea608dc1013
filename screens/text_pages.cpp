/*
 * Cuts a long text into pages and renders them. RenderPage copies the text from the page's offset
 * onward, because wrapping and cutting both write into their buffer; WrapAndCut then shortens the
 * copy and reports where the rest begins. Passing nextOffset back in gives the following page,
 * until it is -1.
 */
#include "screens/text_pages.h"

#include "engine/heap.h"
#include "engine/heap_object.h"
#include "engine/string_util.h"
#include "gfx/font.h"
#include "gfx/text_layout.h"

int CutAtLine(char* text, int n, int32_t* length) {
  int breaks = 0;
  int32_t i = 0;
  for (; text[i] != 0; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    if (++breaks < n || n < 1) continue;
    text[i] = 0;
    *length = i + 1;
    return 1;
  }
  *length = i + 1;
  return 0;
}

namespace {

// The caller deletes the layout (HeapDelete).
TextLayout* LayOut(const Font* font, char* text, int32_t maxWidth) {
  int32_t advances[256];
  for (int c = 0; c < 256; ++c) advances[c] = font->Advance(uint8_t(c));
  TextLayout* layout = HeapNew<TextLayout>();
  LayOutText(text, advances, maxWidth, 0, layout);
  return layout;
}

}  // namespace

void WrapInPlace(const Font* font, char* text, int32_t maxWidth) {
  if (font != nullptr) HeapDelete(LayOut(font, text, maxWidth));
}

int32_t WrapAndCut(const Font* font, char* text, int32_t maxWidth, int lines) {
  int32_t length = 0;
  if (font == nullptr) return CutAtLine(text, lines, &length) ? length : -1;
  TextLayout* layout = LayOut(font, text, maxWidth);
  int32_t next = -1;
  // A text that just fills the page is not cut and keeps -1, so no empty page follows it.
  if (lines >= 1 && layout->lineCount > lines) {
    const TextLine& last = layout->lines[lines - 1];
    next = layout->lines[lines].start;
    text[last.start + last.length] = 0;
  }
  HeapDelete(layout);
  return next;
}

TextPage RenderPage(Font* font, const char* text, int32_t offset, int lines, int32_t maxWidth) {
  char* copy = DupString(text + offset);
  const int32_t rest = WrapAndCut(font, copy, maxWidth, lines);
  // The rest counts from the start of the copy: offset 40 and rest 25 give 65 in the full text.
  TextPage page{nullptr, rest < 0 ? -1 : offset + rest};
  if (copy[0] != 0 && font != nullptr) {
    page.sprite = font->CreateTextSprite(copy, maxWidth, 0, 0, kOutlineNone, kTextAlignLeft, -1, 0);
  }
  MemFree(copy);
  return page;
}
