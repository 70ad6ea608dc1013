/*
 * Checks the members under tiles/ against one table of kinds and throws at the first that breaks a
 * rule. Each name is split into kind and sheet number, and the kind's row gives the limits for the
 * picture. Sheets of the sixteen-pixel walls are collected on the way, so that their pairing can
 * be tested once all members have been seen.
 */
#include "tools/data_builder/tile_sheets.h"

#include <set>

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/picture_rules.h"

namespace databuild {
namespace {

// Highest sheets: a background value indexes a 64-entry walkability table;
// tiles and decorations are bytes; shades keep 6 bits and trees 5; walls,
// objects and animated objects stop where their kind tables stop; a
// sixteen-pixel wall set is 6 bits and takes two sheets; an icon index is
// any number.
constexpr int kAnyNumber = 999999999;
// Columns follow TileKindInfo: name, frames, frame height, width, keyed, last sheet. Background
// sheets are thus 32 wide and 3 x 32 = 96 high, walls16 sheets 16 wide and 15 x 16 = 240 high.
constexpr TileKindInfo kKinds[] = {
    {"background", 3, 32, 32, true, 62},  {"tiles", 4, 32, 32, true, 63},
    {"tiledecors", 2, 32, 32, true, 127}, {"shade", 1, 32, 32, false, 62},
    {"trees", 4, 32, 32, true, 30},       {"walls", 4, 32, 32, true, 89},
    {"walls16", 15, 16, 16, false, 125},  {"objects", 1, 32, 32, true, 550},
    {"animobjects", 4, 32, 32, true, 254}, {"item", 1, 32, 32, true, kAnyNumber},
};

void CheckSheet(const Member& m, const TileKindInfo& kind, int sheet) {
  const std::string at = m.source + ": ";
  if (sheet > kind.lastSheet)
    throw BuildError(at + "no cell value selects " + kind.name + " sheet " + std::to_string(sheet) + " (the last is " +
                     std::to_string(kind.lastSheet) + ")");
  const Picture& p = DrawnPicture(m, "tile sheets");
  const int h = kind.frames * kind.frameHeight;
  if (p.image.width != kind.width || p.image.height != h)
    throw BuildError(at + kind.name + " sheets are " + SizeText(kind.width, h) + " (" +
                     std::to_string(kind.frames) + " frame" + (kind.frames > 1 ? "s" : "") + " of " +
                     SizeText(kind.width, kind.frameHeight) + "), not " + SizeText(p.image.width, p.image.height));
  // A 32-bit picture is refused even when every pixel is opaque.
  if (p.depth == 32 || !AllOpaque(p))
    throw BuildError(at + "tile sheets carry no alpha plane (holes use the key colour)");
  if (!kind.keyed && HasKeyPixel(p))
    throw BuildError(at + kind.name + " sheets are drawn without a key: a #FF00FF pixel would show as magenta");
}

void CheckWallSetsComplete(const std::set<int>& walls16) {
  for (int sheet : walls16) {
    // Flipping the lowest bit gives the other sheet of the pair: 4 and 5 belong together, 5 and 6
    // do not.
    const int partner = sheet ^ 1;
    if (!walls16.count(partner))
      throw BuildError(std::string(kTileFolder) + "walls16_" + std::to_string(partner) +
                       ".bmp is missing: a sixteen-pixel wall set uses sheets " +
                       std::to_string(sheet & ~1) + " and " + std::to_string(sheet | 1));
  }
}

}  // namespace

const TileKindInfo* FindTileKind(const std::string& name) {
  for (const TileKindInfo& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

// A well-formed name of an unknown kind sets *kind to null and returns false, so the outputs are
// to be used only after true.
bool ParseTileSheetName(const std::string& member, const TileKindInfo** kind, int* sheet) {
  std::string base;
  if (!SplitNumberedName(member, kTileFolder, &base, sheet)) return false;
  *kind = FindTileKind(base);
  return *kind != nullptr;
}

void CheckTileSheets(const std::vector<Member>& members) {
  std::set<int> walls16;
  for (const Member& m : members) {
    if (!InFolder(m.name, kTileFolder)) continue;
    const TileKindInfo* kind = nullptr;
    int sheet = 0;
    if (!ParseTileSheetName(m.name, &kind, &sheet))
      throw BuildError(m.source + ": the map reads only tiles/<kind>_<n>.bmp (kinds background, tiles, "
                       "tiledecors, shade, trees, walls, walls16, objects, animobjects, item)");
    CheckSheet(m, *kind, sheet);
    if (std::string(kind->name) == "walls16") walls16.insert(sheet);
  }
  // Waits until the loop is done, since a partner sheet may come later in members.
  CheckWallSetsComplete(walls16);
}

}  // namespace databuild
