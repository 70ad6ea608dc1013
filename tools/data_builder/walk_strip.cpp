/*
 * Turns the text of a walking strip into one tall palette picture. BuildWalkStrip enters Build,
 * which either parses a drawn source or follows a single reference to another strip and builds
 * that instead. For a drawn source BuildDrawn reads the legend, turns three labelled blocks into
 * doubled frames and passes them to LayOut, which fills the 24 slots and mirrors where
 * StripSourceOf says so. Input that breaks the format throws a BuildError, so no partial picture
 * is returned.
 */
#include "tools/data_builder/walk_strip.h"

#include <sstream>

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/pixel_legend.h"
#include "tools/data_builder/recipe.h"

namespace databuild {
namespace {

constexpr int kArt = 16;  // drawn frame side, doubled in the strip
const char* const kLabels[3] = {"down:", "up:", "left:"};

std::vector<std::string> Tokens(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// The three phases of one drawn direction, each kArt x kArt, from the rows
// after its label.
std::vector<Image> ReadBlock(const PixelLegend& legend, const std::vector<std::string>& rows,
                             const std::vector<std::string>& at, size_t first) {
  // frames[f] collects the 16 rows of frame f, and rowAt keeps each row's place for the legend.
  // The first row decides whether the block has one frame or three; later rows must agree.
  std::vector<std::vector<std::string>> frames;
  std::vector<std::string> rowAt;
  for (size_t r = first; r < first + kArt; ++r) {
    const std::vector<std::string> t = Tokens(rows[r]);
    if (t.size() != 1 && t.size() != 3) throw BuildError(at[r] + ": a row holds one or three frames");
    if (frames.empty()) frames.resize(t.size());
    if (t.size() != frames.size()) throw BuildError(at[r] + ": every row of a direction holds as many frames");
    for (size_t f = 0; f < t.size(); ++f) {
      if (t[f].size() != size_t(kArt)) throw BuildError(at[r] + ": frames are 16 characters wide");
      frames[f].push_back(t[f]);
    }
    rowAt.push_back(at[r]);
  }
  std::vector<Image> out;
  for (size_t phase = 0; phase < 3; ++phase)
    out.push_back(legend.Enlarge(legend.Pixels(frames[frames.size() == 1 ? 0 : phase], rowAt)));
  return out;
}

Image Mirrored(const Image& src) {
  Image out(src.width, src.height, 0);
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) out.Set(src.width - 1 - x, y, src.At(x, y));
  return out;
}

Picture LayOut(const PixelLegend& legend, const std::vector<std::vector<Image>>& drawn) {
  Picture pic;
  pic.depth = legend.depth;
  pic.palette = legend.palette;
  pic.image = Image(kStripWidth, kStripHeight, 0);
  for (int d = 0; d < 8; ++d) {
    const StripSource s = StripSourceOf(d);
    for (int phase = 0; phase < 3; ++phase) {
      const Image& f = drawn[size_t(s.drawn)][size_t(phase)];
      // Slots are 32 pixels high: direction 2, phase 1 is slot 7 at y = 224, and the last,
      // direction 7, phase 2, is slot 23 at y = 736, which ends exactly at 768.
      Paste(pic.image, s.mirrored ? Mirrored(f) : f, 0, (3 * d + phase) * kStripFrame);
    }
  }
  return pic;
}

Picture BuildDrawn(const std::string& text, const std::string& where, const std::vector<RecipeLine>& header,
                   size_t consumed) {
  PixelLegend legend;
  for (const RecipeLine& l : header) {
    // Refused before the legend sees it, because the factor is fixed at 2 below: 16 drawn pixels
    // have to fill a 32 pixel frame.
    if (l.key == "scale") RecipeReader(l, where).Fail("walking strips are drawn at 16 x 16 and always doubled");
    if (!legend.Read(l, where)) RecipeReader(l, where).Fail("unknown key '" + l.key + "'");
  }
  legend.ExpectColours(where);
  legend.scale = 2;
  std::vector<std::string> at;
  // Stepping back by one keeps the 'down:' line among the rows, since the loop below expects that
  // label as rows[0].
  const std::vector<std::string> rows = PixelRows(text, consumed - 1, where, &at);
  std::vector<std::vector<Image>> drawn;
  size_t r = 0;
  for (const char* label : kLabels) {
    if (r >= rows.size() || rows[r] != label)
      throw BuildError((r < at.size() ? at[r] : where) + ": expected the line '" + label + "'");
    // With r on the label, the last row needed is r + 16, so a block takes 17 rows. The labels
    // fall on rows 0, 17 and 34, and a complete source has exactly 51.
    if (r + kArt >= rows.size())
      throw BuildError(at[r] + ": '" + label + "' needs 16 rows");
    drawn.push_back(ReadBlock(legend, rows, at, r + 1));
    r += 1 + kArt;
  }
  if (r < rows.size()) throw BuildError(at[r] + ": nothing follows the three directions");
  return LayOut(legend, drawn);
}

bool HasLine(const std::string& text, const std::string& wanted) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line == wanted) return true;
  }
  return false;
}

// `copiedBy` names the line of the strip that asked for this one, "" when
// none did: a copy of a copy is refused there.
Picture Build(const std::string& text, const std::string& where, SourceContext& context,
              const std::string& copiedBy) {
  if (HasLine(text, kLabels[0])) {
    size_t consumed = 0;
    const std::vector<RecipeLine> header = ParseRecipe(text, where, kLabels[0], &consumed);
    for (const RecipeLine& l : header)
      if (l.key == "same") RecipeReader(l, where).Fail("a strip is either drawn or the same as another");
    return BuildDrawn(text, where, header, consumed);
  }
  const std::vector<RecipeLine> header = ParseRecipe(text, where);
  if (header.size() != 1 || header[0].key != "same")
    throw BuildError(where + ": a strip draws 'down:', 'up:' and 'left:', or is only same = \"other.strip\"");
  // One hop is the limit, so the recursion also ends when a strip names itself: the second call
  // arrives with copiedBy set and is refused here.
  if (!copiedBy.empty()) throw BuildError(copiedBy + ": '" + where + "' is itself a copy; name the drawn strip");
  RecipeReader r(header[0], where);
  r.ExpectCount(1, 1);
  const std::string other = r.String(0);
  if (other.size() < 6 || other.substr(other.size() - 6) != ".strip") r.Fail("same names a .strip source");
  return Build(context.Read(other, where), other, context, where + ":" + std::to_string(header[0].lineNumber));
}

}  // namespace

// The mask keeps any direction inside the table: 8 gives 0 and -1 gives 7. Entries 1 to 3 show
// left, 5 to 7 the same drawing mirrored.
StripSource StripSourceOf(int direction) {
  static const StripSource table[8] = {{0, false}, {2, false}, {2, false}, {2, false},
                                       {1, false}, {2, true},  {2, true},  {2, true}};
  return table[direction & 7];
}

Picture BuildWalkStrip(const std::string& text, const std::string& where, SourceContext& context) {
  return Build(text, where, context, std::string());
}

}  // namespace databuild
