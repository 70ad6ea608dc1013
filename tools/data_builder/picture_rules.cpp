/*
 * Answers the questions the art checks ask about pictures and member names. The pixel tests scan
 * the finished picture, the key test after converting each pixel to the 16-bit value of its depth;
 * the name tests fold case first, so that spelling differences in case do not matter. Nothing is
 * kept between calls.
 */
#include "tools/data_builder/picture_rules.h"

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/bmp_encode.h"
#include "tools/data_builder/build_error.h"

namespace databuild {

// The result refers into the member itself and is valid as long as the member is.
const Picture& DrawnPicture(const Member& m, const std::string& what) {
  if (!m.picture)
    throw BuildError(m.source + ": " + what + " are drawn from sources here (.pix, .pic, .strip), not copied");
  return m.made;
}

// Since the comparison is made in 16 bits, a colour close to the key can count as the key too.
// Parts of the rectangle outside the picture are ignored.
bool HasKeyPixel(const Picture& p, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (p.image.Contains(i, j) && EngineRgb565(p.image.At(i, j), p.depth) == 0xF81F) return true;
  return false;
}

bool HasKeyPixel(const Picture& p) { return HasKeyPixel(p, 0, 0, p.image.width, p.image.height); }

// A picture without pixels passes this test and AllClear as well.
bool AllOpaque(const Picture& p) {
  for (uint32_t c : p.image.argb)
    if (AlphaOf(c) != 255) return false;
  return true;
}

bool AllClear(const Picture& p) {
  for (uint32_t c : p.image.argb)
    if (AlphaOf(c) != 0) return false;
  return true;
}

int CanonicalNumber(const std::string& digits) {
  // Nine digits at most keep the sum within an int. "0" passes, "07" does not.
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool SplitNumberedName(const std::string& name, const std::string& folder, std::string* base, int* n) {
  const std::string folded = FoldedName(name), ext = ".bmp";
  if (!InFolder(folded, folder) || folded.size() <= folder.size() + ext.size() ||
      folded.compare(folded.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  const std::string stem = folded.substr(folder.size(), folded.size() - folder.size() - ext.size());
  // The last underscore splits, so the base may hold others: "a_b_3" gives "a_b" and 3. Both
  // outputs may be written before a bad number is noticed, so use them after a true result only.
  const size_t bar = stem.rfind('_');
  if (bar == std::string::npos) return false;
  *base = stem.substr(0, bar);
  *n = CanonicalNumber(stem.substr(bar + 1));
  return *n >= 0;
}

bool InFolder(const std::string& name, const std::string& folder) {
  return FoldedName(name).compare(0, folder.size(), FoldedName(folder)) == 0;
}

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace databuild
