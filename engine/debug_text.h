// Debug text straight into the launcher's frame buffer with the built-in
// 8x8 font: white on black glyphs, no rotation, rows of the debug row width
// (320, or 480 once the surface runs a 480-wide direct display). Every write
// is clipped to the frame buffer that EngineGlobals describes; nothing is
// drawn while there is none. Valid only while a launcher command runs.
#pragma once

#include <cstdint>

constexpr int kDebugRowWidthNarrow = 320;
constexpr int kDebugRowWidthWide = 480;
constexpr int kDebugLineHeight = 12;

int DebugRowWidth();
// Values below 8 are refused (the row width divides positions).
void SetDebugRowWidth(int pixels);

// Draws glyph `code` with its top-left pixel at (x, y).
void DebugDrawChar(int x, int y, uint8_t code);
// printf-style; character i goes to p = x + 8i: column p mod W, 12 x (p / W)
// pixels below y. Control characters draw as their glyphs. The formatted
// text is cut at 1023 characters.
void DebugPrintAt(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The frame buffer as rows of the debug row width: pixel (x, y) is at
// index y * W + x and exists when x < W and the index is below count.
struct DebugCanvas {
  uint16_t* pixels;  // null when there is no frame buffer
  uint32_t count;
  int width;
  static DebugCanvas Current();
  void Put(int x, int y, uint16_t value) const;
};
