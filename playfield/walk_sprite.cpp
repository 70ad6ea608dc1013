#include "playfield/walk_sprite.h"

#include "gfx/bitmap.h"
#include "gfx/pixel_ops.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_flags.h"

namespace {
constexpr int32_t kFrameSide = 32;
constexpr int32_t kFullFrames = 24;
constexpr int32_t kReducedFrames = 8;
}  // namespace

Sprite* ComposeNpcWalkSprite(World*, Layer*, int32_t, int32_t, int32_t, int32_t, int32_t fullStrip) {
  const int32_t height = kFrameSide * (fullStrip != 0 ? kFullFrames : kReducedFrames);
  Sprite* strip = new Sprite();
  strip->CreateBitmap(kFrameSide, height, false);
  Bitmap* bitmap = strip->GetBitmap();
  for (int32_t y = 0; y < height; ++y) {
    uint16_t* row = bitmap->Row(y);
    for (int32_t x = 0; x < kFrameSide; ++x) row[x] = kKeyColor;
  }
  strip->flags = SpriteFlags::TRANS_COLOR;
  strip->def->defFlags = SpriteFlags::TRANS_COLOR;
  strip->def->frameHeight = kFrameSide;
  strip->h = kFrameSide;
  return strip;
}
