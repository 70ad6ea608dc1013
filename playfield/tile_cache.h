// TileCache: the World's template sprites of the tile sheets: one list per
// tile kind (playfield/tile_kinds.h) of {template sprite, sheet number}. A
// template is loaded on the first use of its sheet, with its kind's frame
// height and, for keyed kinds, TRANS_COLOR (its definition's default flags
// are its own flags); it belongs to no layer, so it is never drawn itself.
// Tiles are clones that share its definition. The cache owns the templates
// and deletes them when cleared or destroyed; tiles keep their definition.
// It also keeps the spare sprites it lends to block renders.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"

class Layer;
class Sprite;

constexpr int kTileKindCount = 11;

struct TileSheet : HeapObject {
  TileSheet(Sprite* sprite, int32_t sheet) : sprite(sprite), sheet(sheet) {}
  ~TileSheet();
  TileSheet(const TileSheet&) = delete;
  TileSheet& operator=(const TileSheet&) = delete;

  Sprite* sprite;  // owned
  int32_t sheet;
};

class TileCache : public HeapObject {
 public:
  TileCache() = default;
  ~TileCache();  // where a Sprite is whole
  TileCache(const TileCache&) = delete;
  TileCache& operator=(const TileCache&) = delete;

  // The list of kind 0..10; the caller keeps kind in range.
  PtrArray<TileSheet>& Sheets(int kind) { return kinds_[kind]; }
  int Count(int kind) const { return kinds_[kind].Count(); }

  // Appends {sprite, sheet} to the kind's list (taking the sprite); a kind
  // outside 0..10 deletes it.
  void Add(Sprite* sprite, int kind, int32_t sheet);
  // The kind's template of that sheet, or null.
  Sprite* Find(int kind, int32_t sheet) const;
  // Deletes every template and entry.
  void Clear();
  // A new sprite in layer at (x, y), depth z, sharing the template's
  // definition, on frame index % n, with setMask added to its flags; the
  // template is loaded first when its sheet is new (a missing sheet file is
  // fatal). Null, and nothing loaded, for a negative index or a kind
  // without sheets.
  Sprite* GetTile(int kind, Layer* layer, int32_t x, int32_t y, int32_t z, int32_t index,
                  uint32_t setMask = 0);

  // GetTile for one off-screen render (a map block): the tile is one of the
  // cache's spare sprites, kept from render to render, so that a warm build
  // allocates nothing. The layer must hold only lent tiles and give them
  // back with ReturnTiles before it is deleted; one layer at a time.
  Sprite* LendTile(int kind, Layer* layer, int32_t x, int32_t y, int32_t z, int32_t index,
                   uint32_t setMask = 0);
  // Takes every lent tile out of layer (without deleting it) for the next.
  void ReturnTiles(Layer* layer);

 private:
  Sprite* Template(int kind, int32_t sheet);
  // The template of the index's sheet and the index's frame in it; null
  // for an index without a sheet.
  Sprite* Pattern(int kind, int32_t index, int32_t* frame);

  PtrArray<TileSheet> kinds_[kTileKindCount];
  PtrArray<Sprite> spares_;  // lent tiles first
  int32_t lent_ = 0;
};
