// Fixture for sprite and layer tests: both resource caches over no file
// system, bitmaps and sprite definitions made in code and registered under
// names (so Load and LoadBitmapFile find them), a 320 x 320 View holding
// one Layer, and spy blitters in place of the real ones: each call is
// recorded, and the painting spy adds 1 to every pixel of the sprite's 1:1
// box inside the clip, so that offsets, clips and double draws show.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/blit_clip.h"
#include "gfx/draw_target.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_blitters.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "tests/gfx/gfx_fixture.h"

struct BlitCall {
  char blitter;  // 'p' plain, 's' scaled, 'h' smooth, 'r' rotated
  Sprite* sprite;
  BlitClip clip;
  uint8_t* pixels;
};

inline std::vector<BlitCall>& BlitCalls() {
  static std::vector<BlitCall> calls;
  return calls;
}

// Adds 1 to each target pixel of the sprite's unanchored w x h box within
// the clip: a stand-in with the blitters' placement and clip contract.
inline void PaintBox(const DrawTarget* t, const Sprite* s, const BlitClip* c) {
  const int32_t x0 = s->x - c->offsetX, y0 = s->y - c->offsetY;
  for (int32_t y = y0 > c->top ? y0 : c->top; y < y0 + s->h && y < c->bottom; ++y) {
    for (int32_t x = x0 > c->left ? x0 : c->left; x < x0 + s->w && x < c->right; ++x) {
      ++*reinterpret_cast<uint16_t*>(t->pixels + y * t->yStep + x * t->xStep);
    }
  }
}

template <char kWhich>
void SpyBlit(Layer*, const DrawTarget* t, Sprite* s, const BlitClip* c) {
  BlitCalls().push_back(BlitCall{kWhich, s, *c, t->pixels});
  PaintBox(t, s, c);
}

class SpriteTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    CreateResourceCaches(nullptr);
    saved_ = gSpriteBlitters;
    gSpriteBlitters = SpriteBlitters{SpyBlit<'p'>, SpyBlit<'s'>, SpyBlit<'h'>, SpyBlit<'r'>};
    BlitCalls().clear();
    view_ = new View();
    view_->SetSize(320, 320);
    layer_ = new Layer();
    view_->AddDrawable(layer_, 0);
    Settle();
  }
  void TearDown() override {
    delete view_;
    gSpriteBlitters = saved_;
    DestroyResourceCaches();
    EXPECT_EQ(HeapAllocated(), 0u);
    GfxTest::TearDown();
  }

  // Collects what is pending and clears every mark.
  void Settle() {
    layer_->CollectDirty();
    view_->ResetDirty();
  }

  // A bitmap with one reference (the caller's), every pixel `fill`.
  Bitmap* NewBitmap(int32_t w, int32_t h, uint32_t layout = 0, uint16_t fill = 0x1234) {
    Bitmap* b = Bitmap::Create(w, h, layout);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) b->Row(y)[x] = fill;
      if (uint8_t* a = b->AlphaRow(y)) {
        for (int32_t x = 0; x < w; ++x) a[x] = 32;
      }
    }
    gBitmapCache->AddUnnamed(b);
    return b;
  }
  // A bitmap file the cache finds by name.
  Bitmap* NamedBitmap(const char* name, int32_t w, int32_t h, uint32_t layout = 0) {
    Bitmap* b = NewBitmap(w, h, layout);
    gBitmapCache->Rename(b, name);
    return b;
  }
  // A .spr definition the cache finds by name, over a new w x h bitmap cut
  // in frames of frameHeight rows.
  SpriteDef* NamedDef(const char* name, int32_t w, int32_t h, int32_t frameHeight = 0) {
    SpriteDef* def = new SpriteDef(gBitmapCache);
    def->bitmap = NewBitmap(w, h);
    def->frameHeight = frameHeight;
    gSpriteDefCache->AddUnnamed(def);
    gSpriteDefCache->Rename(def, name);
    return def;
  }
  // A loose sprite over its own w x h bitmap.
  Sprite* NewSprite(int32_t w, int32_t h) {
    Sprite* s = new Sprite();
    s->CreateBitmap(w, h, false);
    return s;
  }
  Sprite* AddBox(int32_t x, int32_t y, int32_t z, int32_t w = 10, int32_t h = 10) {
    Sprite* s = NewSprite(w, h);
    layer_->AddSprite(s, x, y, z, 0, 0, 0);
    return s;
  }
  std::vector<uint32_t> Rows() const {
    std::vector<uint32_t> rows;
    for (int r = 0; r < 32; ++r) rows.push_back(view_->Grid().Row(r));
    return rows;
  }

  View* view_ = nullptr;
  Layer* layer_ = nullptr;
  SpriteBlitters saved_{};
};
