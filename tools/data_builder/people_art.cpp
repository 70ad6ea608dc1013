/*
 * Checks the walking strips and portrait parts among the archive's members and throws a BuildError
 * at the first problem. CheckPeopleArt sorts members by folder, sends each to CheckStrip or
 * CheckPart, and notes which portrait parts have a number 0. That set is judged only after the
 * loop, when every member has been seen.
 */
#include "tools/data_builder/people_art.h"

#include <algorithm>
#include <set>

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/picture_rules.h"
#include "tools/data_builder/walk_strip.h"

namespace databuild {
namespace {

void CheckStrip(const Member& m) {
  const Picture& p = DrawnPicture(m, "walking strips");
  const std::string at = m.source + ": ";
  if (p.image.width != kStripWidth || p.image.height != kStripHeight)
    throw BuildError(at + "a walking strip is " + SizeText(kStripWidth, kStripHeight) + " (24 frames of 32 x 32), not " +
                     SizeText(p.image.width, p.image.height));
  // Transparency in a strip comes from the key colour alone, so both a 32-bit depth and any pixel
  // that is not opaque are refused.
  if (p.depth == 32 || !AllOpaque(p))
    throw BuildError(at + "walking strips are drawn keyed and carry no alpha plane");
  if (!HasKeyPixel(p)) throw BuildError(at + "a walking strip needs the key colour around its figure");
}

// "<part>_<n>.bmp" under the heads folder: the part's index and n, or false.
bool ParsePartName(const std::string& name, size_t* part, int* n) {
  // An unknown part name makes the search end at the list's size, which gives false. The name
  // "eyes" gives part 2; the outputs count only when the result is true.
  std::string base;
  if (!SplitNumberedName(name, kHeadsFolder, &base, n)) return false;
  const std::vector<std::string>& parts = PortraitParts();
  *part = size_t(std::find(parts.begin(), parts.end(), base) - parts.begin());
  return *part < parts.size();
}

void CheckPart(const Member& m, size_t part, int n) {
  const Picture& p = DrawnPicture(m, "portrait parts");
  const std::string at = m.source + ": ";
  if (n > 255) throw BuildError(at + "portrait part numbers are bytes (0..255)");
  if (p.image.width != kPortraitSide || p.image.height != kPortraitSide)
    throw BuildError(at + "portrait parts are " + SizeText(kPortraitSide, kPortraitSide) + ", not " +
                     SizeText(p.image.width, p.image.height));
  if (p.depth != 32) throw BuildError(at + "portrait parts are layered by their alpha: depth 32");
  // Number 0 of an optional part is its "none" picture, so any visible pixel would show on
  // portraits without that part. The head is the exception and must not be blank.
  if (n == 0 && part != 0 && !AllClear(p))
    throw BuildError(at + "part 0 means none: it must be fully clear");
  if (n == 0 && part == 0 && AllClear(p)) throw BuildError(at + "head 0 is the face every portrait starts from");
}

}  // namespace

// The order matters: positions serve as part indices, and CheckPart treats index 0 as the head.
// The spellings, "tatoo" included, are matched against file names.
const std::vector<std::string>& PortraitParts() {
  static const std::vector<std::string> parts = {"head", "tatoo",   "eyes", "eyebrow", "mouth",
                                                 "nose", "clothes", "hair", "extra"};
  return parts;
}

void CheckPeopleArt(const std::vector<Member>& members) {
  std::set<size_t> zeros;
  bool anyPart = false;
  for (const Member& m : members) {
    const std::string folded = FoldedName(m.name);
    if (InFolder(folded, kWalkPartsFolder) || InFolder(folded, kWalkFullFolder)) {
      // The length test comes first because size() - 4 would wrap around for a shorter name.
      if (folded.size() < 4 || folded.compare(folded.size() - 4, 4, ".bmp") != 0)
        throw BuildError(m.source + ": the strip folders hold only .bmp strips");
      CheckStrip(m);
    } else if (InFolder(folded, kHeadsFolder)) {
      size_t part = 0;
      int n = 0;
      if (!ParsePartName(folded, &part, &n))
        throw BuildError(m.source + ": portrait parts are npc/heads/<part>_<n>.bmp with part head, tatoo, eyes, "
                         "eyebrow, mouth, nose, clothes, hair or extra");
      CheckPart(m, part, n);
      anyPart = true;
      if (n == 0) zeros.insert(part);
    }
  }
  // An archive without portrait parts is accepted, but a single part obliges it to hold number 0
  // of all nine.
  if (!anyPart) return;
  for (size_t part = 0; part < PortraitParts().size(); ++part)
    if (!zeros.count(part))
      throw BuildError(std::string(kHeadsFolder) + PortraitParts()[part] +
                       "_0.bmp is missing: every portrait loads all nine parts, 0 meaning none");
}

}  // namespace databuild
