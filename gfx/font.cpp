/*
 * Reads a bitmap font and renders whole texts into sprites. Load takes the settings from the font
 * file and hands the sheet to ParseGlyphs, which fills the glyphs table that widths, layout and
 * painting share. CreateTextSprite then settles the colours, lays out the lines, sizes the bitmap
 * from that layout, paints the glyphs, adds the outline and wraps the bitmap in a sprite. A font
 * has to be loaded before its texts show anything; without a sheet the painter copies nothing.
 */
#include "gfx/font.h"

#include <cstdio>
#include <cstring>

#include "engine/critical_error.h"
#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/string_util.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/pixel_ops.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/text_layout.h"

namespace {

constexpr char kFontPathFormat[] = "fonts/%s.fnt";
constexpr size_t kFontPathSize = 256;
constexpr int32_t kOutlineMargin = 2;
constexpr int32_t kMaxColumn = 0xFFFF;  // glyph columns are 16-bit fields

uint32_t GlyphStart(uint32_t glyph) { return glyph >> 16; }
uint32_t GlyphEnd(uint32_t glyph) { return glyph & 0xFFFF; }

// The 24-bit argument colour of an RGB565 value, each channel widened by
// repeating its top bits.
uint32_t BgrOf565(uint16_t p) {
  const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
  // 0xF800 has r = 31, which becomes 31 << 3 | 31 >> 2 = 248 | 7 = 255, so full red stays full
  // instead of ending at 248.
  return (r << 3 | r >> 2) | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2) << 16;
}

// What a text is drawn in: the glyphs' own pixels or one colour, and the
// outline ring, if any.
struct TextInk {
  bool colouring = false;
  uint16_t text = 0;
  bool outlined = false;
  uint16_t outline = 0;
};

uint16_t OutlineColour(int outline, bool haveColour, uint32_t colour) {
  if (outline == kOutlineWhite) return 0xFFFF;
  if (outline == kOutlineDerived && haveColour) return DerivedOutlineColour(colour);
  return 0;  // black, also for a derived outline of a text without a colour
}

TextInk ResolveInk(const Font& font, int doColour, uint32_t colour, int outline) {
  TextInk ink;
  ink.outlined = outline == kOutlineBlack || outline == kOutlineWhite || outline == kOutlineDerived;
  if (doColour) {
    ink.colouring = true;
    ink.text = Rgb565OfBgr(colour);
    ink.outline = OutlineColour(outline, true, colour);
  } else {
    // Without a colour of the caller's the ring stands out against the
    // font's own colour, when it has one.
    ink.outline = OutlineColour(outline, font.doColor != 0, BgrOf565(uint16_t(font.color)));
  }
  // Comes after the caller's colour so that the font's own one wins for the text.
  if (font.doColor) {
    ink.colouring = true;
    ink.text = uint16_t(font.color);
  }
  return ink;
}

// Copies glyphs of the sheet's current frame into a text bitmap; every write
// is clipped to the bitmap and every read to the sheet.
class GlyphPainter {
 public:
  GlyphPainter(const Font& font, const TextInk& ink, Bitmap* target) : ink_(ink), target_(target) {
    separator_ = font.separatorColour;
    const Sprite* sheet = font.glyphSprite;
    sheet_ = sheet != nullptr ? sheet->GetBitmap() : nullptr;
    if (sheet_ == nullptr || sheet_->width <= 0) return;
    // frameOffset counts pixels from the sheet's start, so dividing by the width gives the frame's
    // first row: offset 3200 on a 200-wide sheet is row 16.
    frameTop_ = int32_t(sheet->frameOffset / uint32_t(sheet_->width));
    rows_ = sheet->h;
    if (frameTop_ > sheet_->height) frameTop_ = sheet_->height;
    if (rows_ > sheet_->height - frameTop_) rows_ = sheet_->height - frameTop_;
    copyAlpha_ = font.mode == kFontAlpha && sheet_->HasAlpha() && target_->HasAlpha();
  }

  void Paint(uint32_t glyph, int32_t x, int32_t y) const {
    if (sheet_ == nullptr) return;
    int32_t from = int32_t(GlyphStart(glyph)), to = int32_t(GlyphEnd(glyph));
    if (to > sheet_->width) to = sheet_->width;
    // Columns of the glyph that land inside the target.
    if (x + (to - from) > target_->width) to = from + (target_->width - x);
    // Columns left of the target are skipped in the sheet too: glyph columns 10 to 18 at x = -3
    // are read from 13 on and land at 0. A glyph wholly outside ends with to <= from.
    if (x < 0) {
      from -= x;
      x = 0;
    }
    if (to <= from) return;
    for (int32_t r = 0; r < rows_; ++r) {
      const int32_t ty = y + r;
      if (ty < 0 || ty >= target_->height) continue;
      PaintRow(frameTop_ + r, ty, from, to, x);
    }
  }

 private:
  void PaintRow(int32_t sy, int32_t ty, int32_t from, int32_t to, int32_t x) const {
    const uint16_t* src = sheet_->Row(sy) + from;
    uint16_t* dst = target_->Row(ty) + x;
    const int32_t n = to - from;
    for (int32_t i = 0; i < n; ++i) {
      // Separator pixels inside a glyph are left out, so the background NewTextBitmap filled in
      // shows through.
      if (src[i] != separator_) dst[i] = ink_.colouring ? ink_.text : src[i];
    }
    if (copyAlpha_) memcpy(target_->AlphaRow(ty) + x, sheet_->AlphaRow(sy) + from, size_t(n));
  }

  const TextInk& ink_;
  Bitmap* target_;
  const Bitmap* sheet_ = nullptr;
  uint16_t separator_ = 0;
  int32_t frameTop_ = 0;
  int32_t rows_ = 0;
  bool copyAlpha_ = false;
};

// Where the drawing pass puts the lines.
struct LinePlacement {
  int align;
  int32_t maxWidth;   // justified lines widen towards it
  int32_t textWidth;  // centred lines centre in it
  int32_t advance;    // between line tops
  bool outlined;
};

// The drawing pass, from the layout's own lines: it draws exactly the lines
// the bitmap was sized for.
void DrawLines(const Font& font, const char* text, const TextLayout& layout, const GlyphPainter& painter,
               const LinePlacement& place) {
  int32_t y = place.outlined ? kOutlineMargin : 0;
  for (int32_t l = 0; l < layout.lineCount; ++l, y += place.advance) {
    const TextLine& line = layout.lines[l];
    int32_t x = LinePenX(line, place.align, place.textWidth, place.outlined);
    const bool justify = place.align == kTextAlignJustify && line.spaces != 0;
    int32_t acc = 0;
    for (int32_t i = 0; i < line.length; ++i) {
      const uint8_t c = uint8_t(text[line.start + i]);
      if (c == ' ') {
        if (justify) x += JustifySpace(&acc, place.maxWidth - line.width, line.spaces);
      } else {
        painter.Paint(font.glyphs[c], x, y);
      }
      // The same Advance the layout measured with; a different step here would let lines run past
      // the width the bitmap was sized for.
      x += font.Advance(c);
    }
  }
}

// Looks at the rows of the first frame only, since Row counts from the sheet's top; further frames
// must share its glyph columns.
bool IsSeparatorColumn(const Bitmap* sheet, int32_t x, int32_t rows, uint16_t separator) {
  for (int32_t y = 0; y < rows; ++y) {
    if (sheet->Row(y)[x] != separator) return false;
  }
  return true;
}

IniFile* OpenFontFile(const char* name, char (&path)[kFontPathSize]) {
  // snprintf returns the length it needed: the fixed part is 10 characters, so a name of 245 still
  // fits with its terminator and one of 246 does not.
  const int n = snprintf(path, sizeof path, kFontPathFormat, name != nullptr ? name : "");
  IniFile* ini = new IniFile;
  ini->DefineSymbol("NORMAL", kFontNormal);
  ini->DefineSymbol("LIGHTS", kFontLights);
  ini->DefineSymbol("MAGENTA", kFontMagenta);
  ini->DefineSymbol("ALPHA", kFontAlpha);
  // A name too long for the path is no file of the archive.
  if (n < 0 || size_t(n) >= sizeof path || ini->Load(path) == 0) FailedToOpenFile(path);
  return ini;
}

// The Chars file whole, zero-terminated; the caller frees it.
char* LoadChars(IniFile* ini, const char* fontPath) {
  const char* name = ini->GetStringPtr("", "Chars", nullptr);
  if (name[0] == 0) FailedToOpenFile(fontPath);
  void* data = nullptr;
  uint32_t size = 0;
  if (gFileSystem == nullptr || gFileSystem->LoadFile(name, &data, &size) != 0) FailedToOpenFile(name);
  return static_cast<char*>(data);
}

}  // namespace

uint16_t Rgb565OfBgr(uint32_t colour) {
  return Pack565(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

uint16_t DerivedOutlineColour(uint32_t colour) {
  const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // Green weighs most. Pure red gives 5 * 255 / 19 = 67 and pure blue 53, both above the limit of
  // 51.2, so they get a dark ring; black gives 0 and a light one.
  const uint32_t luminance = (5 * r + 10 * g + 4 * b) / 19;
  if (luminance * 100 < 5120) return Pack565((r >> 3) + 224, (g >> 3) + 224, (b >> 3) + 224);
  return uint16_t((r >> 6) << 11 | (g >> 5) << 5 | (b >> 6));
}

Font::Font() { memset(glyphs, 0, sizeof glyphs); }

Font::~Font() { Unload(); }

// The glyphs table stays, so widths are still measured, but GlyphHeight turns 0 and nothing is
// painted.
void Font::Unload() {
  delete glyphSprite;
  glyphSprite = nullptr;
}

int Font::Load(const char* name) {
  Unload();
  char path[kFontPathSize];
  IniFile* ini = OpenFontFile(name, path);
  char* chars = LoadChars(ini, path);
  mode = ini->GetInt(0, "Mode", nullptr);
  doColor = ini->GetInt(0, "DoColor", nullptr);
  color = ini->GetInt(0, "Color", nullptr);
  charDist = ini->GetInt(0, "CharDist", nullptr);
  const char* sheet = ini->GetStringPtr("", "Sprite", nullptr);
  if (sheet[0] == 0) FailedToOpenFile(path);
  const int result = ParseGlyphs(sheet, chars);
  MemFree(chars);
  delete ini;
  return result;
}

int Font::ParseGlyphs(const char* spriteName, const char* chars) {
  Unload();
  glyphSprite = new Sprite();
  if (glyphSprite->Load(spriteName, true) == 0) FailedToOpenFile(spriteName);
  const Bitmap* sheet = glyphSprite->GetBitmap();
  const int32_t rows = glyphSprite->h;
  // The top-left pixel defines the separator colour, so a sheet has to start with one.
  separatorColour = sheet->width > 0 && sheet->height > 0 ? sheet->PixelAt(0, 0) : 0;
  memset(glyphs, 0, sizeof glyphs);
  if (sheet->width < 2) return 0;
  if (chars == nullptr || chars[0] == 0) return 1;
  const int32_t columns = sheet->width < kMaxColumn ? sheet->width : kMaxColumn;
  int32_t prevSep = -1;
  bool inGlyphs = false;  // set by the first column that is not a separator
  for (int32_t x = 1; x < columns; ++x) {
    if (!IsSeparatorColumn(sheet, x, rows, separatorColour)) {
      inGlyphs = true;
      continue;
    }
    // A separator right after another closes no glyph. With separators at columns 0, 1 and 6 the
    // glyph covers columns 2 to 5 and is stored as 2 << 16 | 6. The last glyph needs a separator
    // behind it too, or its character is left without a width.
    if (inGlyphs && x != prevSep + 1) {
      const uint8_t c = uint8_t(*chars++);
      glyphs[c] = uint32_t(prevSep + 1) << 16 | uint32_t(x);
      // Only the width matters, since DrawLines never paints a space. The later of 'e' and '1'
      // wins, and also replaces a glyph the list gave to the space earlier.
      if (c == 'e' || c == '1') glyphs[uint8_t(' ')] = glyphs[c];
      if (*chars == 0) return 1;
    }
    prevSep = x;
  }
  return 0;
}

int32_t Font::GlyphWidth(uint8_t c) const {
  const uint32_t g = glyphs[c];
  return GlyphEnd(g) > GlyphStart(g) ? int32_t(GlyphEnd(g) - GlyphStart(g)) : 0;
}

int32_t Font::Advance(uint8_t c) const {
  // Summed in 64 bits so that an extreme charDist cannot overflow before the clamp. A width of 3
  // with charDist -5 gives 0; a byte without a glyph still advances by a positive charDist.
  const int64_t a = int64_t(GlyphWidth(c)) + charDist;
  return int32_t(a < 0 ? 0 : a > kMaxTextExtent ? kMaxTextExtent : a);
}

int32_t Font::GlyphHeight() const {
  return glyphSprite != nullptr && glyphSprite->GetBitmap() != nullptr ? glyphSprite->h : 0;
}

Bitmap* Font::NewTextBitmap(int32_t width, int32_t height) const {
  Bitmap* b = Bitmap::Create(width, height, mode == kFontAlpha ? Bitmap::kWithAlpha : 0);
  uint16_t fill = separatorColour;
  if (mode == kFontLights) fill = 0;
  if (mode == kFontMagenta) fill = kKeyColor;
  const size_t area = size_t(b->width) * size_t(b->height);
  for (size_t i = 0; i < area; ++i) b->pixels[i] = fill;
  if (b->alpha != nullptr) memset(b->alpha, 0, area);
  return b;
}

Sprite* Font::CreateTextSprite(const char* text, int32_t maxWidth, int doColour, uint32_t colour,
                               int outline, int align, int32_t lineAdvance, int inPlace) {
  char empty[1] = {0};
  char* work = text == nullptr ? empty : inPlace ? const_cast<char*>(text) : DupString(text);
  const TextInk ink = ResolveInk(*this, doColour, colour, outline);

  int32_t advances[256];
  for (int c = 0; c < 256; ++c) advances[c] = Advance(uint8_t(c));
  TextLayout* layout = HeapNew<TextLayout>();
  LayOutText(work, advances, maxWidth, ink.outlined ? kOutlineMargin : 0, layout);

  const LinePlacement place{align, maxWidth, AlignedTextWidth(*layout, align, maxWidth, ink.outlined),
                            TextLineAdvance(GlyphHeight(), lineAdvance), ink.outlined};
  // Three lines with an advance of 12 and an outline need 3 * 12 + 2 * 2 = 40 rows.
  const int32_t height = layout->lineCount * place.advance + (ink.outlined ? 2 * kOutlineMargin : 0);
  Bitmap* bitmap = NewTextBitmap(place.textWidth + 2, height);
  DrawLines(*this, work, *layout, GlyphPainter(*this, ink, bitmap), place);
  if (ink.outlined) {
    // Runs after all lines are drawn, and the second pass works on the result of the first;
    // kOutlineMargin leaves the room.
    bitmap->MakeOutline(ink.outline);
    bitmap->MakeOutline(ink.outline);
  }

  Sprite* sprite = new Sprite();
  if (gBitmapCache != nullptr) gBitmapCache->AddUnnamed(bitmap);
  sprite->SetBitmap(bitmap);
  // Has to follow SetBitmap: this method's hold on the cached bitmap may end only once the sprite
  // has it.
  if (gBitmapCache != nullptr) gBitmapCache->Release(bitmap);
  // Layers choose a blitter by flags, so the text is drawn the way the sheet would be.
  if (glyphSprite != nullptr) sprite->SetFlagsRaw(glyphSprite->flags);
  HeapDelete(layout);
  if (work != text && work != empty) MemFree(work);
  return sprite;
}

Sprite* Font::CreateTextSpriteCopy(const char* text, int32_t maxWidth, int doColour, uint32_t colour,
                                   int outline, int align, int32_t lineAdvance, int inPlace) {
  char* copy = DupString(text != nullptr ? text : "");
  // Passing 1 renders straight from copy instead of duplicating it again, and leaves the breaks in
  // it for the copy back.
  Sprite* sprite = CreateTextSprite(copy, maxWidth, doColour, colour, outline, align, lineAdvance, 1);
  if (inPlace && text != nullptr) CopyString(copy, const_cast<char*>(text));
  MemFree(copy);
  return sprite;
}
