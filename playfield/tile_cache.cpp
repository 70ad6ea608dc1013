#include "playfield/tile_cache.h"

#include "gfx/sprite.h"

TileSheet::~TileSheet() { delete sprite; }

void TileCache::Clear() {
  for (PtrArray<TileSheet>& kind : kinds_) kind.Clear();
}
