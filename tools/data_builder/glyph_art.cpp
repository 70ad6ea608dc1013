/*
 * Reads glyph art drawn as text and renders it into images. Parse takes a header and then bands,
 * in which glyphs stand side by side, and files them by character code. Render paints one glyph in
 * an ink colour, and RenderLine sets a whole string from such pictures and scales the result.
 * Malformed art and characters without a glyph in a line end in a BuildError.
 */
#include "tools/data_builder/glyph_art.h"

#include <sstream>

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/recipe.h"

namespace databuild {
namespace {

std::vector<std::string> SplitBlanks(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

[[noreturn]] void Fail(const std::string& where, int line, const std::string& problem) {
  throw BuildError(where + ":" + std::to_string(line) + ": " + problem);
}

}  // namespace

GlyphArt GlyphArt::Parse(const std::string& text, const std::string& where) {
  GlyphArt art;
  size_t consumed = 0;
  const std::vector<RecipeLine> header = ParseRecipe(text, where, "art:", &consumed);
  for (const RecipeLine& l : header) {
    RecipeReader r(l, where);
    if (l.key == "height") {
      r.ExpectCount(1, 1);
      art.height_ = r.Int(0);
    } else {
      r.Fail("unknown key '" + l.key + "' (expected height, then the line art:)");
    }
  }
  if (art.height_ < 1 || art.height_ > 64) Fail(where, 1, "height must be 1..64");

  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
    }
  }
  size_t i = consumed;  // the line after "art:"
  while (i < lines.size()) {
    const std::string& l = lines[i];
    const int number = int(i) + 1;
    // Blank and comment lines are skipped between bands only; within a band the next height_ lines
    // are all taken as rows.
    if (l.empty() || l[0] == ';') {
      ++i;
      continue;
    }
    if (l.rfind("glyphs ", 0) != 0) Fail(where, number, "expected a line 'glyphs <characters>'");
    const std::string chars = l.substr(7);
    // A blank can have no art of its own, which fits RenderLine, where ' ' is a fixed gap of 3
    // columns.
    if (chars.empty() || chars.find(' ') != std::string::npos)
      Fail(where, number, "the characters of a band are written without blanks");
    std::vector<Glyph> band(chars.size());
    for (int row = 0; row < art.height_; ++row) {
      const size_t at = i + 1 + size_t(row);
      if (at >= lines.size()) Fail(where, number, "band ends before its " + std::to_string(art.height_) + " rows");
      const std::vector<std::string> tokens = SplitBlanks(lines[at]);
      if (tokens.size() != chars.size())
        Fail(where, int(at) + 1, "row has " + std::to_string(tokens.size()) + " glyphs, the band names " +
                                     std::to_string(chars.size()));
      for (size_t g = 0; g < chars.size(); ++g) {
        const std::string& t = tokens[g];
        // The first row sets the width and the others must match it, so ink ends up row by row
        // with width * height_ cells, the layout Render indexes.
        if (row == 0) band[g].width = int(t.size());
        if (int(t.size()) != band[g].width)
          Fail(where, int(at) + 1, std::string("rows of '") + chars[g] + "' differ in width");
        for (char c : t) {
          if (c != '#' && c != '.') Fail(where, int(at) + 1, "glyph rows hold only '#' and '.'");
          band[g].ink.push_back(c == '#' ? 1 : 0);
        }
      }
    }
    for (size_t g = 0; g < chars.size(); ++g) {
      // The unsigned cast keeps codes above 127 positive. Each glyph is stored before the next is
      // tested, so a character repeated within one band is caught as well.
      const unsigned char c = static_cast<unsigned char>(chars[g]);
      if (art.glyphs_.count(c)) Fail(where, number, std::string("second glyph for '") + chars[g] + "'");
      art.glyphs_[c] = band[g];
    }
    // With height 10 and a band line at index 4, the rows are 5 to 14 and the next band is sought
    // from 15.
    i += 1 + size_t(art.height_);
  }
  return art;
}

const Glyph* GlyphArt::Find(unsigned char c) const {
  auto it = glyphs_.find(c);
  return it == glyphs_.end() ? nullptr : &it->second;
}

Image GlyphArt::Render(unsigned char c, uint32_t ink) const {
  const Glyph* g = Find(c);
  if (!g) return Image();
  Image out(g->width, height_, 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < g->width; ++x)
      if (g->ink[size_t(y) * size_t(g->width) + size_t(x)]) out.Set(x, y, ink);
  return out;
}

Image GlyphArt::RenderLine(const std::string& text, uint32_t ink, int scale, const std::string& where) const {
  int width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      width += 3;
      continue;
    }
    const Glyph* g = Find(c);
    if (!g) throw BuildError(where + ": no glyph art for '" + std::string(1, char(c)) + "'");
    // The 1-column gap is left out after the last character: "A B" with glyphs 5 and 4 wide gives
    // 5 + 1 + 3 + 4 = 13.
    width += g->width + (i + 1 < text.size() ? 1 : 0);
  }
  Image line(width, height_, 0);
  int x = 0;
  for (unsigned char c : text) {
    if (c == ' ') {
      x += 3;
      continue;
    }
    // The first pass threw for a missing glyph, so Render cannot return its empty image here.
    const Image g = Render(c, ink);
    Paste(line, g, x, 0);
    x += g.width + 1;
  }
  return ScaleSmooth(line, scale);
}

}  // namespace databuild
