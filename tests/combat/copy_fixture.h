// Fixture for the copy effects: a fresh heap, both resource caches over no
// file system, a 320 x 320 View with one Layer, and targets made in code:
// w x h frames stacked `frames` deep in one bitmap (banded or not), each
// pixel its own colour, with holes: key pixels in a keyed target, alpha 0
// (over a coloured pixel) in a target drawn by its alpha plane. A target
// has the animation "Walk" (intro "BCD"), and its holes move with the
// frame, so every frame differs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/effect_object.h"
#include "combat/effect_params.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "tests/gfx/gfx_fixture.h"

namespace copytest {

struct Shape {
  int32_t w, h, frames;
  bool banded, alpha;
};

inline bool Hole(int32_t x, int32_t y) { return (x * 7 + y * 3) % 5 == 0; }
// Pixel (x, y) of the bitmap (y counts every frame's rows); never the key.
inline uint16_t PixelOf(int32_t x, int32_t y) {
  const uint16_t p = uint16_t((x * 2654435761u + y * 40503u) >> 7);
  return p == 0xF81F ? 0xF81E : p;
}

// What a layer holds, sprite by sprite: enough to tell that nothing stayed
// behind and nothing of the target changed.
struct SpriteState {
  const Sprite* sprite;
  int32_t x, y, z, alpha, frame, zoom;
  uint32_t flags;
  bool operator==(const SpriteState& o) const {
    return sprite == o.sprite && x == o.x && y == o.y && z == o.z && alpha == o.alpha && frame == o.frame &&
           zoom == o.zoom && flags == o.flags;
  }
};

}  // namespace copytest

class CopyTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    CreateResourceCaches(nullptr);
    view_ = new View();
    view_->SetSize(320, 320);
    layer_ = new Layer();
    view_->AddDrawable(layer_, 100);
    backdrop_ = Target({8, 8, 1, false, false}, 0, 0, 0);
  }
  void TearDown() override {
    delete view_;
    DestroyResourceCaches();
    EXPECT_EQ(HeapAllocated(), 0u);
    GfxTest::TearDown();
  }

  // A target sprite on the layer at (x, y, z) with these flags (a target
  // with an alpha plane gets ALPHA_PIXEL besides).
  Sprite* Target(const copytest::Shape& s, int32_t x, int32_t y, int32_t z, uint32_t flags = SpriteFlags::TRANS_COLOR) {
    Bitmap* b = Picture(s);
    Sprite* sprite = new Sprite();
    sprite->SetBitmap(b);
    gBitmapCache->Release(b);
    sprite->def->frameHeight = s.h;
    sprite->h = s.h;
    sprite->def->AddAnimation("Walk", 0, "BCD", "", "");
    sprite->flags = flags | (s.alpha ? SpriteFlags::ALPHA_PIXEL : 0);
    layer_->AddSprite(sprite, x, y, z, 0, 0, 0);
    return sprite;
  }

  static Bitmap* Picture(const copytest::Shape& s) {
    const int32_t rows = s.h * s.frames;
    Bitmap* b = Bitmap::Create(s.w, rows, (s.banded ? Bitmap::kBanded : 0) | (s.alpha ? Bitmap::kWithAlpha : 0));
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < s.w; ++x) {
        const bool hole = copytest::Hole(x + y / s.h, y);
        b->Row(y)[x] = hole && !s.alpha ? 0xF81F : copytest::PixelOf(x, y);
        if (uint8_t* a = b->AlphaRow(y)) a[x] = uint8_t(hole ? 0 : 1 + (x + y) % 32);
      }
    }
    gBitmapCache->AddUnnamed(b);
    return b;
  }

  // The target reloaded into another picture of another size (frame 0).
  static void Reload(Sprite* target, const copytest::Shape& s) {
    Bitmap* b = Picture(s);
    const int32_t x = target->x, y = target->y, z = target->z;
    const uint32_t flags = target->flags;
    const int32_t alpha = target->alpha;
    target->SetBitmap(b);
    gBitmapCache->Release(b);
    target->def->frameHeight = s.h;
    target->h = s.h;
    target->flags = flags;
    target->alpha = alpha;
    target->SetPos(x, y, z);
  }

  // Grows the layer's sprite list and both caches' arrays past what a test
  // needs (they never shrink), so that HeapAllocated compares before and
  // after an effect.
  void SettleArrays(int sprites = 80) {
    std::vector<Sprite*> made;
    for (int i = 0; i < sprites; ++i) {
      Sprite* s = new Sprite();
      s->CreateBitmap(1, 1, false);
      layer_->AddSprite(s, 0, 0, 0, 0, 0, 0);
      made.push_back(s);
    }
    for (Sprite* s : made) layer_->DeleteSprite(s);
  }

  std::vector<copytest::SpriteState> LayerState() const {
    std::vector<copytest::SpriteState> out;
    for (int i = 0; i < layer_->Count(); ++i) {
      const Sprite* s = layer_->At(i);
      out.push_back({s, s->x, s->y, s->z, s->alpha, s->frame, s->zoom, s->flags});
    }
    return out;
  }

  // The sprites on the layer that are not in `before` (the effect's own).
  std::vector<Sprite*> Added(const std::vector<copytest::SpriteState>& before) const {
    std::vector<Sprite*> out;
    for (int i = 0; i < layer_->Count(); ++i) {
      bool known = false;
      for (const copytest::SpriteState& s : before) known = known || s.sprite == layer_->At(i);
      if (!known) out.push_back(layer_->At(i));
    }
    return out;
  }

  static EffectParams NoParams() {
    EffectParams p{};
    return p;
  }

  View* view_ = nullptr;
  Layer* layer_ = nullptr;
  Sprite* backdrop_ = nullptr;
};
