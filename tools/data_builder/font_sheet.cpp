/*
 * Draws a font as one wide picture: a row of glyphs with a separator column before, between and
 * after them, repeated downwards once per ink. The header text is read first, then the glyph art
 * and the character list it names. Coverage masks are made once and measured to fix the picture's
 * width, and the same masks are then coloured for every ink. A last pass confirms that the
 * separator colour appears only in its own columns.
 */
#include "tools/data_builder/font_sheet.h"

#include <set>

#include "tools/data_builder/bmp_encode.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/recipe.h"

namespace databuild {
namespace {

struct SheetHeader {
  std::string glyphs, chars;
  int depth = 16, scale = 1;
  int pitch = 0;  // every glyph's cell this wide (fixed pitch), 0 = its own width
  bool smooth = false;
  uint32_t separator = 0xFF00FF00u, background = kKeyColour;
  std::vector<uint32_t> inks;
};

// A repeated single-value key replaces the earlier value, whereas repeated ink lines add further
// inks. The depth is not checked here; EncodeBmp refuses a bad one once the picture is built.
SheetHeader ReadSheetHeader(const std::string& text, const std::string& where) {
  SheetHeader s;
  for (const RecipeLine& l : ParseRecipe(text, where)) {
    RecipeReader r(l, where);
    if (l.key == "glyphs") { r.ExpectCount(1, 1); s.glyphs = r.String(0); }
    else if (l.key == "chars") { r.ExpectCount(1, 1); s.chars = r.String(0); }
    else if (l.key == "depth") { r.ExpectCount(1, 1); s.depth = r.Int(0); }
    else if (l.key == "scale") { r.ExpectCount(1, 1); s.scale = r.Int(0); }
    else if (l.key == "smooth") { r.ExpectCount(1, 1); s.smooth = r.Int(0) != 0; }
    else if (l.key == "pitch") { r.ExpectCount(1, 1); s.pitch = r.Int(0); }
    else if (l.key == "separator") { r.ExpectCount(1, 1); s.separator = r.Colour(0); }
    else if (l.key == "background") { r.ExpectCount(1, 1); s.background = r.Colour(0); }
    else if (l.key == "ink") {
      r.ExpectCount(1, 16);
      for (size_t i = 0; i < r.Count(); ++i) s.inks.push_back(r.Colour(i));
    } else {
      r.Fail("unknown key '" + l.key + "'");
    }
  }
  if (s.glyphs.empty() || s.chars.empty() || s.inks.empty())
    throw BuildError(where + ": a sheet needs glyphs, chars and ink");
  if (s.scale < 1 || s.scale > 8) throw BuildError(where + ": scale must be 1..8");
  if (s.pitch < 0 || s.pitch > 64) throw BuildError(where + ": pitch must be 0..64");
  return s;
}

// The glyph's coverage at the sheet's scale: 255 ink, 0 empty, and with
// smoothing a partial value in the inner corners of strokes.
std::vector<uint8_t> Coverage(const GlyphArt& art, unsigned char c, int scale, bool smooth, int* width) {
  // The ink colour given to Render does not matter, as only the alpha of the result is read.
  const Image mask = ScaleSmooth(art.Render(c, 0xFFFFFFFFu), scale);
  *width = mask.width;
  std::vector<uint8_t> cov(mask.argb.size());
  for (size_t i = 0; i < cov.size(); ++i) cov[i] = AlphaOf(mask.argb[i]) ? 255 : 0;
  if (!smooth) return cov;
  // Smoothing reads `cov` and writes `out`, so a pixel softened here cannot cause its neighbours
  // to be softened in turn.
  std::vector<uint8_t> out = cov;
  auto ink = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < mask.width && y < mask.height && cov[size_t(y) * size_t(mask.width) + size_t(x)];
  };
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      if (ink(x, y)) continue;
      // An empty pixel counts as a corner when it has ink beside it and also above or below it; it
      // then gets 96 of 255. Ink on opposite sides alone leaves it empty.
      const bool h = ink(x - 1, y) || ink(x + 1, y), v = ink(x, y - 1) || ink(x, y + 1);
      if (h && v) out[size_t(y) * size_t(mask.width) + size_t(x)] = 96;
    }
  return out;
}

}  // namespace

void CheckCharsFile(const std::string& chars, const std::string& where) {
  // Has to come first, since back() needs a non-empty string.
  if (chars.empty()) throw BuildError(where + ": the Chars file is empty");
  if (chars.back() == '\n' || chars.back() == '\r')
    throw BuildError(where + ": the Chars file must not end in a line break (it would need a glyph)");
  std::set<unsigned char> seen;
  for (unsigned char c : chars) {
    // A space passes this check, which also serves ready-made fonts; BuildFontSheet refuses it
    // separately.
    if (c < ' ' || c > '~') throw BuildError(where + ": the Chars file holds a control or non-ASCII byte");
    if (!seen.insert(c).second) throw BuildError(where + ": '" + std::string(1, char(c)) + "' is listed twice");
  }
}

Picture BuildFontSheet(const std::string& text, const std::string& where, SourceContext& context) {
  const SheetHeader s = ReadSheetHeader(text, where);
  const GlyphArt& art = context.Glyphs(s.glyphs, where);
  const std::string chars = context.Read(s.chars, where);
  CheckCharsFile(chars, s.chars);
  const int frameHeight = art.height() * s.scale;

  // Starts at 1 for the leading separator, and each cell adds its width plus one: glyphs 5 and 7
  // wide make 1 + 6 + 8 = 15, with separators at columns 0, 6 and 14.
  int width = 1;
  std::vector<std::vector<uint8_t>> cover;
  std::vector<int> widths;
  for (unsigned char c : chars) {
    if (c == ' ') throw BuildError(s.chars + ": leave the space out: it takes the width of 'e' or '1'");
    if (!art.Find(c)) throw BuildError(s.chars + ": no glyph art for '" + std::string(1, char(c)) + "' in " + s.glyphs);
    int w = 0;
    cover.push_back(Coverage(art, c, s.scale, s.smooth, &w));
    if (s.pitch > 0 && w > s.pitch)
      throw BuildError(where + ": '" + std::string(1, char(c)) + "' is wider than the pitch");
    widths.push_back(w);
    width += (s.pitch > 0 ? s.pitch : w) + 1;
  }

  Picture pic;
  pic.depth = s.depth;
  // Frames are stacked by ink: a frame height of 12 and three inks give a picture 36 high, the
  // second frame starting at row 12.
  pic.image = Image(width, frameHeight * int(s.inks.size()), s.background);
  const uint16_t sep565 = EngineRgb565(s.separator, s.depth);
  for (size_t f = 0; f < s.inks.size(); ++f) {
    const int top = int(f) * frameHeight;
    int x = 0;
    for (int y = 0; y < frameHeight; ++y) pic.image.Set(x, top + y, s.separator);
    for (size_t g = 0; g < cover.size(); ++g) {
      const int cell = s.pitch > 0 ? s.pitch : widths[g];
      // An odd remainder goes to the right: a glyph 5 wide in a cell of 8 has one column before it
      // and two after.
      const int pad = (cell - widths[g]) / 2;  // a glyph sits in the middle of its cell
      for (int y = 0; y < frameHeight; ++y)
        for (int i = 0; i < widths[g]; ++i) {
          const uint8_t a = cover[g][size_t(y) * size_t(widths[g]) + size_t(i)];
          // Partial coverage is kept as alpha only at depth 32. Lower depths must be opaque, or
          // EncodeBmp refuses them, so there the ink is mixed with the background instead.
          uint32_t px = s.background;
          if (a == 255) px = s.inks[f];
          else if (a) px = s.depth == 32 ? WithAlpha(s.inks[f], a) : Mix(s.background, s.inks[f], a, 255);
          pic.image.Set(x + 1 + pad + i, top + y, px);
        }
      x += cell + 1;
      for (int y = 0; y < frameHeight; ++y) pic.image.Set(x, top + y, s.separator);
    }
  }
  // A glyph or background pixel in the separator colour would cut a glyph in two.
  for (int y = 0; y < pic.image.height; ++y) {
    // Steps through the cells exactly as the drawing loop did, padding included, and skips the
    // separator columns. Colours are compared as the game will see them: at depth 16, 0xFF04FC04
    // loses its low bits and equals the default separator 0xFF00FF00.
    int x = 1;
    for (size_t g = 0; g < widths.size(); ++g) {
      const int cell = s.pitch > 0 ? s.pitch : widths[g];
      for (int i = 0; i < cell; ++i)
        if (EngineRgb565(pic.image.At(x + i, y), s.depth) == sep565)
          throw BuildError(where + ": a pixel of '" + std::string(1, chars[g]) + "' has the separator colour");
      x += cell + 1;
    }
  }
  return pic;
}

}  // namespace databuild
