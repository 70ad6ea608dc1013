// Where the letters of a text effect stand, and where a text wraps, as pure
// functions: letter spacing from glyph widths (unzoomed and zoomed), and
// the break of a long text at spaces. Sums are taken in 64 bits and kept
// within the int32 range, so spacings from the file cannot wrap. Pixels.
#pragma once

#include <cstdint>

// int32 value of a 64-bit sum, clamped.
int32_t ClampToInt32(int64_t v);

// Half the gap a letter of this width takes in a row:
// (extraCharDist - charDist + width) / 2, truncated toward zero.
int32_t LetterHalfWidth(int32_t extraCharDist, int32_t charDist, int32_t width);
// The same scaled by a zoom (1024 = 100 %): (... x zoom) >> 11.
int32_t ZoomedLetterHalfWidth(int32_t extraCharDist, int32_t charDist, int32_t width, uint32_t zoom);
// The next letter's offset: previous offset plus both half widths.
int32_t NextLetterOffset(int32_t previous, int32_t previousHalf, int32_t ownHalf);

// Breaks a text into lines in place: each byte counts charWidth pixels, and
// when a line's width reaches wrapWidth its last space becomes '\n' and the
// count restarts after it. A line without a space is not broken; '\n' and
// '\r' already in the text start a new line. Nothing happens for
// wrapWidth <= 0.
void BreakAtSpaces(char* text, int32_t charWidth, int32_t wrapWidth);
