// Paging of long texts for the dialogue and story screens: a page is the
// rest of a text from an offset, wrapped by a font and cut after a number
// of line breaks. Wrapping in place only turns blanks into '\r', so an
// offset into the wrapped copy is an offset into the original text.
#pragma once

#include <cstdint>

class Font;
class Sprite;

// Counts CR and LF (each one break) up to the NUL. With n breaks or more
// it writes a NUL over the n-th, sets *length to its position + 1 and
// returns 1; otherwise *length is the text's length + 1 and it returns 0.
// n below 1 never cuts.
int CutAtLine(char* text, int n, int32_t* length);

// The font's line breaks written into text (blanks become '\r') for lines
// of at most maxWidth pixels, without rendering. Nothing without a font.
void WrapInPlace(const Font* font, char* text, int32_t maxWidth);

// WrapInPlace, then the text ends after `lines` lines: returns where the
// next line starts (the rest), or -1 when the text has no more lines. A
// word too wide for a line breaks without a break character, so lines are
// counted by the layout; with break characters only this is CutAtLine.
// Without a font, CutAtLine.
int32_t WrapAndCut(const Font* font, char* text, int32_t maxWidth, int lines);

struct TextPage {
  Sprite* sprite;       // the rendered page, in no layer; null for an empty page
  int32_t nextOffset;   // where the next page starts, or -1 after the last
};

// The page of lines at most `lines` long starting at text + offset: wrapped
// at maxWidth, cut, rendered in the font's own colour at that width.
TextPage RenderPage(Font* font, const char* text, int32_t offset, int lines, int32_t maxWidth);
