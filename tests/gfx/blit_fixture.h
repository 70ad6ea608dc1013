// Fixture for the blitter tests: sprites over bitmaps made in code (plain or
// banded, with or without an alpha plane, cut into frames), targets from
// TargetBuffer, and a check that runs a fast blitter and its slow reference
// on copies of one target and reports the first pixel (or flag) where they
// part.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/blit_clip.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "tests/gfx/blit_reference.h"
#include "tests/gfx/gfx_fixture.h"
#include "tests/gfx/target_buffer.h"

using FastBlitter = void (*)(Layer*, const DrawTarget*, Sprite*, const BlitClip*);
using RefBlitter = void (*)(const DrawTarget*, Sprite*, const BlitClip*);
using PixelFn = std::function<uint16_t(int32_t x, int32_t y)>;
using AlphaFn = std::function<uint8_t(int32_t x, int32_t y)>;

// The clip of a whole w x h target, or of one rectangle, with offsets.
inline BlitClip ClipOf(const Rect& r, int32_t offsetX = 0, int32_t offsetY = 0) {
  return BlitClip{offsetX, offsetY, r.top, r.left, r.right, r.bottom};
}

// A colour of its own for every pixel of a small frame, never the key.
inline uint16_t Distinct(int32_t x, int32_t y) { return uint16_t(0x0841 + (y << 8) + x * 3); }

class BlitTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    CreateResourceCaches(nullptr);
  }
  void TearDown() override {
    for (Sprite* s : sprites_) delete s;
    sprites_.clear();
    DestroyResourceCaches();
    EXPECT_EQ(HeapAllocated(), 0u);
    GfxTest::TearDown();
  }

  // A sprite of one w x h frame over a new bitmap of w x (h x frames);
  // layout as Bitmap::Create (kWithAlpha is added when alpha is given).
  Sprite* NewSprite(int32_t w, int32_t h, uint32_t layout, const PixelFn& pixel,
                    const AlphaFn& alpha = nullptr, int32_t frames = 1) {
    if (alpha) layout |= Bitmap::kWithAlpha;
    Bitmap* b = Bitmap::Create(w, h * frames, layout);
    for (int32_t y = 0; y < h * frames; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        b->Row(y)[x] = pixel(x, y);
        if (alpha) b->AlphaRow(y)[x] = alpha(x, y);
      }
    }
    gBitmapCache->AddUnnamed(b);
    Sprite* s = new Sprite();
    s->SetBitmap(b);
    gBitmapCache->Release(b);
    s->h = h;
    sprites_.push_back(s);
    return s;
  }
  Sprite* Solid(int32_t w, int32_t h, uint16_t colour) {
    return NewSprite(w, h, 0, [colour](int32_t, int32_t) { return colour; });
  }
  static void ShowFrame(Sprite* s, int32_t frame) {
    s->frame = frame;
    s->frameOffset = uint32_t(frame * s->h * s->GetBitmap()->width);
  }

  // Runs fast and reference on copies of target; "" when they agree on
  // every pixel and on the sprite's flags afterwards.
  static std::string Differs(FastBlitter fast, RefBlitter slow, Sprite* s, const TargetBuffer& target,
                             const BlitClip& clip) {
    TargetBuffer a = target, b = target;
    const uint32_t flags = s->flags;
    DrawTarget ta = a.Whole(), tb = b.Whole();
    fast(nullptr, &ta, s, &clip);
    const uint32_t fastFlags = s->flags;
    s->flags = flags;
    slow(&tb, s, &clip);
    std::ostringstream out;
    if (fastFlags != s->flags) out << "flags " << std::hex << fastFlags << " vs " << s->flags;
    for (int32_t y = 0; y < a.h && out.tellp() == 0; ++y) {
      for (int32_t x = 0; x < a.w; ++x) {
        if (a.At(x, y) != b.At(x, y)) {
          out << "pixel (" << x << ", " << y << "): " << std::hex << a.At(x, y) << " vs "
              << b.At(x, y);
          break;
        }
      }
    }
    return out.str();
  }

  std::vector<Sprite*> sprites_;
};
