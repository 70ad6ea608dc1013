#include "tools/data_builder/text_picture.h"

#include <map>
#include <sstream>

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/recipe.h"

namespace databuild {

Picture BuildTextPicture(const std::string& text, const std::string& where) {
  size_t consumed = 0;
  const std::vector<RecipeLine> header = ParseRecipe(text, where, "pixels:", &consumed);
  Picture pic;
  int scale = 1;
  bool smooth = false;
  std::map<char, uint32_t> legend;
  for (const RecipeLine& l : header) {
    RecipeReader r(l, where);
    if (l.key == "depth") {
      r.ExpectCount(1, 1);
      pic.depth = r.Int(0);
    } else if (l.key == "scale") {
      r.ExpectCount(1, 1);
      scale = r.Int(0);
      if (scale < 1 || scale > 16) r.Fail("scale must be 1..16");
    } else if (l.key == "smooth") {
      r.ExpectCount(1, 1);
      smooth = r.Int(0) != 0;
    } else if (l.key == "colour" || l.key == "color") {
      r.ExpectCount(2, 2);
      const int c = r.Int(0);
      if (c <= ' ' || c > '~' || c == ';') r.Fail("legend characters are printable, not blank or ';'");
      if (legend.count(char(c))) r.Fail(std::string("'") + char(c) + "' is in the legend twice");
      legend[char(c)] = r.Colour(1);
      pic.palette.push_back(r.Colour(1));
    } else {
      r.Fail("unknown key '" + l.key + "'");
    }
  }
  if (legend.empty()) throw BuildError(where + ": no colour lines");

  std::istringstream in(text);
  std::string row;
  std::vector<std::string> rows;
  std::vector<int> rowLines;
  for (size_t n = 1; std::getline(in, row); ++n) {
    if (n <= consumed) continue;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
    if (row.empty() || row[0] == ';') continue;
    rows.push_back(row);
    rowLines.push_back(int(n));
  }
  if (rows.empty()) throw BuildError(where + ": no pixel rows after 'pixels:'");
  const int width = int(rows[0].size());
  Image img(width, int(rows.size()), 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    const std::string at = where + ":" + std::to_string(rowLines[y]);
    if (int(rows[y].size()) != width)
      throw BuildError(at + ": row is " + std::to_string(rows[y].size()) + " wide, the first is " +
                       std::to_string(width));
    for (int x = 0; x < width; ++x) {
      auto it = legend.find(rows[y][size_t(x)]);
      if (it == legend.end()) throw BuildError(at + ": '" + std::string(1, rows[y][size_t(x)]) + "' is not in the legend");
      img.Set(x, int(y), it->second);
    }
  }
  pic.image = smooth ? ScaleSmooth(img, scale) : ScaleNearest(img, scale);
  return pic;
}

}  // namespace databuild
