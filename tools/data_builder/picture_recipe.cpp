/*
 * Turns the text of a picture recipe into pixels. The parsed lines are walked once: the leading
 * size and depth lines set up the picture, and each later line is looked up by its key in a table
 * of drawing functions and run at once on one shared canvas, so later operations land on top of
 * earlier ones. Besides the pixels, the canvas carries the glyph source named last, which the text
 * lines after it use. Shapes are worked out in integers, with coordinates doubled where pixel
 * centres matter. A bad line ends the build with an error naming its place.
 */
#include "tools/data_builder/picture_recipe.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/recipe.h"
#include "tools/data_builder/text_picture.h"

namespace databuild {
namespace {

// What an operation may touch. The three references point at objects owned by the caller of the
// run, so a canvas must not outlive them; glyphs is the one setting that an operation leaves
// behind for later lines.
struct Canvas {
  Image& img;
  SourceContext& context;
  const std::string& where;
  std::string glyphs = "fonts/basic.glyphs";
};

using Op = void (*)(Canvas&, const RecipeReader&);

// The box is clipped to the picture first: x = -2 with w = 5 fills columns 0 to 2. A zero or
// negative width or height draws nothing.
void FillBox(Image& img, int x, int y, int w, int h, uint32_t c) {
  for (int j = std::max(0, y); j < std::min(img.height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(img.width, x + w); ++i) img.Blend(i, j, c);
}

// t of den, quantised to `steps` bands when steps > 0.
int Band(int t, int den, int steps) {
  // With den 9 and 3 steps, t 0..3 gives band 0, 4..6 band 1 and 7..9 band 2, returned as 0, 4 and
  // 9, so the outer bands have the pure end colours. Dividing by den + 1 keeps t == den inside the
  // last band.
  if (steps <= 0 || den <= 0) return t;
  const int band = std::min(steps - 1, t * steps / (den + 1));
  // A single band has no second end to spread towards, and steps - 1 would divide by zero, so it
  // stays at the first colour.
  return steps == 1 ? 0 : band * den / (steps - 1);
}

void OpFill(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(1, 1);
  const uint32_t col = r.Colour(0);
  // Overwrites instead of blending, so a clear or half transparent fill replaces what was there.
  std::fill(c.img.argb.begin(), c.img.argb.end(), col);
}

void OpRect(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(5, 5);
  FillBox(c.img, r.Int(0), r.Int(1), r.Int(2), r.Int(3), r.Colour(4));
}

void OpFrame(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(6, 6);
  const int x = r.Int(0), y = r.Int(1), w = r.Int(2), h = r.Int(3), t = r.Int(4);
  const uint32_t col = r.Colour(5);
  FillBox(c.img, x, y, w, t, col);
  FillBox(c.img, x, y + h - t, w, t, col);
  // The sides leave out the rows already covered by the top and bottom bars, so a translucent
  // colour is not blended twice at the corners.
  FillBox(c.img, x, y + t, t, h - 2 * t, col);
  FillBox(c.img, x + w - t, y + t, t, h - 2 * t, col);
}

void Gradient(Canvas& c, const RecipeReader& r, bool vertical) {
  r.ExpectCount(6, 7);
  const int x = r.Int(0), y = r.Int(1), w = r.Int(2), h = r.Int(3);
  const uint32_t from = r.Colour(4), to = r.Colour(5);
  const int steps = r.IntOr(6, 0);
  // One less than the length, so that the last row or column reaches the second colour exactly: 5
  // rows count 0 to 4 of 4. The floor of 1 keeps a gradient one pixel long from dividing by zero.
  const int den = std::max(1, (vertical ? h : w) - 1);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      c.img.Blend(x + i, y + j, Mix(from, to, Band(vertical ? j : i, den, steps), den));
}
void OpVGradient(Canvas& c, const RecipeReader& r) { Gradient(c, r, true); }
void OpHGradient(Canvas& c, const RecipeReader& r) { Gradient(c, r, false); }

// Inside test at pixel centres: (dx / rx)^2 + (dy / ry)^2 <= 1, in integers.
bool InEllipse(int x, int y, int cx, int cy, int rx, int ry) {
  // An ellipse without a positive radius contains nothing. FillEllipse depends on this for shapes
  // without a hole.
  if (rx <= 0 || ry <= 0) return false;
  // Distances are doubled so that the half pixel of the centre stays whole, which is why the right
  // side below carries a factor of 4. The centre (cx, cy) is a corner between pixels: radii of 2
  // cover columns cx - 2 to cx + 1.
  const int64_t dx = 2 * (x - cx) + 1, dy = 2 * (y - cy) + 1;
  return dx * dx * ry * ry + dy * dy * rx * rx <= int64_t(4) * rx * rx * ry * ry;
}

// The pixels of an ellipse less those of an inner one (none when hx is 0).
void FillEllipse(Image& img, int cx, int cy, int rx, int ry, int hx, int hy, uint32_t col) {
  for (int y = cy - ry - 1; y <= cy + ry; ++y)
    for (int x = cx - rx - 1; x <= cx + rx; ++x)
      if (InEllipse(x, y, cx, cy, rx, ry) && !InEllipse(x, y, cx, cy, hx, hy)) img.Blend(x, y, col);
}

void OpEllipse(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(5, 5);
  FillEllipse(c.img, r.Int(0), r.Int(1), r.Int(2), r.Int(3), 0, 0, r.Colour(4));
}

void OpRing(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(5, 5);
  // The hole's radius is what the thickness leaves over; a thickness equal to the radius or more
  // leaves no hole and draws a full disc.
  const int rad = r.Int(2), t = r.Int(3);
  FillEllipse(c.img, r.Int(0), r.Int(1), rad, rad, rad - t, rad - t, r.Colour(4));
}

// Square root rounded down, found one binary digit at a time from the top. For 10, the step with
// bit 4 leaves v = 6 and x = 4, then the step with bit 1 leaves v = 1 and x = 3, the result.
int64_t ISqrt(int64_t v) {
  int64_t x = 0;
  for (int64_t bit = int64_t(1) << 40; bit; bit >>= 2) {
    if (v >= x + bit) {
      v -= x + bit;
      x = (x >> 1) + bit;
    } else {
      x >>= 1;
    }
  }
  return x;
}

// Colour from the centre (inner) to the rim (outer); outside the circle the
// picture stays as it is.
void OpRadial(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(5, 6);
  const int cx = r.Int(0), cy = r.Int(1), rad = r.Int(2);
  const uint32_t inner = r.Colour(3), outer = r.Colour(4);
  const int steps = r.IntOr(5, 0);
  // Must come before the loop, since the radius becomes the divisor of the colour mix.
  if (rad <= 0) r.Fail("radial needs a radius above 0");
  for (int y = cy - rad - 1; y <= cy + rad; ++y) {
    for (int x = cx - rad - 1; x <= cx + rad; ++x) {
      const int64_t dx = 2 * (x - cx) + 1, dy = 2 * (y - cy) + 1;
      const int64_t d2 = dx * dx + dy * dy;  // in quarter pixels squared
      if (d2 > int64_t(4) * rad * rad) continue;
      // d2 is four times the squared distance, so the root of 4 * d2 is four times the distance.
      // With radius 10 the rim is 40, and the pixel at (cx, cy) has d2 = 2 and d = 2.
      const int64_t d = ISqrt(4 * d2);  // distance in quarter pixels
      const int den = rad * 4;
      c.img.Blend(x, y, Mix(inner, outer, Band(int(std::min<int64_t>(d, den)), den, steps), den));
    }
  }
}

void OpPoly(Canvas& c, const RecipeReader& r) {
  // One colour and x, y pairs make an odd count, and three points make 7 the least.
  if (r.Count() < 7 || (r.Count() - 1) % 2 != 0) r.Fail("poly takes a colour and at least three x, y points");
  const uint32_t col = r.Colour(0);
  std::vector<int> xs, ys;
  for (size_t i = 1; i < r.Count(); i += 2) {
    xs.push_back(r.Int(i));
    ys.push_back(r.Int(i + 1));
  }
  const int n = int(xs.size());
  const int top = *std::min_element(ys.begin(), ys.end());
  const int bottom = *std::max_element(ys.begin(), ys.end());
  for (int y = std::max(0, top); y < std::min(c.img.height, bottom + 1); ++y) {
    // Crossings of the row centre y + 0.5, in half pixels.
    std::vector<int> cross;
    // Corners are doubled to even numbers while a row centre is odd, so a row never passes exactly
    // through a corner. Each row therefore meets an even number of edges.
    const int yc = 2 * y + 1;
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const int y0 = 2 * ys[i], y1 = 2 * ys[j];
      // Both ends lie on the same side of the row, so the edge does not cross it. Level edges also
      // leave here, which keeps the division below from a zero divisor.
      if ((y0 <= yc) == (y1 <= yc)) continue;
      const int x0 = 2 * xs[i], x1 = 2 * xs[j];
      cross.push_back(x0 + (x1 - x0) * (yc - y0) / (y1 - y0));
    }
    std::sort(cross.begin(), cross.end());
    // The crossings are taken in pairs, inside between the first and second, outside up to the
    // third, so parts where the outline overlaps itself twice stay open. The right end is
    // excluded, so two shapes sharing an edge do not both paint its pixels.
    for (size_t k = 0; k + 1 < cross.size(); k += 2)
      for (int x = 0; x < c.img.width; ++x)
        if (2 * x + 1 >= cross[k] && 2 * x + 1 < cross[k + 1]) c.img.Blend(x, y, col);
  }
}

// A fixed pseudo-random scatter; the seed makes it the same on every build.
void OpStars(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(7, 8);
  const int x = r.Int(0), y = r.Int(1), w = r.Int(2), h = r.Int(3), count = r.Int(4);
  uint32_t seed = uint32_t(r.Int(5));
  const uint32_t col = r.Colour(6), bright = r.Count() > 7 ? r.Colour(7) : r.Colour(6);
  if (w <= 0 || h <= 0) r.Fail("stars needs an area");
  auto next = [&seed]() {
    // Unsigned arithmetic wraps, so a seed gives the same sequence everywhere. Every star takes
    // three numbers in the order x, y, brightness; adding or moving a call would shift all the
    // stars after it.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int i = 0; i < count; ++i) {
    const int sx = x + int(next() % uint32_t(w)), sy = y + int(next() % uint32_t(h));
    const bool big = next() % 5 == 0;
    c.img.Blend(sx, sy, big ? bright : col);
    if (big) {
      // About one star in five is bright and gets four fainter neighbours, which may fall one
      // pixel outside the given area.
      const uint32_t glow = WithAlpha(bright, 110);
      c.img.Blend(sx - 1, sy, glow);
      c.img.Blend(sx + 1, sy, glow);
      c.img.Blend(sx, sy - 1, glow);
      c.img.Blend(sx, sy + 1, glow);
    }
  }
}

void OpStripes(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(8, 8);
  const int x = r.Int(0), y = r.Int(1), w = r.Int(2), h = r.Int(3), band = r.Int(4);
  const uint32_t a = r.Colour(5), b = r.Colour(6);
  const std::string dir = r.Word(7);
  if (band <= 0) r.Fail("stripes need a width above 0");
  if (dir != "horizontal" && dir != "vertical" && dir != "diagonal")
    r.Fail("stripes run horizontal, vertical or diagonal");
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      // Counted from the corner of the area, not of the picture. With a band of 4, t 0..3 takes
      // the first colour, 4..7 the second, and 8 starts over.
      const int t = dir == "horizontal" ? j : dir == "vertical" ? i : i + j;
      c.img.Blend(x + i, y + j, (t / band) % 2 == 0 ? a : b);
    }
  }
}

void OpBars(Canvas& c, const RecipeReader& r) {
  if (r.Count() < 5) r.Fail("bars take x, y, w, h and at least one colour");
  const int x = r.Int(0), y = r.Int(1), w = r.Int(2), h = r.Int(3);
  const int n = int(r.Count()) - 4;
  for (int i = 0; i < w; ++i) {
    // Spreads the columns over the colours without gaps: 10 columns and 3 colours give bars 4, 3
    // and 3 wide. Since i stays below w, the index stays below n.
    const uint32_t col = r.Colour(4 + size_t(i * n / std::max(1, w)));
    for (int j = 0; j < h; ++j) c.img.Blend(x + i, y + j, col);
  }
}

void OpGlyphs(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(1, 1);
  // Just remembers the name; the glyphs are fetched when a text line draws.
  c.glyphs = r.String(0);
}

// text = "words", x, y, scale, colour, left|center|right [, shadow colour]
void OpText(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(6, 7);
  const std::string words = r.String(0);
  const int x = r.Int(1), y = r.Int(2), scale = r.Int(3);
  const uint32_t ink = r.Colour(4);
  const std::string align = r.Word(5);
  if (scale < 1 || scale > 16) r.Fail("text scale must be 1..16");
  const GlyphArt& art = c.context.Glyphs(c.glyphs, c.where);
  const Image line = art.RenderLine(words, ink, scale, c.where);
  // x is the left edge, the middle or the right edge of the line, depending on the alignment, so
  // the width of the rendered line has to be known first.
  int left = x;
  if (align == "center") left = x - line.width / 2;
  else if (align == "right") left = x - line.width;
  else if (align != "left") r.Fail("text aligns left, center or right");
  // The shadow is pasted before the ink so that the letters cover it. Its offset grows with the
  // scale: 1 at scale 1, 2 at scale 4.
  if (r.Count() > 6) {
    const Image shadow = art.RenderLine(words, r.Colour(6), scale, c.where);
    const int off = std::max(1, scale / 2);
    Paste(c.img, shadow, left + off, y + off);
  }
  Paste(c.img, line, left, y);
}

void OpImage(Canvas& c, const RecipeReader& r) {
  r.ExpectCount(3, 3);
  const std::string name = r.String(0);
  // The length is tested first because size() - 4 would wrap for a shorter name. Another .pic is
  // refused here.
  if (name.size() < 4 || name.substr(name.size() - 4) != ".pix") r.Fail("image pastes a .pix source");
  // Just the pixels are pasted; the depth and palette of the pasted source are dropped.
  const Picture p = BuildTextPicture(c.context.Read(name, c.where), name);
  Paste(c.img, p.image, r.Int(1), r.Int(2));
}

const std::map<std::string, Op>& Ops() {
  static const std::map<std::string, Op> ops = {
      {"fill", OpFill},       {"rect", OpRect},         {"frame", OpFrame},   {"vgradient", OpVGradient},
      {"hgradient", OpHGradient}, {"ellipse", OpEllipse}, {"ring", OpRing},   {"radial", OpRadial},
      {"poly", OpPoly},       {"stars", OpStars},       {"stripes", OpStripes}, {"bars", OpBars},
      {"glyphs", OpGlyphs},   {"text", OpText},         {"image", OpImage},
  };
  return ops;
}

}  // namespace

Picture BuildPictureRecipe(const std::string& text, const std::string& where, SourceContext& context) {
  const std::vector<RecipeLine> lines = ParseRecipe(text, where);
  Picture pic;
  bool haveSize = false, haveDepth = false;
  size_t first = 0;
  // Size and depth may come in either order, and the loop stops once both are known. A size line
  // after that point is looked up as an operation and refused as unknown.
  for (; first < lines.size() && (!haveSize || !haveDepth); ++first) {
    RecipeReader r(lines[first], where);
    if (lines[first].key == "size") {
      r.ExpectCount(2, 2);
      const int w = r.Int(0), h = r.Int(1);
      if (w < 1 || h < 1 || w > 4096 || h > 4096) r.Fail("size must be 1..4096 each way");
      // The picture starts fully clear, so whatever no operation touches stays transparent.
      pic.image = Image(w, h, 0);
      haveSize = true;
    } else if (lines[first].key == "depth") {
      r.ExpectCount(1, 1);
      pic.depth = r.Int(0);
      haveDepth = true;
    } else {
      r.Fail("a picture recipe starts with size and depth");
    }
  }
  // Reached when the recipe ends too early, for example after its size line; there is no line to
  // blame, so the source alone is named.
  if (!haveSize || !haveDepth) throw BuildError(where + ": a picture recipe starts with size and depth");
  // The canvas draws straight into pic.image, so the image must have its final size by now.
  Canvas canvas{pic.image, context, where};
  for (size_t i = first; i < lines.size(); ++i) {
    RecipeReader r(lines[i], where);
    auto it = Ops().find(lines[i].key);
    if (it == Ops().end()) r.Fail("unknown operation '" + lines[i].key + "'");
    it->second(canvas, r);
  }
  return pic;
}

}  // namespace databuild
