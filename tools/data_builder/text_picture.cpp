/*
 * Reads the header lines into a legend, then turns the character rows after them into pixels
 * through that legend and enlarges the result last.
 */
#include "tools/data_builder/text_picture.h"

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/pixel_legend.h"
#include "tools/data_builder/recipe.h"

namespace databuild {

Picture BuildTextPicture(const std::string& text, const std::string& where) {
  size_t consumed = 0;
  PixelLegend legend;
  // Also sets consumed, where PixelRows takes up the text after the header.
  for (const RecipeLine& l : ParseRecipe(text, where, "pixels:", &consumed))
    if (!legend.Read(l, where)) RecipeReader(l, where).Fail("unknown key '" + l.key + "'");
  legend.ExpectColours(where);

  std::vector<std::string> at;
  const std::vector<std::string> rows = PixelRows(text, consumed, where, &at);
  if (rows.empty()) throw BuildError(where + ": no pixel rows after 'pixels:'");
  Picture pic;
  pic.depth = legend.depth;
  pic.palette = legend.palette;
  pic.image = legend.Enlarge(legend.Pixels(rows, at));
  return pic;
}

}  // namespace databuild
