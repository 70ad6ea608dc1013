// Font: a bitmap font read from "fonts/<name>.fnt". Its glyph sheet is a
// sprite whose frames hold the glyphs side by side on one row, cut by
// columns of the separator colour; a Chars file lists the sheet's characters
// in order. A font never draws into a layer: CreateTextSprite renders a whole
// text (wrapped, aligned, coloured, outlined) into a new bitmap and returns a
// new sprite showing it, which the caller places and deletes. Owned by
// whoever loaded it; owns its glyph sheet sprite. Sizes are in pixels.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class Bitmap;
class Sprite;

// The background of rendered texts.
enum FontMode : int32_t {
  kFontNormal = 1,   // the separator colour
  kFontLights = 2,   // black
  kFontMagenta = 3,  // the key colour 0xF81F
  kFontAlpha = 4,    // the separator colour over a transparent alpha plane
};

enum TextOutline : int {
  kOutlineNone = 0,
  kOutlineBlack = 1,
  kOutlineWhite = 2,
  kOutlineDerived = 3,  // light around dark text, dark around light text
};

// Colours of the arguments are 24-bit: red in bits 0-7, green 8-15, blue 16-23.
uint16_t Rgb565OfBgr(uint32_t colour);
// The outline that stands out against a text of that colour.
uint16_t DerivedOutlineColour(uint32_t colour);

class Font : public HeapObject {
 public:
  Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();
  // Deletes the glyph sheet sprite; the font then has no glyphs to draw.
  void Unload();

  // 1 when every character of the Chars file got a glyph, else 0 (a partly
  // loaded font: the rest have width 0). A missing .fnt, Chars or sheet
  // file, or an empty Chars or Sprite key, is the fatal "Failed to open
  // file" message.
  int Load(const char* name);
  // Loads the sheet (mandatory) and gives the characters, in order, the
  // glyphs between separator columns of its first frame; the space takes the
  // glyph of each 'e' or '1'. 1 when the list ran out before the columns.
  int ParseGlyphs(const char* spriteName, const char* chars);

  // A new sprite over a new bitmap of the text, in no layer, with the glyph
  // sheet's flags. maxWidth wraps; doColour draws in colour (24-bit, see
  // above), which a font with doColor overrides; outline is a TextOutline,
  // align a TextAlign; lineAdvance -1 spaces lines by the glyph height, any
  // other value adds to it. inPlace 0 renders a private copy; otherwise the
  // text, which must then be writable, receives the breaks as '\r'. Draws
  // the glyphs of the sheet's current frame; at most 256 lines.
  Sprite* CreateTextSprite(const char* text, int32_t maxWidth, int doColour, uint32_t colour,
                           int outline, int align, int32_t lineAdvance, int inPlace);
  // The same on a copy; with inPlace the copy's breaks are copied back into
  // text (same length).
  Sprite* CreateTextSpriteCopy(const char* text, int32_t maxWidth, int doColour, uint32_t colour,
                               int outline, int align, int32_t lineAdvance, int inPlace);

  // Glyph width of a byte (0 without a glyph), and the pen's advance after
  // it: width + charDist, never below 0.
  int32_t GlyphWidth(uint8_t c) const;
  int32_t Advance(uint8_t c) const;
  // The height of a glyph: one frame of the sheet, 0 without one.
  int32_t GlyphHeight() const;

  // (start column << 16) | end column, end exclusive; 0 = no glyph.
  uint32_t glyphs[256];
  uint16_t separatorColour = 0;
  int32_t mode = 0;     // FontMode; any other value draws like kFontNormal
  int32_t doColor = 0;  // non-zero: every text in `color`
  int32_t color = 0;    // RGB565
  Sprite* glyphSprite = nullptr;
  int32_t charDist = 0;  // added to every advance; may be negative

 private:
  Bitmap* NewTextBitmap(int32_t width, int32_t height) const;
};
