/*
 * Reads the legend lines of a picture drawn as text and turns its character rows into an image.
 * The header lines go through Read one by one and fill the legend; PixelRows then collects the
 * rows with their places, Pixels looks each character up, and Enlarge scales the result. The
 * legend must be complete before Pixels runs, as an unknown character is an error.
 */
#include "tools/data_builder/pixel_legend.h"

#include <sstream>

#include "tools/data_builder/build_error.h"

namespace databuild {

// A false result is no error: it leaves the key to the caller, which may have header keys of its
// own.
bool PixelLegend::Read(const RecipeLine& line, const std::string& where) {
  RecipeReader r(line, where);
  if (line.key == "depth") {
    r.ExpectCount(1, 1);
    depth = r.Int(0);
  } else if (line.key == "scale") {
    r.ExpectCount(1, 1);
    scale = r.Int(0);
    if (scale < 1 || scale > 16) r.Fail("scale must be 1..16");
  } else if (line.key == "smooth") {
    r.ExpectCount(1, 1);
    smooth = r.Int(0) != 0;
  } else if (line.key == "colour" || line.key == "color") {
    r.ExpectCount(2, 2);
    const int c = r.Int(0);
    // Tested as an int before the cast to char, since the value may also be written as a number.
    // Blanks are trimmed from row ends and ';' starts a comment row, so neither could be drawn
    // reliably.
    if (c <= ' ' || c > '~' || c == ';') r.Fail("legend characters are printable, not blank or ';'");
    if (colours.count(char(c))) r.Fail(std::string("'") + char(c) + "' is in the legend twice");
    colours[char(c)] = r.Colour(1);
    // The map sorts by character, so the file's order is kept separately here. Two characters with
    // the same colour give two entries.
    palette.push_back(r.Colour(1));
  } else {
    return false;
  }
  return true;
}

void PixelLegend::ExpectColours(const std::string& where) const {
  if (colours.empty()) throw BuildError(where + ": no colour lines");
}

Image PixelLegend::Pixels(const std::vector<std::string>& rows, const std::vector<std::string>& at) const {
  // The first row sets the width for all; without rows the image is 0 x 0.
  const int width = rows.empty() ? 0 : int(rows[0].size());
  Image img(width, int(rows.size()), 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    if (int(rows[y].size()) != width)
      throw BuildError(at[y] + ": row is " + std::to_string(rows[y].size()) + " wide, the first is " +
                       std::to_string(width));
    for (int x = 0; x < width; ++x) {
      auto it = colours.find(rows[y][size_t(x)]);
      if (it == colours.end())
        throw BuildError(at[y] + ": '" + std::string(1, rows[y][size_t(x)]) + "' is not in the legend");
      img.Set(x, int(y), it->second);
    }
  }
  return img;
}

Image PixelLegend::Enlarge(const Image& pixels) const {
  return smooth ? ScaleSmooth(pixels, scale) : ScaleNearest(pixels, scale);
}

std::vector<std::string> PixelRows(const std::string& text, size_t after, const std::string& where,
                                   std::vector<std::string>* at) {
  std::istringstream in(text);
  std::string row;
  std::vector<std::string> rows;
  // Skipped lines are counted too, so the places name true line numbers of the source.
  for (size_t n = 1; std::getline(in, row); ++n) {
    if (n <= after) continue;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
    // Leading blanks are kept, so an indented row fails later as a character missing from the
    // legend.
    if (row.empty() || row[0] == ';') continue;
    rows.push_back(row);
    // Appended in step with the rows, which lets Pixels use one index for both.
    at->push_back(where + ":" + std::to_string(n));
  }
  return rows;
}

}  // namespace databuild
