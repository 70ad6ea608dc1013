// Layer: the drawable that holds sprites. Owns them in a depth-sorted list
// (ascending signed z, equal z after the ones already there, lower z drawn
// first), reports the boxes of changed sprites to its View, and draws each
// sprite with the blitter its flags select. A sprite at (sx, sy) shows at
// view position (x - originX + sx, y - originY + sy). It can also draw
// off-screen: one sprite, or all of its sprites, into a sprite's bitmap.
// The layer alpha (0..32) is only copied into ALPHA_AUTO sprites.
//
// One removal hook (none by default) hears of every sprite that leaves the
// list, deleted or taken out, just before it goes, and of the layer's own
// end (sprite null). A hook may only forget what it knew: it must not
// change this layer or the sprite.
#pragma once

#include <cstdint>

#include "engine/ordered_array.h"
#include "gfx/blit_clip.h"
#include "gfx/drawable.h"
#include "gfx/rect.h"

class Layer;
class Sprite;
class SpriteRefList;

// sprite is null when the layer itself is being deleted.
using LayerRemovalHook = void (*)(void* context, Layer* layer, Sprite* sprite);

class Layer : public Drawable {
 public:
  static constexpr uint32_t kWholeLayerClear = 20;  // Clear marks all at once from here

  Layer();
  // Deletes every sprite without invalidating, then leaves the View.
  ~Layer() override;
  void Draw(DrawTarget* target) override;
  void CollectDirty() override;

  // Building and emptying. frame 0 keeps the sprite's frame, -1 picks one at
  // random; the masks are ORed in and then cleared. A sprite still in a
  // layer (this one too) is taken out of it first.
  void AddSprite(Sprite* sprite, int32_t x, int32_t y, int32_t z, int32_t frame,
                 uint32_t setMask, uint32_t clearMask);
  // These three create the sprite; it is reported at the next collection.
  // A missing file is fatal.
  Sprite* AddSpriteFromFile(const char* sprName, int32_t x, int32_t y, int32_t z, int32_t frame,
                            uint32_t setMask, uint32_t clearMask);
  Sprite* AddBitmapSprite(const char* bmpName, int32_t x, int32_t y, int32_t z);
  Sprite* AddSpriteClone(const Sprite* source, int32_t x, int32_t y, int32_t z, int32_t frame,
                         uint32_t setMask, uint32_t clearMask);
  void SetSpriteFrame(Sprite* sprite, int32_t frame);
  // Only a sprite of this layer (or of none) is deleted.
  void DeleteSprite(Sprite* sprite);
  void DeleteAllSprites();
  // From kWholeLayerClear sprites on, one mark for the whole layer instead
  // of one per sprite. The list keeps its storage.
  void Clear();
  // Takes every sprite out, neither deleting nor marking it: whoever made
  // them owns them again (sprites lent for an off-screen render).
  void ReleaseAllSprites();
  // Deletes the listed sprites (last first) and then the list itself.
  void DeleteSpriteList(SpriteRefList* list);

  // Many sprites at once; alphas are kept within 0..32.
  void SetAlpha(int32_t a);
  // 1 when any ALPHA_AUTO sprite changed, else 0.
  int AddAlpha(int32_t delta);
  void SetFlagsAll(uint32_t mask);

  // Marks the sprite's box in the View unless the whole layer is marked.
  void InvalidateSprite(const Sprite* sprite);
  // Moves a sprite of this layer to its new depth (after equal ones).
  void Resort(Sprite* sprite, int32_t z);
  // Takes a sprite of this layer out without deleting it; its box is marked.
  void RemoveSprite(Sprite* sprite);

  // Off-screen: sprite into the first w x h pixels of target's bitmap, or
  // every sprite of this layer into the rect (x, y, w, h) of it. Both clip
  // to the bitmap, band by band, and draw hidden sprites too. RenderInto
  // puts the layer point (fromX, fromY) at the bitmap's (0, 0).
  void DrawSpriteInto(Sprite* target, Sprite* sprite);
  void RenderInto(Sprite* target, int32_t x, int32_t y, int32_t w, int32_t h, int32_t fromX = 0,
                  int32_t fromY = 0);

  // Replaces the hook; a null hook hears nothing.
  void SetRemovalHook(LayerRemovalHook hook, void* context);
  LayerRemovalHook RemovalHook() const { return removalHook_; }
  void* RemovalContext() const { return removalContext_; }

  int Count() const { return sprites_.Count(); }
  Sprite* At(int i) const { return sprites_.At(i); }
  uint32_t Alpha() const { return alpha_; }

 private:
  void Insert(Sprite* sprite);
  // Position, frame and masks as AddSprite takes them, then into the list.
  void Adopt(Sprite* sprite, int32_t x, int32_t y, int32_t z, int32_t frame, uint32_t setMask,
             uint32_t clearMask);
  // Out of the list, not deleted; false when the sprite is not in it.
  bool Unlist(Sprite* sprite);
  void DeleteDetached(Sprite* sprite);
  void TellLeaving(Sprite* sprite);
  Rect SpriteBox(const Sprite* sprite) const;
  BlitClip ScreenClip(const DrawTarget* target) const;

  ZList<Sprite> sprites_;
  uint32_t alpha_ = 32;
  LayerRemovalHook removalHook_ = nullptr;
  void* removalContext_ = nullptr;
};

// Keeps a bitmap loaded without a user, when the cache keeps unreferenced
// bitmaps and does not hold it yet (tile sheets ahead of the map blocks).
void PreloadBitmap(const char* bmpName);

// The game's version, shown by ShowVersionLabel as "Version: <text>".
extern const char kVersionText[];
// Renders "Version: <kVersionText>" with the font and adds it to the layer
// 5 pixels from the top right corner of the current application's surface,
// at depth 100. The font is loaded for this alone; the sprite stays.
void ShowVersionLabel(Layer* layer, const char* fontName);
