// A font's glyph sheet made in code, for benchmarks and fuzz targets that
// render text without a data archive: glyphs of 4 to 7 pixels for the given
// characters, cut by separator columns (0x07E0) on the key colour, one frame
// of `rows` rows. Registered in the global caches (create them first) as a
// sprite definition under `name`, so Font::ParseGlyphs finds it. withAlpha
// gives it an alpha plane (opaque ink, transparent elsewhere), as the
// sheets of ALPHA fonts have.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_def_cache.h"

namespace testfont {

constexpr uint16_t kSeparator = 0x07E0;

// The printable ASCII characters but the space, which takes 'e's glyph.
inline std::string PrintableCharacters() {
  std::string chars;
  for (int c = 33; c < 127; ++c) chars += char(c);
  return chars;
}

inline void RegisterGlyphSheet(const char* name, const std::string& chars, int rows, bool withAlpha = false) {
  int width = 1;
  for (size_t i = 0; i < chars.size(); ++i) width += 4 + int(i % 4) + 1;
  Bitmap* b = Bitmap::Create(width, rows, withAlpha ? Bitmap::kWithAlpha : 0);
  for (int y = 0; y < rows; ++y) {
    uint16_t* row = b->Row(y);
    int x = 0;
    row[x] = kSeparator;
    for (size_t i = 0; i < chars.size(); ++i) {
      const int w = 4 + int(i % 4);
      for (int k = 1; k <= w; ++k) row[x + k] = ((k + y) % 3 == 0) ? 0xF81F : 0xFFFF;
      x += w + 1;
      row[x] = kSeparator;
    }
    if (uint8_t* alpha = b->AlphaRow(y)) {
      for (int k = 0; k < width; ++k) alpha[k] = row[k] == 0xFFFF ? 32 : 0;
    }
  }
  gBitmapCache->AddUnnamed(b);
  SpriteDef* def = new SpriteDef(gBitmapCache);
  def->bitmap = b;
  gSpriteDefCache->AddUnnamed(def);
  gSpriteDefCache->Rename(def, name);
}

}  // namespace testfont
