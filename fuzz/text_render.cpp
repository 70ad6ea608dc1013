// Renders arbitrary texts with arbitrary wrap widths, spacings and options:
// every write must stay inside the text's bitmap, and the font and the text
// sprite give back everything they took. The first six bytes choose the
// options, the rest is the text (up to its first NUL). Seeds:
// fuzz/corpus/fuzz_text_render/.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/heap.h"
#include "gfx/font.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "host/bound_module.h"
#include "tests/support/glyph_sheet.h"

namespace {

Font* TheFont() {
  static host::BoundModule module(32u << 20);
  static Font* font = [] {
    CreateResourceCaches(nullptr);
    const std::string chars = testfont::PrintableCharacters();
    testfont::RegisterGlyphSheet("fuzz/font.spr", chars, 10);
    Font* f = new Font;
    f->ParseGlyphs("fuzz/font.spr", chars.c_str());
    return f;
  }();
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  Font* font = TheFont();
  const size_t before = HeapAllocated();
  font->charDist = int8_t(data[0]) / 8;
  font->mode = data[1] & 7;
  const int32_t maxWidth = int32_t(data[2]) * 2 - 20;
  const int align = data[3] & 3;
  const int outline = (data[3] >> 2) & 7;
  const int32_t lineAdvance = int8_t(data[4]) / 4;
  const int doColour = data[5] & 1;
  const std::string text(reinterpret_cast<const char*>(data) + 6, size - 6);
  Sprite* s = font->CreateTextSprite(text.c_str(), maxWidth, doColour, 0x3080F0, outline, align,
                                     lineAdvance, 0);
  delete s;
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  return 0;
}
