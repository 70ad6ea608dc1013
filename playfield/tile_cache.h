// TileCache: the World's template sprites of the tile sheets: one list per
// tile kind of {template sprite, sheet number}. A template is never drawn
// itself (it belongs to no layer); the cache owns it and deletes it when
// cleared or destroyed.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"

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
  // The list of kind 0..10; the caller keeps kind in range.
  PtrArray<TileSheet>& Sheets(int kind) { return kinds_[kind]; }
  int Count(int kind) const { return kinds_[kind].Count(); }
  // Deletes every template and entry.
  void Clear();

 private:
  PtrArray<TileSheet> kinds_[kTileKindCount];
};
