// Fixture for the copy effects: a fresh heap, both resource caches over no
// file system, a 320 x 320 View with one Layer, and targets made in code
// (copy_targets.h) with the animation "Walk" (intro "BCD").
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
#include "tests/combat/copy_targets.h"
#include "tests/gfx/gfx_fixture.h"

namespace copytest {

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
    Sprite* sprite = new Sprite();
    copytest::Rebind(sprite, s);
    sprite->def->AddAnimation("Walk", 0, "BCD", "", "");
    sprite->flags = flags | (s.alpha ? SpriteFlags::ALPHA_PIXEL : 0);
    layer_->AddSprite(sprite, x, y, z, 0, 0, 0);
    return sprite;
  }

  static Bitmap* Picture(const copytest::Shape& s) { return copytest::Picture(s); }
  static void Reload(Sprite* target, const copytest::Shape& s) { copytest::Rebind(target, s); }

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
