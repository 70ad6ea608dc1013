/*
 * Computes letter offsets from half widths and wraps text by overwriting spaces, keeping no state
 * between calls.
 */
#include "ui/text_effect_layout.h"

int32_t ClampToInt32(int64_t v) {
  return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

int32_t LetterHalfWidth(int32_t extraCharDist, int32_t charDist, int32_t width) {
  return ClampToInt32((int64_t(extraCharDist) - charDist + width) / 2);
}

int32_t ZoomedLetterHalfWidth(int32_t extraCharDist, int32_t charDist, int32_t width, uint32_t zoom) {
  // The span kept within int32 makes the product fit 64 bits; the shift
  // floors like the 32-bit rule it stands for.
  const int64_t span = ClampToInt32(int64_t(extraCharDist) - charDist + width);
  // The shift by 11 halves and divides by 1024 at once: a span of 8 gives 4 at zoom 1024 and 8 at
  // zoom 2048.
  return ClampToInt32((span * int64_t(zoom)) >> 11);
}

int32_t NextLetterOffset(int32_t previous, int32_t previousHalf, int32_t ownHalf) {
  return ClampToInt32(int64_t(previous) + previousHalf + ownHalf);
}

void BreakAtSpaces(char* text, int32_t charWidth, int32_t wrapWidth) {
  if (text == nullptr || wrapWidth <= 0) return;
  int64_t width = 0;
  char* lastSpace = nullptr;  // of the current line
  for (char* p = text; *p != '\0'; ++p) {
    if (*p == '\n' || *p == '\r') {
      width = 0;
      lastSpace = nullptr;
      continue;
    }
    if (*p == ' ') lastSpace = p;
    width += charWidth;
    if (width < wrapWidth || lastSpace == nullptr) continue;
    *lastSpace = '\n';
    // Bytes after the space already belong to the new line: "ab cd" at 10 per byte and wrap 40
    // breaks at 'c', which leaves 10.
    width = int64_t(p - lastSpace) * charWidth;
    lastSpace = nullptr;
  }
}
