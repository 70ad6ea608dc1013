// BlitRule<mode>: the pixel rule of one blend mode (flags & 0xFFF0F7) as a
// type, so that every mode gets a loop of its own with only its own work
// inside. TRANS_COLOR skips key-coloured source pixels before anything
// else; the alpha bits pick the weight (layer L, pixel P, combined LP, or
// none); BLT_LIGHTEN and BLT_DARKEN add or subtract the faded source, other
// modes blend it over the target. Weights are 0..32: a pixel alpha above 32
// weighs 32 (the layer alpha is clamped once per blit, BlitSource).
#pragma once

#include <cstdint>

#include "gfx/pixel_ops.h"
#include "gfx/sprite_flags.h"

template <uint32_t kMode>
struct BlitRule {
  static_assert((kMode & ~(SpriteFlags::ALPHA_LAYER | SpriteFlags::ALPHA_PIXEL |
                           SpriteFlags::TRANS_COLOR | SpriteFlags::BLT_LIGHTEN |
                           SpriteFlags::BLT_DARKEN)) == 0,
                "a blend mode of the tables");
  static constexpr bool kKey = (kMode & SpriteFlags::TRANS_COLOR) != 0;
  static constexpr bool kLayer = (kMode & SpriteFlags::ALPHA_LAYER) != 0;
  static constexpr bool kPixel = (kMode & SpriteFlags::ALPHA_PIXEL) != 0;
  static constexpr bool kWeighted = kLayer || kPixel;
  static constexpr bool kLighten = (kMode & SpriteFlags::BLT_LIGHTEN) != 0;
  static constexpr bool kDarken = (kMode & SpriteFlags::BLT_DARKEN) != 0;

  static uint32_t Weight(uint32_t p, uint32_t l) {
    if (!kPixel) return l;
    return kLayer ? CombinedAlpha(ClampWeight(p), l) : ClampWeight(p);
  }

  // Target pixel *d with source s, pixel alpha p, layer alpha l.
  static void Apply(uint16_t* d, uint16_t s, uint32_t p, uint32_t l) {
    if (kKey && s == kKeyColor) return;
    if constexpr (kLighten || kDarken) {
      const uint16_t f = kWeighted ? Fade(s, Weight(p, l)) : s;
      *d = kLighten ? Lighten(*d, f) : Darken(*d, f);
    } else {
      *d = kWeighted ? Blend(*d, s, Weight(p, l)) : s;
    }
  }
};
