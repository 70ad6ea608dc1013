// The built-in 8x8 font of the debug text and the critical-error screen:
// 256 glyphs in code page 437 order (glyph 65 is 'A', glyph 0 is empty),
// 8 bytes a glyph, one byte a row from the top, the leftmost pixel in the
// most significant bit. Read-only data of the module.
#pragma once

#include <cstdint>

constexpr int kDebugGlyphSize = 8;

// The 8 row bytes of a glyph.
const uint8_t* DebugGlyph(uint8_t code);
