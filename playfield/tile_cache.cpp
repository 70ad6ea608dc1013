/*
 * Keeps one template sprite per tile sheet and makes map tiles from it. GetTile and LendTile both
 * go through Pattern, which turns a tile index into sheet and frame, and Template, which finds the
 * sheet or loads and stores it. GetTile adds a new clone to the layer, while LendTile reuses spare
 * sprites, counted by lent_ until ReturnTiles resets it.
 */
#include "playfield/tile_cache.h"

#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_flags.h"
#include "playfield/tile_kinds.h"

namespace {

constexpr size_t kSheetNameSize = 48;

bool KindInRange(int kind) { return kind >= 0 && kind < kTileKindCount; }

// The sheet as a template: its kind's frames, keyed unless the kind is
// drawn whole, blended by the bitmap's alpha plane when it has one.
Sprite* LoadTemplate(const TileKindInfo& info, const char* name) {
  const uint32_t flags = info.keyed ? SpriteFlags::TRANS_COLOR : 0;
  Sprite* sprite = NewStripedBitmapSprite(name, flags, info.frameHeight);
  const Bitmap* bitmap = sprite->GetBitmap();
  if (bitmap != nullptr && bitmap->HasAlpha()) {
    sprite->flags |= SpriteFlags::ALPHA_PIXEL;
    // Keeps the definition's default flags equal to the sprite's own after the alpha flag is
    // added.
    sprite->def->defFlags = sprite->flags;
  }
  return sprite;
}

}  // namespace

TileSheet::~TileSheet() { delete sprite; }

TileCache::~TileCache() = default;

void TileCache::Add(Sprite* sprite, int kind, int32_t sheet) {
  if (!KindInRange(kind)) {
    // Add owns the sprite from the call on, so one it can't file is deleted here.
    delete sprite;
    return;
  }
  kinds_[kind].Add(new TileSheet(sprite, sheet));
}

Sprite* TileCache::Find(int kind, int32_t sheet) const {
  if (!KindInRange(kind)) return nullptr;
  const PtrArray<TileSheet>& list = kinds_[kind];
  for (int i = 0; i < list.Count(); ++i) {
    if (list.At(i)->sheet == sheet) return list.At(i)->sprite;
  }
  return nullptr;
}

void TileCache::Clear() {
  for (PtrArray<TileSheet>& kind : kinds_) kind.Clear();
  if (lent_ == 0) spares_.Clear();  // lent ones still lie in a layer
}

Sprite* TileCache::Template(int kind, int32_t sheet) {
  if (Sprite* found = Find(kind, sheet)) return found;
  char name[kSheetNameSize];
  if (!TileSheetName(kind, sheet, name, sizeof name)) return nullptr;
  // TileSheetName succeeded, so the kind has a row and TileKindOf is not null.
  Sprite* sprite = LoadTemplate(*TileKindOf(kind), name);
  Add(sprite, kind, sheet);
  return sprite;
}

Sprite* TileCache::Pattern(int kind, int32_t index, int32_t* frame) {
  const TilePlace place = TilePlaceOf(kind, index);
  if (place.sheet < 0) return nullptr;
  Sprite* pattern = Template(kind, place.sheet);
  if (pattern == nullptr || pattern->def == nullptr) return nullptr;
  *frame = place.frame;
  return pattern;
}

Sprite* TileCache::GetTile(int kind, Layer* layer, int32_t x, int32_t y, int32_t z, int32_t index,
                           uint32_t setMask) {
  int32_t frame = 0;
  // The layer is tested first, so a null layer loads no sheet.
  Sprite* pattern = layer != nullptr ? Pattern(kind, index, &frame) : nullptr;
  if (pattern == nullptr) return nullptr;
  return layer->AddSpriteClone(pattern, x, y, z, frame, setMask, 0);
}

Sprite* TileCache::LendTile(int kind, Layer* layer, int32_t x, int32_t y, int32_t z, int32_t index,
                            uint32_t setMask) {
  int32_t frame = 0;
  Sprite* pattern = layer != nullptr ? Pattern(kind, index, &frame) : nullptr;
  if (pattern == nullptr) return nullptr;
  // Spares below lent_ are in use. A new one is made only when all are lent: with 3 spares and
  // lent_ 3, the tile is a fourth at index 3.
  if (lent_ == spares_.Count()) spares_.Add(new Sprite());
  Sprite* tile = spares_.At(lent_++);
  tile->Assign(*pattern);
  layer->AddSprite(tile, x, y, z, frame, setMask, 0);
  return tile;
}

void TileCache::ReturnTiles(Layer* layer) {
  // The layer lets go first, because after the reset the same sprites may be lent again.
  if (layer != nullptr) layer->ReleaseAllSprites();
  lent_ = 0;
}
