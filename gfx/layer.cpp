/*
 * Keeps the sprites of one layer in depth order, reports their changed areas to the View and draws
 * them through blitters picked from each sprite's flags. The list owns its sprites, so a sprite's
 * layer pointer and its place in the list must change together. When DeleteSprite or RemoveSprite
 * takes one out, the hook is told first, then the box is marked, then the sprite leaves the list.
 * Other changes wait in the sprites' dirty fields until CollectDirty turns them into View rects.
 * Rendering into bitmaps has its own blitter lookup and leaves the dirty state alone.
 */
#include "gfx/layer.h"

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/pixel_ops.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_blitters.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_flags.h"
#include "gfx/sprite_ref_list.h"
#include "gfx/view.h"

namespace {
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

// Depths are signed; the list orders unsigned keys.
uint32_t DepthKey(int32_t z) { return uint32_t(z) ^ 0x80000000u; }

bool HasPicture(const Sprite* s) { return s->def != nullptr && s->def->bitmap != nullptr; }

// Draw alone asks this; offscreen rendering passes hidden sprites on to its blitter lookup.
bool SkippedOnScreen(const Sprite* s) {
  if (s->flags & SpriteFlags::INVISIBLE) return true;
  return (s->flags & SpriteFlags::ALPHA_LAYER) != 0 && s->alpha == 0;
}

// A target over rows of a bitmap: one block, or one band.
DrawTarget BitmapTarget(const Bitmap* b, uint16_t* rows, const BlitClip& clip) {
  DrawTarget t{};
  t.bitsPerPixel = 16;
  t.xStep = 2;
  t.yStep = 2 * b->width;
  t.pixels = reinterpret_cast<uint8_t*>(rows);
  t.left = clip.left;
  t.top = clip.top;
  t.right = clip.right;
  t.bottom = clip.bottom;
  return t;
}

void DispatchOffscreen(Layer* layer, const DrawTarget* t, Sprite* s, const BlitClip* clip) {
  if (!HasPicture(s)) return;
  if (SpriteBlitter blit = OffscreenBlitterFor(s->flags)) blit(layer, t, s, clip);
}
}  // namespace

Layer::Layer() {
  flags = kDrawableOriginInvalidates | kDrawableFollowsViewSize | kDrawableFollowsViewOrigin;
}

Layer::~Layer() {
  for (int i = 0; i < sprites_.Count(); ++i) {
    TellLeaving(sprites_.At(i));
    sprites_.At(i)->layer = nullptr;
  }
  sprites_.Clear();
  // A last call with no sprite says that the layer itself is going, so a hook has to accept null.
  TellLeaving(nullptr);
}

void Layer::SetRemovalHook(LayerRemovalHook hook, void* context) {
  removalHook_ = hook;
  removalContext_ = context;
}

void Layer::TellLeaving(Sprite* sprite) {
  if (removalHook_ != nullptr) removalHook_(removalContext_, this, sprite);
}

void Layer::Insert(Sprite* sprite) {
  sprite->layer = this;
  // The flipped sign bit keeps signed order: z = -1 gives 0x7FFFFFFF and z = 0 gives 0x80000000.
  sprites_.Insert(sprite, DepthKey(sprite->z));
}

bool Layer::Unlist(Sprite* sprite) { return sprites_.Remove(sprite) != 0; }

void Layer::DeleteDetached(Sprite* sprite) {
  sprite->layer = nullptr;
  delete sprite;
}

// Only moves the list entry; sprite->z stays as it was and no area is marked, so both are up to
// the caller.
void Layer::Resort(Sprite* sprite, int32_t z) {
  if (!Unlist(sprite)) return;
  sprites_.Insert(sprite, DepthKey(z));
}

void Layer::Adopt(Sprite* sprite, int32_t px, int32_t py, int32_t pz, int32_t frame,
                  uint32_t setMask, uint32_t clearMask) {
  sprite->x = px;
  sprite->y = py;
  sprite->z = pz;
  if (frame != 0) sprite->SetFrame(frame);
  // Clearing comes last, so a bit in both masks ends up off: flags 1, setMask 6 and clearMask 2
  // give 5. z must be stored by now, because Insert sorts by it.
  sprite->flags = (sprite->flags | setMask) & ~clearMask;
  Insert(sprite);
}

void Layer::AddSprite(Sprite* sprite, int32_t px, int32_t py, int32_t pz, int32_t frame,
                      uint32_t setMask, uint32_t clearMask) {
  // A sprite lives in one list at a time: two would both delete it.
  if (sprite->layer != nullptr) sprite->layer->RemoveSprite(sprite);
  Adopt(sprite, px, py, pz, frame, setMask, clearMask);
  InvalidateSprite(sprite);
}

Sprite* Layer::AddSpriteFromFile(const char* sprName, int32_t px, int32_t py, int32_t pz,
                                 int32_t frame, uint32_t setMask, uint32_t clearMask) {
  Sprite* sprite = new Sprite();
  sprite->Load(sprName, true);
  // Leaves the marking to the next CollectDirty, so the box is read where the sprite then stands,
  // after any move by the caller.
  sprite->dirty = 1;
  Adopt(sprite, px, py, pz, frame, setMask, clearMask);
  return sprite;
}

Sprite* Layer::AddBitmapSprite(const char* bmpName, int32_t px, int32_t py, int32_t pz) {
  Sprite* sprite = new Sprite();
  sprite->LoadBitmapFile(bmpName, px, py, pz, 0);
  sprite->dirty = 1;
  if (sprite->def != nullptr && sprite->def->bitmap != nullptr && sprite->def->bitmap->HasAlpha()) {
    sprite->flags |= SpriteFlags::ALPHA_PIXEL;
    sprite->def->defFlags |= SpriteFlags::ALPHA_PIXEL;
  }
  Insert(sprite);
  return sprite;
}

Sprite* Layer::AddSpriteClone(const Sprite* source, int32_t px, int32_t py, int32_t pz,
                              int32_t frame, uint32_t setMask, uint32_t clearMask) {
  Sprite* sprite = new Sprite(*source);
  sprite->dirty = 1;
  Adopt(sprite, px, py, pz, frame, setMask, clearMask);
  return sprite;
}

void Layer::SetSpriteFrame(Sprite* sprite, int32_t frame) {
  if (sprite->frame == frame) return;
  sprite->SetFrame(frame);
  InvalidateSprite(sprite);
}

void Layer::DeleteSprite(Sprite* sprite) {
  if (sprite == nullptr) return;
  if (sprite->layer == this) {
    TellLeaving(sprite);
    InvalidateSprite(sprite);
    Unlist(sprite);
  } else if (sprite->layer != nullptr) {
    return;  // another layer's: deleting it would leave that list stale
  }
  DeleteDetached(sprite);
}

void Layer::RemoveSprite(Sprite* sprite) {
  if (sprite == nullptr || sprite->layer != this) return;
  TellLeaving(sprite);
  InvalidateSprite(sprite);
  Unlist(sprite);
  sprite->layer = nullptr;
}

void Layer::DeleteAllSprites() {
  const int n = sprites_.Count();
  // Takes the first sprite each time as the list shrinks; n caps the rounds, so sprites a hook
  // adds meanwhile cannot keep the loop going.
  for (int i = 0; i < n && sprites_.Count() > 0; ++i) {
    Sprite* sprite = sprites_.At(0);
    TellLeaving(sprite);
    InvalidateSprite(sprite);
    Unlist(sprite);
    DeleteDetached(sprite);
  }
}

void Layer::Clear() {
  // From kWholeLayerClear sprites on, one mark of the whole box replaces a mark for each. Either
  // way it happens first, because the list's Clear below deletes the sprites whose boxes are read.
  if (uint32_t(sprites_.Count()) >= kWholeLayerClear) {
    Invalidate();
  } else {
    for (int i = 0; i < sprites_.Count(); ++i) InvalidateSprite(sprites_.At(i));
  }
  for (int i = 0; i < sprites_.Count(); ++i) {
    TellLeaving(sprites_.At(i));
    sprites_.At(i)->layer = nullptr;
  }
  sprites_.Clear();
}

void Layer::ReleaseAllSprites() {
  for (int i = 0; i < sprites_.Count(); ++i) {
    TellLeaving(sprites_.At(i));
    sprites_.At(i)->layer = nullptr;
  }
  // Without ownership Clear drops the pointers and leaves the sprites alive. Nothing is marked, so
  // their pictures stay on screen until something else has the area redrawn.
  sprites_.SetOwns(false);
  sprites_.Clear();
  sprites_.SetOwns(true);
}

void Layer::DeleteSpriteList(SpriteRefList* list) {
  if (list == nullptr) return;
  // Backwards, so that removing an entry does not shift those still to come. Sprites of another
  // layer survive, as DeleteSprite refuses them, but their entries go too.
  for (int i = list->Count() - 1; i >= 0; --i) {
    DeleteSprite(list->At(i)->sprite);
    list->RemoveAt(i);
  }
  delete list;
}

void Layer::SetAlpha(int32_t a) {
  const int32_t clamped = ClampAlpha(a);
  for (int i = 0; i < sprites_.Count(); ++i) {
    Sprite* s = sprites_.At(i);
    if (s->flags & SpriteFlags::ALPHA_AUTO) s->SetAlpha(clamped);
  }
  alpha_ = uint32_t(clamped);
}

int Layer::AddAlpha(int32_t delta) {
  alpha_ = uint32_t(ClampAlpha(int64_t(alpha_) + delta));
  int changed = 0;
  for (int i = 0; i < sprites_.Count(); ++i) {
    Sprite* s = sprites_.At(i);
    // Each sprite steps from its own alpha, so differences between them last until one hits a
    // limit. The result tells only of sprites, not of alpha_.
    if (s->flags & SpriteFlags::ALPHA_AUTO) changed |= s->AddAlpha(delta);
  }
  return changed;
}

void Layer::SetFlagsAll(uint32_t mask) {
  for (int i = 0; i < sprites_.Count(); ++i) sprites_.At(i)->SetFlags(mask);
}

Rect Layer::SpriteBox(const Sprite* sprite) const {
  Rect box;
  // The same offset ScreenClip hands to the blitters, originX 30 and x 10 giving 20 in both; if
  // they differed, the marked area would miss the drawn one.
  sprite->GetBounds(&box, originX - x, originY - y);
  return box;
}

void Layer::InvalidateSprite(const Sprite* sprite) {
  if (wholeInvalid || view == nullptr) return;
  view->InvalidateRect(SpriteBox(sprite));
}

void Layer::CollectDirty() {
  if (wholeInvalid) {
    wholeInvalid = 0;
    // Invalidate has marked the whole box, so single marks are dropped; left set, they would be
    // reported again next time.
    for (int i = 0; i < sprites_.Count(); ++i) sprites_.At(i)->dirty = 0;
    return;
  }
  for (int i = 0; i < sprites_.Count(); ++i) {
    Sprite* s = sprites_.At(i);
    if (s->dirty == 0) continue;
    if (view != nullptr) view->InvalidateRect(SpriteBox(s));
    s->dirty = 0;
  }
}

BlitClip Layer::ScreenClip(const DrawTarget* t) const {
  return BlitClip{originX - x,        originY - y,         Max(y, t->top),
                  Max(x, t->left),    Min(x + w, t->right), Min(y + h, t->bottom)};
}

void Layer::Draw(DrawTarget* target) {
  const BlitClip clip = ScreenClip(target);
  // Counted again after each sprite: a blitter may not add or remove any,
  // but the list is never read past its end.
  for (int i = 0; i < sprites_.Count(); ++i) {
    Sprite* s = sprites_.At(i);
    if (SkippedOnScreen(s) || !HasPicture(s)) continue;
    if (SpriteBlitter blit = ScreenBlitterFor(s->flags, s->zoom, s->rotation)) {
      blit(this, target, s, &clip);
    }
  }
}

void Layer::DrawSpriteInto(Sprite* target, Sprite* sprite) {
  Bitmap* b = target != nullptr ? target->GetBitmap() : nullptr;
  if (b == nullptr || sprite == nullptr) return;
  const int32_t areaW = Min(target->w, b->width), areaH = Min(target->h, b->height);
  if (!b->IsBanded()) {
    const BlitClip clip{0, 0, 0, 0, areaW, areaH};
    const DrawTarget t = BitmapTarget(b, b->pixels, clip);
    DispatchOffscreen(this, &t, sprite, &clip);
    return;
  }
  for (int i = 0; i < b->bandCount; ++i) {
    const int32_t first = i * b->rowsPerBand;
    // Rows count from the band's top: with 64 rows a band and areaH 100, band 1 gets the offset 64
    // and ends at min(64, 36) = 36.
    const BlitClip clip{0, first, 0, 0, areaW, Min(b->RowsInBand(i), areaH - first)};
    const DrawTarget t = BitmapTarget(b, b->bandPixels[i], clip);
    DispatchOffscreen(this, &t, sprite, &clip);
  }
}

void Layer::RenderInto(Sprite* target, int32_t rx, int32_t ry, int32_t rw, int32_t rh, int32_t fromX,
                       int32_t fromY) {
  Bitmap* b = target != nullptr ? target->GetBitmap() : nullptr;
  if (b == nullptr) return;
  Rect area;
  if (!IntersectRect(&area, Rect{rx, ry, rx + rw, ry + rh}, Rect{0, 0, b->width, b->height})) {
    return;
  }
  if (!b->IsBanded()) {
    // fromX and fromY are the layer point shown at the bitmap's corner (0, 0), not at (rx, ry);
    // the rect only limits what is drawn.
    const BlitClip clip{fromX, fromY, area.top, area.left, area.right, area.bottom};
    const DrawTarget t = BitmapTarget(b, b->pixels, clip);
    for (int s = 0; s < sprites_.Count(); ++s) DispatchOffscreen(this, &t, sprites_.At(s), &clip);
    return;
  }
  for (int i = 0; i < b->bandCount; ++i) {
    const int32_t first = i * b->rowsPerBand, rows = b->RowsInBand(i);
    if (first + rows <= area.top || first >= area.bottom) continue;
    // Area rows 50 to 100 with 64 rows a band: band 0 draws its rows 50 to 64, band 1 its rows 0
    // to 36, with the sprites shifted up by 64 more.
    const BlitClip clip{fromX, first + fromY, Max(0, area.top - first), area.left, area.right,
                        Min(rows, area.bottom - first)};
    const DrawTarget t = BitmapTarget(b, b->bandPixels[i], clip);
    for (int s = 0; s < sprites_.Count(); ++s) DispatchOffscreen(this, &t, sprites_.At(s), &clip);
  }
}

void PreloadBitmap(const char* bmpName) {
  if (gBitmapCache != nullptr) gBitmapCache->Preload(bmpName, 0);
}
