#include "gfx/sprite_blit_scaled.h"

#include <cstring>

#include "gfx/blit_rows.h"
#include "gfx/blit_source.h"
#include "gfx/pixel_ops.h"
#include "gfx/sprite_anchor.h"

using namespace SpriteFlags;

namespace {
constexpr int32_t kFracBits = 10;  // positions are in 1/1024 of a source pixel
constexpr uint32_t kStepNumerator = 1048576;

// A zoomed picture set up for drawing: the frame, the clipped area, and the
// 1/1024-pixel source positions of its first row and column. Sample column
// and row of target pixel (x, y) are ((x - x0) x step) >> 10 and
// ((y - y0) x step) >> 10, whichever part of the sprite the clip leaves.
struct Zoomed {
  BlitSource src;
  BlitArea area;
  uint64_t step;
  uint64_t firstCol, firstRow;
  uint32_t layerAlpha;

  int32_t SourceRow(int32_t y) const {
    return int32_t((firstRow + uint64_t(y - area.top) * step) >> kFracBits);
  }
};

int64_t ZoomedSize(int32_t size, int32_t zoom) {
  return (int64_t(size) * zoom + kUnzoomed / 2) >> kFracBits;
}

bool SetUpZoomed(Sprite* sprite, const DrawTarget* target, const BlitClip* clip, Zoomed* z) {
  if (!OpenBlitSource(sprite, target, &z->src)) return false;
  const int64_t zw = ZoomedSize(z->src.w, sprite->zoom), zh = ZoomedSize(z->src.h, sprite->zoom);
  // A zoom of 0 or below leaves no pixel (and is never divided by).
  if (zw <= 0 || zh <= 0) return false;
  const int64_t x0 = DrawnStart(HorizontalAnchor(sprite->flags),
                                int64_t(sprite->x) - clip->offsetX, zw);
  const int64_t y0 = DrawnStart(VerticalAnchor(sprite->flags),
                                int64_t(sprite->y) - clip->offsetY, zh);
  if (!ClipToArea(x0, y0, zw, zh, clip, &z->area)) return false;
  z->step = kStepNumerator / uint32_t(sprite->zoom);
  z->firstCol = uint64_t(z->area.left - x0) * z->step;
  z->firstRow = uint64_t(z->area.top - y0) * z->step;
  z->layerAlpha = LayerAlphaOf(sprite);
  return true;
}

// Nearest samples, each mode in its own row loop. A copied row that samples
// the same source row as the one above it is that row again.
void DrawNearest(const DrawTarget* target, const Zoomed& z, uint32_t mode) {
  const SampledRowFn sampledRow = SampledRowFor(mode);
  const bool pixelAlpha = (mode & ALPHA_PIXEL) != 0;
  const int32_t n = z.area.right - z.area.left;
  int32_t lastRow = -1;
  for (int32_t y = z.area.top; y < z.area.bottom; ++y) {
    uint16_t* d = TargetRow(target, y) + z.area.left;
    const int32_t r = z.SourceRow(y);
    if (mode == 0 && r == lastRow) {
      std::memcpy(d, TargetRow(target, y - 1) + z.area.left, size_t(n) * sizeof(uint16_t));
      continue;
    }
    lastRow = r;
    const uint8_t* a = pixelAlpha ? z.src.AlphaRow(r) : nullptr;
    sampledRow(d, z.src.Row(r), a, n, z.layerAlpha, z.firstCol, z.step);
  }
}

// SpriteBlitSmooth: the 2 x 2 box of samples of one target pixel.
struct Box {
  uint16_t tl, tr, bl, br;
};

// Red and green of the four samples truncate, blue rounds to nearest.
uint16_t AverageColour(const Box& b) {
  const uint32_t r = (uint32_t(b.tl >> 11) + (b.tr >> 11) + (b.bl >> 11) + (b.br >> 11)) / 4;
  const uint32_t g = (uint32_t((b.tl >> 5) & 63) + ((b.tr >> 5) & 63) + ((b.bl >> 5) & 63) +
                      ((b.br >> 5) & 63)) / 4;
  const uint32_t bl = (uint32_t(b.tl & 31) + (b.tr & 31) + (b.bl & 31) + (b.br & 31) + 2) / 4;
  return uint16_t(r << 11 | g << 5 | bl);
}

// A key-coloured neighbour gives the top-left sample unchanged.
uint16_t BoxColour(const Box& b) {
  if (b.tr == kKeyColor || b.bl == kKeyColor || b.br == kKeyColor) return b.tl;
  return AverageColour(b);
}

uint32_t Weighed(uint8_t pixelAlpha, uint32_t l) {
  return CombinedAlpha(ClampWeight(pixelAlpha), l);
}

template <bool kWeighted>
void DrawSmooth(const DrawTarget* target, const Zoomed& z) {
  const uint32_t lastCol = uint32_t(z.src.w - 1), l = z.layerAlpha;
  const uint64_t halfStep = z.step / 2;
  // Half a step below, in whole rows.
  const int32_t rowsBelow = int32_t(z.step >> (kFracBits + 1));
  for (int32_t y = z.area.top; y < z.area.bottom; ++y) {
    const int32_t r = z.SourceRow(y);
    const int32_t rb = r + rowsBelow < z.src.h ? r + rowsBelow : z.src.h - 1;
    const uint16_t* top = z.src.Row(r);
    const uint16_t* below = z.src.Row(rb);
    const uint8_t* topA = kWeighted ? z.src.AlphaRow(r) : nullptr;
    const uint8_t* belowA = kWeighted ? z.src.AlphaRow(rb) : nullptr;
    uint16_t* d = TargetRow(target, y);
    uint64_t pos = z.firstCol;
    for (int32_t x = z.area.left; x < z.area.right; ++x, pos += z.step) {
      const uint32_t cl = uint32_t(pos >> kFracBits);
      const uint16_t tl = top[cl];
      if (tl == kKeyColor) continue;
      uint32_t cr = uint32_t((pos + halfStep) >> kFracBits);
      if (cr > lastCol) cr = lastCol;
      const uint16_t colour = BoxColour(Box{tl, top[cr], below[cl], below[cr]});
      if (!kWeighted) {
        d[x] = colour;
        continue;
      }
      const uint32_t sum = Weighed(topA[cl], l) + Weighed(topA[cr], l) + Weighed(belowA[cl], l) +
                           Weighed(belowA[cr], l);
      d[x] = Blend(d[x], colour, (sum + 2) >> 2);
    }
  }
}
}  // namespace

void SpriteBlitScaled(Layer*, const DrawTarget* target, Sprite* sprite, const BlitClip* clip) {
  Zoomed z;
  if (!SetUpZoomed(sprite, target, clip, &z)) return;
  const uint32_t mode = BlendModeOf(sprite);
  if (SampledRowFor(mode) != nullptr) DrawNearest(target, z, mode);
}

void SpriteBlitSmooth(Layer*, const DrawTarget* target, Sprite* sprite, const BlitClip* clip) {
  Zoomed z;
  if (!SetUpZoomed(sprite, target, clip, &z)) return;
  const uint32_t mode = BlendModeOf(sprite);
  if (mode == TRANS_COLOR) {
    DrawSmooth<false>(target, z);
  } else if (mode == (TRANS_COLOR | ALPHA_LAYER | ALPHA_PIXEL)) {
    DrawSmooth<true>(target, z);
  }
}
