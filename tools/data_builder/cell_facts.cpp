/*
 * Answers questions about the packed numbers in a map cell by taking their bit fields apart. One
 * group judges whether a layer can hold a value and names the sheets behind it; the other judges
 * whether the cell can be walked on or switched. Both rely on the same reading of walls, where the
 * top two bits tell a plain wall number from a set with four small pieces. There is no shared
 * state, and values should pass LayerValueProblem before SheetsOf is asked about them.
 */
#include "tools/data_builder/cell_facts.h"

#include <algorithm>

#include "tools/data_builder/tile_sheets.h"

namespace databuild {
namespace {

constexpr uint32_t kFormShift = 30;
constexpr uint32_t kPlainForm = 0;
constexpr uint32_t kPiecesForm = 2;
constexpr uint32_t kLastPlainWall = 360;  // the wall kind table's end
constexpr uint32_t kLastPiece = 30;
constexpr uint32_t kFeetWalls = 0xFFFFFF;  // the form bits above make no wall

// From data/tiles/README.md: the values that are no obstacle.
constexpr uint32_t kOpenTreeKinds[] = {2};                 // bushes
constexpr uint32_t kOpenWalls[] = {1, 29, 30};             // a step, roofs
constexpr uint32_t kOpenObjects[] = {27, 56, 95, 96};      // an arch, the open door, flat things
constexpr uint32_t kStopBackgrounds[] = {1, 13, 14, 15, 19, 29, 37, 38};

template <size_t N>
bool Lists(const uint32_t (&values)[N], uint32_t v) {
  return std::find(std::begin(values), std::end(values), v) != std::end(values);
}

// Pieces lie six bits apart from bit 0, in the order upper left, upper right, lower left, lower
// right; q = 2 reads bits 12 to 17.
uint32_t Piece(uint32_t walls, int q) { return (walls >> (6 * q)) & 63; }

bool BackgroundWalkable(uint32_t v) { return !(Lists(kStopBackgrounds, v) || (v >= 57 && v <= 63)); }

std::string Walls16Problem(uint32_t v) {
  // The set sits in bits 24 to 29, between the pieces and the form bits.
  if (((v >> 24) & 63) == 0) return "a sixteen-pixel wall needs a set of 1..63 (set 0 would draw sheet -2)";
  bool any = false;
  for (int q = 0; q < 4; ++q) {
    if (Piece(v, q) > kLastPiece) return "sixteen-pixel wall pieces are 1..30 (0 empty); 31 would draw the next set";
    any = any || Piece(v, q) != 0;
  }
  return any ? "" : "a sixteen-pixel wall without a piece";
}

std::string WallProblem(uint32_t v) {
  const uint32_t form = v >> kFormShift;
  if (form == kPiecesForm) return Walls16Problem(v);
  if (form != kPlainForm) return "bits 30-31 of a wall are 0 (a plain wall) or 2 (sixteen-pixel pieces)";
  return v >= 1 && v <= kLastPlainWall ? "" : "a plain wall is 1..360";
}

std::string TreesProblem(uint32_t v) {
  // A valid example is 131, which is 2 << 6 | 3: two trees of kind 3. Anything above 255 would
  // need a count above 3.
  if (v > 255 || (v & 31) == 0 || (v & 0x20) != 0) return "trees are count << 6 | kind, kind 1..31";
  return (v >> 6) == 0 ? "trees with a count of 0 draw nothing: count << 6 | kind, count 1..3" : "";
}

std::string Range(uint32_t v, uint32_t hi) { return v >= 1 && v <= hi ? "" : "1.." + std::to_string(hi); }

// A piece blocks unless it is numbered 16 or higher and sits in the lower half with nothing above
// it. Pieces {0, 0, 16, 0} leave the cell open, but {16, 0, 0, 0} and {1, 0, 16, 0} block it.
bool Walls16Blocks(uint32_t w) {
  for (int q = 0; q < 4; ++q) {
    const uint32_t p = Piece(w, q) & 31;
    if (p == 0) continue;
    const bool overFigures = p - 1 >= 15;
    const bool lowerAlone = q >= 2 && (Piece(w, q - 2) & 31) == 0;
    if (!overFigures || !lowerAlone) return true;
  }
  return false;
}

bool WallsBlock(uint32_t w) {
  if (w == 0) return false;
  return IsWalls16(w) ? Walls16Blocks(w) : !Lists(kOpenWalls, w);
}

bool HasObstacle(const LevelCell& c) {
  const bool trees = (c.trees >> 6) != 0 && !Lists(kOpenTreeKinds, c.trees & 31u);
  const bool object = c.object != 0 && !Lists(kOpenObjects, c.object);
  return trees || WallsBlock(c.walls) || object || c.animatedObject != 0;
}

// The sheet of a tile of kind `name` and index.
std::string Sheet(const char* name, uint32_t index) {
  // The name must be one that FindTileKind knows, as the result is used at once. Integer division
  // picks the sheet: with 15 frames a sheet, index 31 falls on sheet 2.
  const TileKindInfo* kind = FindTileKind(name);
  return std::string(kTileFolder) + name + "_" + std::to_string(index / uint32_t(kind->frames)) + ".bmp";
}

}  // namespace

// Pieces and set are not masked, so they must be in range or they spill into the neighbouring
// field. Set 1 with the single piece 1 at the upper left gives 0x81000001.
uint32_t Walls16Value(uint32_t set, const uint32_t (&pieces)[4]) {
  return kPiecesForm << kFormShift | set << 24 | pieces[0] | pieces[1] << 6 | pieces[2] << 12 | pieces[3] << 18;
}

bool IsWalls16(uint32_t walls) { return (walls >> kFormShift) == kPiecesForm; }

std::string LayerValueProblem(uint32_t layer, uint32_t v) {
  switch (layer) {
    case kLayerBackground: return Range(v, 63);
    case kLayerTile:
    case kLayerDecoration:
    case kLayerAnimatedObject: return Range(v, 255);
    case kLayerShade: return v <= 255 && (v & 63) != 0 ? "" : "a shade is blend << 6 | shade, shade 1..63";
    case kLayerTrees: return TreesProblem(v);
    case kLayerWalls: return WallProblem(v);
    case kLayerObject: return Range(v, 65535);
    default: return "no such layer";
  }
}

std::vector<std::string> SheetsOf(uint32_t layer, uint32_t v) {
  switch (layer) {
    // Layer values count from 1 and sheet indices from 0, so a value of 0 would wrap round. The
    // factor is the spacing between values: background 2 starts at index 3.
    case kLayerBackground: return {Sheet("background", (v - 1) * 3)};
    case kLayerTile: return {Sheet("tiles", v - 1)};
    case kLayerDecoration: return {Sheet("tiledecors", v - 1)};
    case kLayerShade: return {Sheet("shade", (v & 63) - 1)};
    case kLayerTrees: return {Sheet("trees", 4 * ((v & 31) - 1))};
    case kLayerWalls:
      if (!IsWalls16(v)) return {Sheet("walls", v - 1)};
      // A set covers thirty indices, looked up at the start of each half: set 2 gives 30 and 45.
      // Both sheets are listed whichever pieces are used.
      return {Sheet("walls16", 30 * (((v >> 24) & 63) - 1)), Sheet("walls16", 30 * (((v >> 24) & 63) - 1) + 15)};
    case kLayerObject: return {Sheet("objects", v - 1)};
    case kLayerAnimatedObject: return {Sheet("animobjects", 4 * (v - 1))};
    default: return {};
  }
}

bool CellWalkable(const LevelCell& c) {
  // The mask drops the set and form bits, so a sixteen-pixel wall holds the feet only when it has
  // a piece.
  const bool feetHeld = c.object != 0 || c.tile != 0 || (c.walls & kFeetWalls) != 0 || BackgroundWalkable(c.background);
  return feetHeld && !HasObstacle(c);
}

bool HoldsSwitchObject(const LevelCell& c) { return c.object != 0 || c.animatedObject != 0; }
bool HoldsSwitchWall(const LevelCell& c) { return c.walls != 0 && !IsWalls16(c.walls); }

// Only bit 0 of state counts. Object values are paired from 1, hence the step down and up again: 5
// and 6 both give 5 for state 0 and 6 for state 1, while wall 7 gives 6 for state 0. An object
// value must not be 0.
uint32_t SwitchedValue(bool wall, uint32_t value, int state) {
  const uint32_t s = uint32_t(state & 1);
  return wall ? (value & ~1u) | s : (((value - 1) & ~1u) | s) + 1;
}

}  // namespace databuild
