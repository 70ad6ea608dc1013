// The map's tile sheets, "tiles/<kind>_<n>.bmp": which kinds exist, how the
// map cuts each sheet into frames, and the rules a sheet must meet so that
// every frame the cells select is really there. Sheets are 32 pixels wide
// (the sixteen-pixel walls 16) and exactly frames x frame height high; the
// keyed kinds show 0xF81F as a hole, shades and sixteen-pixel walls are drawn
// without a key, so that colour would show as magenta there.
#pragma once

#include <string>

#include "tools/data_builder/content_tree.h"

namespace databuild {

struct TileKindInfo {
  const char* name;  // as in the file name
  int frames;        // per sheet
  int frameHeight;
  int width;
  bool keyed;     // drawn with the key colour transparent
  int lastSheet;  // the highest sheet a cell value can select
};

constexpr const char* kTileFolder = "tiles/";

// The kind named so, or null.
const TileKindInfo* FindTileKind(const std::string& name);

// Splits "tiles/<kind>_<n>.bmp" (n in decimal as the game formats it); false
// when the name is not of that form or names no kind.
bool ParseTileSheetName(const std::string& member, const TileKindInfo** kind, int* sheet);

// Throws BuildError naming the source when a member under tiles/ breaks the
// rules above; also when a sixteen-pixel wall set lacks one of its two sheets.
void CheckTileSheets(const std::vector<Member>& members);

}  // namespace databuild
