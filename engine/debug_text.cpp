/*
 * Turns formatted text into 8x8 cells and writes them pixel by pixel through DebugCanvas::Put,
 * which does the clipping. DebugPrintAt and DebugDrawChar take a new canvas from the launcher's
 * globals on each call, so a changed frame buffer or row width shows in the next call.
 */
#include "engine/debug_text.h"

#include <cstdarg>
#include <cstdio>

#include "engine/debug_font.h"
#include "engine/host_addr.h"
#include "engine/launcher.h"

namespace {
int gDebugRowWidth = kDebugRowWidthNarrow;
constexpr int kMaxText = 1024;
}  // namespace

int DebugRowWidth() { return gDebugRowWidth; }

void SetDebugRowWidth(int pixels) {
  if (pixels >= kDebugGlyphSize) gDebugRowWidth = pixels;
}

DebugCanvas DebugCanvas::Current() {
  DebugCanvas c{nullptr, 0, gDebugRowWidth};
  if (Globals() == nullptr) return c;
  c.pixels = static_cast<uint16_t*>(HostPtr(GlobalU32(eg::kFrameBuffer)));
  if (c.pixels != nullptr) {
    c.count = uint32_t(uint64_t(GlobalU32(eg::kScreenWidth)) * GlobalU32(eg::kScreenHeight));
  }
  return c;
}

// A pixel beyond the row's end would land on the next row's left edge; it is
// dropped instead, like one below the buffer.
void DebugCanvas::Put(int x, int y, uint16_t value) const {
  if (pixels == nullptr || x < 0 || y < 0 || x >= width) return;
  // Computed in 64 bits so that a large y cannot wrap back below count.
  const uint64_t index = uint64_t(y) * uint64_t(width) + uint64_t(x);
  if (index < count) pixels[index] = value;
}

namespace {
void DrawGlyph(const DebugCanvas& canvas, int x, int y, uint8_t code) {
  const uint8_t* glyph = DebugGlyph(code);
  for (int row = 0; row < kDebugGlyphSize; ++row) {
    for (int col = 0; col < kDebugGlyphSize; ++col) {
      // Column 0 tests bit 0x80 and column 7 bit 0x01; clear bits are written as black, covering
      // what was there.
      const bool set = (glyph[row] & (0x80 >> col)) != 0;
      canvas.Put(x + col, y + row, set ? 0xFFFF : 0x0000);
    }
  }
}
}  // namespace

void DebugDrawChar(int x, int y, uint8_t code) { DrawGlyph(DebugCanvas::Current(), x, y, code); }

void DebugPrintAt(int x, int y, const char* format, ...) {
  char text[kMaxText];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);

  const DebugCanvas canvas = DebugCanvas::Current();
  if (canvas.pixels == nullptr) return;
  const int64_t w = canvas.width;
  for (int i = 0; text[i] != '\0'; ++i) {
    const int64_t p = int64_t(x) + int64_t(kDebugGlyphSize) * i;
    // Floor division, so that a negative x stays left of the row.
    const int64_t line = p >= 0 ? p / w : -((-p + w - 1) / w);
    // For p = -8 and a width of 320 the line is -1 and the column 312.
    const int64_t column = p - line * w;
    const int64_t top = int64_t(y) + kDebugLineHeight * line;
    if (top > INT32_MAX || top < INT32_MIN) break;
    DrawGlyph(canvas, int(column), int(top), uint8_t(text[i]));
  }
}
