#include "gfx/sprite_blit.h"

#include <cstring>

#include "gfx/blit_lanes.h"
#include "gfx/blit_rows.h"
#include "gfx/blit_source.h"
#include "gfx/sprite_anchor.h"

using namespace SpriteFlags;

namespace {
constexpr uint64_t kDarkBelow = 128;
constexpr int32_t kShortRow = 64;

// Mode 0's rows as blocks; short ones without the cost of a call.
inline void CopyPixels(uint16_t* d, const uint16_t* s, int32_t n) {
  if (n >= kShortRow) {
    std::memcpy(d, s, size_t(n) * sizeof(uint16_t));
    return;
  }
  int32_t i = 0;
#if VARNOLT_BLIT_LANES
  for (; i + 8 <= n; i += 8) Lanes::Store(d + i, Lanes::Load(s + i));
#endif
  for (; i < n; ++i) d[i] = s[i];
}

// The average of the three channels, as 8-bit values, over the area of the
// target: below 128 is dark.
bool DarkUnder(const DrawTarget* t, const BlitArea& a) {
  uint64_t sum = 0;
  for (int32_t y = a.top; y < a.bottom; ++y) {
    const uint16_t* row = TargetRow(t, y);
    for (int32_t x = a.left; x < a.right; ++x) {
      const uint32_t p = row[x];
      sum += ((p >> 8) & 0xF8) + ((p >> 3) & 0xFC) + ((p << 3) & 0xFF);
    }
  }
  const uint64_t count = uint64_t(a.right - a.left) * uint64_t(a.bottom - a.top);
  return sum / (3 * count) < kDarkBelow;
}

// The mode of this one draw: an opaque layer alpha weighs nothing, and
// BLT_DYNAMIC lightens over a dark area and darkens over a bright one.
uint32_t ModeForThisDraw(uint32_t mode, uint32_t layerAlpha, const DrawTarget* t,
                         const BlitArea& area) {
  if ((mode & ALPHA_LAYER) && layerAlpha == uint32_t(kOpaqueAlpha)) mode &= ~ALPHA_LAYER;
  if (!(mode & BLT_DYNAMIC)) return mode;
  mode &= ~BLT_DYNAMIC;
  // No need to look at the target when neither choice would be drawn.
  if (BlendRowFor(mode | BLT_LIGHTEN) == nullptr && BlendRowFor(mode | BLT_DARKEN) == nullptr) {
    return mode | BLT_LIGHTEN | BLT_DARKEN;
  }
  return mode | (DarkUnder(t, area) ? BLT_LIGHTEN : BLT_DARKEN);
}
}  // namespace

void SpriteBlit(Layer*, const DrawTarget* target, Sprite* sprite, const BlitClip* clip) {
  BlitSource src;
  if (!OpenBlitSource(sprite, target, &src)) return;
  const int64_t x0 = DrawnStart(HorizontalAnchor(sprite->flags),
                                int64_t(sprite->x) - clip->offsetX, src.w);
  const int64_t y0 = DrawnStart(VerticalAnchor(sprite->flags),
                                int64_t(sprite->y) - clip->offsetY, src.h);
  BlitArea area;
  if (!ClipToArea(x0, y0, src.w, src.h, clip, &area)) return;
  const uint32_t layerAlpha = LayerAlphaOf(sprite);
  const uint32_t mode = ModeForThisDraw(BlendModeOf(sprite), layerAlpha, target, area);
  const BlendRowFn blendRow = BlendRowFor(mode);
  if (blendRow == nullptr) return;

  const int32_t n = area.right - area.left, width = src.bitmap->width;
  uint8_t* row = target->pixels + intptr_t(area.top) * target->yStep + intptr_t(area.left) * 2;
  if (mode == 0) {
    ForEachStretch(src, int32_t(area.top - y0), area.bottom - area.top, int32_t(area.left - x0),
                   [&](const uint16_t* s, const uint8_t*, int32_t rows) {
                     for (int32_t i = 0; i < rows; ++i, s += width, row += target->yStep) {
                       CopyPixels(reinterpret_cast<uint16_t*>(row), s, n);
                     }
                   });
    return;
  }
  const bool pixelAlpha = (mode & ALPHA_PIXEL) != 0;
  ForEachStretch(src, int32_t(area.top - y0), area.bottom - area.top, int32_t(area.left - x0),
                 [&](const uint16_t* s, const uint8_t* a, int32_t rows) {
                   for (int32_t i = 0; i < rows; ++i, s += width, row += target->yStep) {
                     const uint8_t* p = pixelAlpha ? a + intptr_t(i) * width : nullptr;
                     blendRow(reinterpret_cast<uint16_t*>(row), s, p, n, layerAlpha);
                   }
                 });
}
