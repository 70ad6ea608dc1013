// Small tile sheets for the map block tests and benchmark, made with the
// BMP writer: every frame of every sheet has a colour of its own
// (SheetColour), with a 1-pixel darker edge at its top and left and, for
// keyed kinds, a sparse lattice of key holes, so that a pixel tells which
// tile and frame landed there and layering shows. Shades are flat greys.
#pragma once

#include <string>
#include <vector>

#include "playfield/tile_kinds.h"
#include "tests/support/zip_builder.h"
#include "tools/bmp/bmp_writer.h"

namespace tilefix {

// 0xRRGGBB of frame f of sheet s of a tile kind; red stays below the key's.
inline uint32_t SheetColour(int kind, int sheet, int frame) {
  return uint32_t((kind * 23) & 0xFF) << 16 | uint32_t((sheet * 37 + frame * 61 + 40) & 0xFF) << 8 |
         uint32_t((frame * 50 + sheet * 7 + 20) & 0xFF);
}
inline uint16_t To565(uint32_t rgb) {
  return uint16_t((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 | ((rgb & 0xFF) >> 3));
}

constexpr uint32_t kKeyRgb = 0xFF00FF;

inline std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A keyed sheet shows a sparse lattice of key holes, so layering shows.
inline bool SheetHole(int x, int y) { return (x * 3 + y) % 11 == 0; }

inline std::string Sheet(int kind, int sheet) {
  const TileKindInfo& info = *TileKindOf(kind);
  const int w = kind == kTileWall16 ? 16 : 32;
  bmp::Image image(w, info.framesPerSheet * info.frameHeight);
  for (int y = 0; y < image.height; ++y) {
    const int frame = y / info.frameHeight, fy = y % info.frameHeight;
    for (int x = 0; x < w; ++x) {
      const bool edge = x == 0 || fy == 0;
      uint32_t rgb = SheetColour(kind, sheet, frame);
      if (edge) rgb = (rgb >> 1) & 0x7F7F7F;
      if (info.keyed && SheetHole(x, fy)) rgb = kKeyRgb;
      if (kind == kTileShade) rgb = uint32_t(0x30 + sheet * 0x28) * 0x010101u;
      image.At(x, y) = 0xFF000000u | rgb;
    }
  }
  return Bytes(bmp::Encode(image, 24));
}

struct SheetOf {
  int kind;
  int sheet;
};
// Every sheet the fixtures' cells use.
constexpr SheetOf kSheets[] = {
    {kTileBackground, 0}, {kTileBackground, 1}, {kTileBackground, 2}, {kTileGround, 0},
    {kTileGround, 1},     {kTileDecoration, 0}, {kTileShade, 0},      {kTileShade, 1},      {kTileShade, 2},      {kTileShade, 3},
    {kTileTree, 0},       {kTileTree, 1},       {kTileTree, 2},       {kTileWall, 0},
    {kTileWall, 1},       {kTileWall, 2},       {kTileWall, 3},       {kTileWall, 4},
    {kTileWall, 5},       {kTileWall, 6},       {kTileWall, 7},       {kTileWall16, 0},
    {kTileWall16, 1},     {kTileWall16, 2},     {kTileWall16, 3},     {kTileObject, 0},
    {kTileObject, 2},     {kTileObject, 26},    {kTileObject, 54},    {kTileObject, 94},
    {kTileObject, 599},   {kTileAnimObject, 0}, {kTileAnimObject, 4}, {kTileAnimObject, 32},
};

inline void AddSheets(testzip::ZipBuilder& zip) {
  char name[64];
  for (const SheetOf& s : kSheets) {
    TileSheetName(s.kind, s.sheet, name, sizeof name);
    zip.Stored(name, Sheet(s.kind, s.sheet));
  }
}

}  // namespace tilefix
