// LevelCell and its packed form: the one encoding of a level's cells,
// shared by the module's region reader and the host's region writer
// (tools/story/). Header-only, with no engine includes.
//
// A cell is eight layers, each 0 when empty; `CellLayer` numbers them as
// MapLevel::SetCell does. Packed, a cell is one flag byte, then each field
// whose bit is set, in this order (a clear bit means the field is 0):
//
//   0x80 background  1      0x08 walls           4, lowest byte first
//   0x40 tile        1      0x04 object          2, lowest byte first
//   0x20 shade       1      0x02 animatedObject  1
//   0x10 trees       1      0x01 decoration      1 (last, after the animation)
//
// so a cell takes 1 to kPackedCellMaxBytes bytes; an empty cell is one 0.
#pragma once

#include <cstddef>
#include <cstdint>

// One 16-byte cell of a level grid, its fields in this order.
struct LevelCell {
  uint8_t background;      // background kind + 1
  uint8_t tile;            // ground tile + 1
  uint8_t decoration;      // tile decoration + 1
  uint8_t shade;           // low 6 bits shade + 1; top 2 the blend
  uint8_t trees;           // low 5 bits tree kind + 1; bits 6-7 how many
  uint32_t walls;          // bits 30-31 the form; bit 0 the wall switch
  uint16_t object;         // object + 1; switch state (value - 1) & 1
  uint8_t animatedObject;  // animated object + 1; switch as the object's
};
static_assert(sizeof(LevelCell) == 16, "cells are 16 bytes");
static_assert(offsetof(LevelCell, trees) == 4 && offsetof(LevelCell, walls) == 8 &&
                  offsetof(LevelCell, object) == 12 && offsetof(LevelCell, animatedObject) == 14,
              "cell fields keep their order");

enum CellLayer : uint32_t {
  kLayerBackground = 0,
  kLayerTile = 1,
  kLayerDecoration = 2,
  kLayerShade = 3,
  kLayerTrees = 4,
  kLayerWalls = 5,
  kLayerObject = 6,
  kLayerAnimatedObject = 7,
  kCellLayerCount = 8,
};

// The layer's value, 0 for a layer number outside the cell.
inline uint32_t CellLayerValue(const LevelCell& cell, uint32_t layer) {
  switch (layer) {
    case kLayerBackground: return cell.background;
    case kLayerTile: return cell.tile;
    case kLayerDecoration: return cell.decoration;
    case kLayerShade: return cell.shade;
    case kLayerTrees: return cell.trees;
    case kLayerWalls: return cell.walls;
    case kLayerObject: return cell.object;
    case kLayerAnimatedObject: return cell.animatedObject;
    default: return 0;
  }
}

// Stores value into the layer, keeping as many low bits as the field holds
// (8, the object 16, the walls 32); a layer outside the cell changes nothing.
inline void SetCellLayerValue(LevelCell* cell, uint32_t layer, uint32_t value) {
  switch (layer) {
    case kLayerBackground: cell->background = uint8_t(value); break;
    case kLayerTile: cell->tile = uint8_t(value); break;
    case kLayerDecoration: cell->decoration = uint8_t(value); break;
    case kLayerShade: cell->shade = uint8_t(value); break;
    case kLayerTrees: cell->trees = uint8_t(value); break;
    case kLayerWalls: cell->walls = value; break;
    case kLayerObject: cell->object = uint16_t(value); break;
    case kLayerAnimatedObject: cell->animatedObject = uint8_t(value); break;
    default: break;
  }
}

// ---- the packed form --------------------------------------------------------

enum PackedCellFlag : uint8_t {
  kPackedBackground = 0x80,
  kPackedTile = 0x40,
  kPackedShade = 0x20,
  kPackedTrees = 0x10,
  kPackedWalls = 0x08,
  kPackedObject = 0x04,
  kPackedAnimatedObject = 0x02,
  kPackedDecoration = 0x01,
};

constexpr uint32_t kPackedCellMaxBytes = 13;  // the flag and every field

// Bytes a cell with these flags takes, the flag byte included.
constexpr uint32_t PackedCellBytes(uint8_t flags) {
  uint32_t n = 1;
  for (int bit = 0; bit < 8; ++bit) n += (flags >> bit) & 1;
  return n + ((flags & kPackedWalls) ? 3 : 0) + ((flags & kPackedObject) ? 1 : 0);
}
static_assert(PackedCellBytes(0) == 1 && PackedCellBytes(0xFF) == kPackedCellMaxBytes, "cell sizes");

// PackedCellBytes of every flag byte, for the decoder.
struct PackedCellSizes {
  constexpr PackedCellSizes() : bytes() {
    for (int f = 0; f < 256; ++f) bytes[f] = uint8_t(PackedCellBytes(uint8_t(f)));
  }
  uint8_t bytes[256];
};
constexpr PackedCellSizes kPackedCellSizes;

// Field by field with no branch on the flags: each field is read whether
// or not it is there, masked to 0 when it is not, and the cursor steps
// over it only when it is. Needs kPackedCellMaxBytes readable bytes at p.
__attribute__((always_inline)) inline void DecodeCellUnchecked(const uint8_t* p, LevelCell* cell) {
  const uint32_t f = p[0];
  const uint8_t* q = p + 1;
  auto take = [f, &q](uint32_t flag, uint32_t bytes) {
    const uint32_t on = (f & flag) != 0 ? 1 : 0;
    uint32_t v = 0;
    for (uint32_t i = 0; i < bytes; ++i) v |= uint32_t(q[i]) << (8 * i);
    q += on * bytes;
    return v & (0 - on);
  };
  cell->background = uint8_t(take(kPackedBackground, 1));
  cell->tile = uint8_t(take(kPackedTile, 1));
  cell->shade = uint8_t(take(kPackedShade, 1));
  cell->trees = uint8_t(take(kPackedTrees, 1));
  cell->walls = take(kPackedWalls, 4);
  cell->object = uint16_t(take(kPackedObject, 2));
  cell->animatedObject = uint8_t(take(kPackedAnimatedObject, 1));
  cell->decoration = uint8_t(take(kPackedDecoration, 1));
}

// Decodes the cell at p from at most `left` bytes; returns the bytes it
// took, or 0 (the cell untouched) when they are not all there.
inline uint32_t DecodeCell(const uint8_t* p, uint32_t left, LevelCell* cell) {
  if (left == 0) return 0;
  const uint32_t n = kPackedCellSizes.bytes[p[0]];
  if (n > left) return 0;
  uint8_t padded[kPackedCellMaxBytes] = {};
  for (uint32_t i = 0; i < n; ++i) padded[i] = p[i];
  DecodeCellUnchecked(padded, cell);
  return n;
}

// Decodes count (>= 1) cells from a packed grid of length bytes into
// cells; the bytes it took, or 0 when the grid ends before the last cell
// (bytes after it are not looked at).
inline uint32_t DecodeCells(const uint8_t* bytes, uint32_t length, LevelCell* cells, uint32_t count) {
  uint32_t at = 0;
  uint32_t i = 0;
  // Whole cells can be read unchecked while the longest one still fits.
  for (; i < count && length - at >= kPackedCellMaxBytes; ++i) {
    const uint32_t n = kPackedCellSizes.bytes[bytes[at]];
    DecodeCellUnchecked(bytes + at, cells + i);
    at += n;
  }
  for (; i < count; ++i) {
    const uint32_t n = DecodeCell(bytes + at, length - at, cells + i);
    if (n == 0) return 0;
    at += n;
  }
  return at;
}

// The smallest flag byte for the cell: a bit for each non-empty layer.
constexpr uint8_t PackedCellFlags(const LevelCell& c) {
  return uint8_t((c.background ? kPackedBackground : 0) | (c.tile ? kPackedTile : 0) |
                 (c.shade ? kPackedShade : 0) | (c.trees ? kPackedTrees : 0) |
                 (c.walls ? kPackedWalls : 0) | (c.object ? kPackedObject : 0) |
                 (c.animatedObject ? kPackedAnimatedObject : 0) |
                 (c.decoration ? kPackedDecoration : 0));
}

// Writes the cell with its smallest flag byte into out (room for
// kPackedCellMaxBytes); returns the bytes written.
inline uint32_t EncodeCell(const LevelCell& c, uint8_t* out) {
  const uint8_t f = PackedCellFlags(c);
  uint8_t* p = out;
  *p++ = f;
  if (f & kPackedBackground) *p++ = c.background;
  if (f & kPackedTile) *p++ = c.tile;
  if (f & kPackedShade) *p++ = c.shade;
  if (f & kPackedTrees) *p++ = c.trees;
  if (f & kPackedWalls) {
    for (int i = 0; i < 4; ++i) *p++ = uint8_t(c.walls >> (8 * i));
  }
  if (f & kPackedObject) {
    *p++ = uint8_t(c.object);
    *p++ = uint8_t(c.object >> 8);
  }
  if (f & kPackedAnimatedObject) *p++ = c.animatedObject;
  if (f & kPackedDecoration) *p++ = c.decoration;
  return uint32_t(p - out);
}

// ---- the region file --------------------------------------------------------

// The story folder, then the region UID in eight upper-case hex digits.
constexpr const char* kRegionPathFormat = "%s/%08X.rgn";

// ---- saved edit lists ---------------------------------------------------------

// A save game's edit list is version 1 (twelve-bit values packed into the
// LAYER and TILE bytes) when every value fits, else version 2 (the layer
// byte and the whole u32 value); see playfield/edit_log.h.
constexpr uint8_t kSavedEditsShort = 1;
constexpr uint8_t kSavedEditsWide = 2;
constexpr uint32_t kShortEditValueMax = 0xFFF;
