// Slow reference blitters, written straight from the drawing rules: every
// target pixel of the clip is visited on its own, its source position is
// computed afresh from the placement (no accumulators, no runs, no boxes),
// the bitmap is addressed by the banding rule, and the pixel rules come from
// tests/gfx/pixel_reference.h. Tests run a fast blitter and its reference on
// copies of one target and compare them bit for bit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/fixed_math.h"
#include "gfx/bitmap.h"
#include "gfx/blit_clip.h"
#include "gfx/draw_target.h"
#include "gfx/sprite.h"
#include "tests/gfx/pixel_reference.h"

namespace ref {

// The modes each blitter draws.
constexpr uint32_t kPlainModes[] = {0,      1,      2,      3,      0x10,   0x11,   0x12,
                                    0x13,   0x1000, 0x1001, 0x1002, 0x1003, 0x1010, 0x1011,
                                    0x2000, 0x2001, 0x2002, 0x2003, 0x2010, 0x2011};
constexpr uint32_t kScaledModes[] = {0,      1,      2,      3,      0x10,  0x11,
                                     0x1000, 0x1001, 0x1002, 0x1011, 0x2003};
constexpr uint32_t kSmoothModes[] = {0x10, 0x13};
constexpr uint32_t kRotatedModes[] = {0, 1, 2, 3, 0x11, 0x12, 0x13, 0x1000, 0x1002};

template <size_t N>
bool Draws(const uint32_t (&modes)[N], uint32_t mode) {
  return std::find(modes, modes + N, mode) != modes + N;
}

// Pixel (col, y) of a bitmap and its alpha, by the banding rule.
inline uint16_t PixelOf(const Bitmap* b, int32_t col, int32_t y) {
  if (b->bandCount == 0) return b->pixels[y * b->width + col];
  return b->bandPixels[y / b->rowsPerBand][(y % b->rowsPerBand) * b->width + col];
}
inline int AlphaOf(const Bitmap* b, int32_t col, int32_t y) {
  if (b->bandCount == 0) return b->alpha != nullptr ? b->alpha[y * b->width + col] : 32;
  if (b->bandAlpha == nullptr) return 32;
  return b->bandAlpha[y / b->rowsPerBand][(y % b->rowsPerBand) * b->width + col];
}

inline uint16_t* TargetPixel(const DrawTarget* t, int64_t x, int64_t y) {
  return reinterpret_cast<uint16_t*>(t->pixels + x * t->xStep + y * t->yStep);
}

// One pixel by the mode table: d target, s source, P pixel alpha, L layer
// alpha.
inline void ApplyMode(uint32_t mode, uint16_t* d, uint16_t s, int P, int L) {
  const int LP = (P == 0 || L == 0) ? 0 : (P * L) >> 5;
  if ((mode & 0x10) && s == 0xF81F) return;
  switch (mode & ~0x10u) {
    case 0x0: *d = s; return;
    case 0x1: *d = Blend(*d, s, L); return;
    case 0x2: *d = Blend(*d, s, P); return;
    case 0x3: *d = Blend(*d, s, LP); return;
    case 0x1000: *d = Lighten(*d, s); return;
    case 0x1001: *d = Lighten(*d, Fade(s, L)); return;
    case 0x1002: *d = Lighten(*d, Fade(s, P)); return;
    case 0x1003: *d = Lighten(*d, Fade(s, LP)); return;
    case 0x2000: *d = Darken(*d, s); return;
    case 0x2001: *d = Darken(*d, Fade(s, L)); return;
    case 0x2002: *d = Darken(*d, Fade(s, P)); return;
    case 0x2003: *d = Darken(*d, Fade(s, LP)); return;
  }
}

inline void DropPixelAlphaWithoutPlane(Sprite* s) {
  const Bitmap* b = s->GetBitmap();
  if ((s->flags & 2) && b->alpha == nullptr && b->bandAlpha == nullptr) s->flags &= ~2u;
}

// Anchored start of a picture of size w x h.
inline void Place(const Sprite* s, const BlitClip* c, int64_t w, int64_t h, int64_t* x0,
                  int64_t* y0) {
  *x0 = int64_t(s->x) - c->offsetX;
  *y0 = int64_t(s->y) - c->offsetY;
  if ((s->flags & 0x6000000) == 0x2000000) *x0 -= w;
  if ((s->flags & 0x6000000) == 0x4000000) *x0 -= w / 2;
  if ((s->flags & 0x9000000) == 0x1000000) *y0 -= h;
  if ((s->flags & 0x9000000) == 0x8000000) *y0 -= h / 2;
}

struct Area {
  int64_t left, top, right, bottom;
  bool Empty() const { return bottom <= top || right <= left; }
};
inline Area ClipOf(const BlitClip* c, int64_t x0, int64_t y0, int64_t w, int64_t h) {
  return Area{std::max<int64_t>(x0, c->left), std::max<int64_t>(y0, c->top),
              std::min<int64_t>(x0 + w, c->right), std::min<int64_t>(y0 + h, c->bottom)};
}

inline int32_t FirstRow(const Sprite* s) { return int32_t(s->frameOffset / s->GetBitmap()->width); }

inline void SpriteBlit(const DrawTarget* t, Sprite* s, const BlitClip* c) {
  DropPixelAlphaWithoutPlane(s);
  const Bitmap* b = s->GetBitmap();
  int64_t x0, y0;
  Place(s, c, s->w, s->h, &x0, &y0);
  const Area a = ClipOf(c, x0, y0, s->w, s->h);
  if (a.Empty()) return;
  uint32_t m = s->flags & 0xFFF0F7;
  const int L = s->alpha & 0xFF;
  if ((m & 1) && L == 32) m &= ~1u;
  if (m & 0x4000) {
    m &= ~0x4000u;
    uint64_t sum = 0;
    for (int64_t y = a.top; y < a.bottom; ++y) {
      for (int64_t x = a.left; x < a.right; ++x) {
        const uint32_t p = *TargetPixel(t, x, y);
        sum += ((p >> 8) & 0xF8) + ((p >> 3) & 0xFC) + ((p << 3) & 0xFF);
      }
    }
    const uint64_t count = uint64_t(a.right - a.left) * uint64_t(a.bottom - a.top);
    m |= sum / (3 * count) < 128 ? 0x1000 : 0x2000;
  }
  if (!Draws(kPlainModes, m)) return;
  for (int64_t y = a.top; y < a.bottom; ++y) {
    for (int64_t x = a.left; x < a.right; ++x) {
      const int32_t col = int32_t(x - x0), row = FirstRow(s) + int32_t(y - y0);
      ApplyMode(m, TargetPixel(t, x, y), PixelOf(b, col, row), AlphaOf(b, col, row), L);
    }
  }
}

// Scaled pictures: size, step and the sampled position of one target offset.
inline int64_t ZoomedSize(int32_t size, int32_t zoom) { return (int64_t(size) * zoom + 512) >> 10; }
inline int32_t Sample(int64_t offset, uint32_t step) { return int32_t((offset * step) >> 10); }

// A zoomed picture placed and clipped: false when it draws nothing.
struct Zoom {
  int64_t x0, y0;
  uint32_t step;
  Area a;
};
template <size_t N>
bool SetUpZoom(Sprite* s, const BlitClip* c, const uint32_t (&modes)[N], Zoom* z) {
  DropPixelAlphaWithoutPlane(s);
  const int64_t zw = ZoomedSize(s->w, s->zoom), zh = ZoomedSize(s->h, s->zoom);
  if (zw <= 0 || zh <= 0) return false;
  z->step = 1048576u / uint32_t(s->zoom);
  Place(s, c, zw, zh, &z->x0, &z->y0);
  z->a = ClipOf(c, z->x0, z->y0, zw, zh);
  return !z->a.Empty() && Draws(modes, s->flags & 0xFFF0F7);
}

inline void SpriteBlitScaled(const DrawTarget* t, Sprite* s, const BlitClip* c) {
  Zoom z;
  if (!SetUpZoom(s, c, kScaledModes, &z)) return;
  const Bitmap* b = s->GetBitmap();
  for (int64_t y = z.a.top; y < z.a.bottom; ++y) {
    for (int64_t x = z.a.left; x < z.a.right; ++x) {
      const int32_t col = Sample(x - z.x0, z.step), row = FirstRow(s) + Sample(y - z.y0, z.step);
      ApplyMode(s->flags & 0xFFF0F7, TargetPixel(t, x, y), PixelOf(b, col, row),
                AlphaOf(b, col, row), s->alpha & 0xFF);
    }
  }
}

inline void SpriteBlitSmooth(const DrawTarget* t, Sprite* s, const BlitClip* c) {
  Zoom z;
  if (!SetUpZoom(s, c, kSmoothModes, &z)) return;
  const Bitmap* b = s->GetBitmap();
  const uint32_t m = s->flags & 0xFFF0F7, step = z.step;
  const int64_t x0 = z.x0, y0 = z.y0;
  const Area a = z.a;
  const int L = s->alpha & 0xFF;
  for (int64_t y = a.top; y < a.bottom; ++y) {
    for (int64_t x = a.left; x < a.right; ++x) {
      // Samples: half a step right (inside the frame), half a step of whole
      // rows below (inside the frame).
      const int32_t cl = Sample(x - x0, step);
      const int32_t cr = std::min<int32_t>(int32_t(((x - x0) * step + step / 2) >> 10), s->w - 1);
      const int32_t rt = Sample(y - y0, step);
      const int32_t rb = std::min<int32_t>(rt + int32_t(step >> 11), s->h - 1);
      const int32_t r0 = FirstRow(s);
      const uint16_t tl = PixelOf(b, cl, r0 + rt), tr = PixelOf(b, cr, r0 + rt);
      const uint16_t bl = PixelOf(b, cl, r0 + rb), br = PixelOf(b, cr, r0 + rb);
      if (tl == 0xF81F) continue;
      uint16_t colour = tl;
      if (tr != 0xF81F && bl != 0xF81F && br != 0xF81F) {
        const Rgb q[4] = {Split(tl), Split(tr), Split(bl), Split(br)};
        colour = Join({(q[0].r + q[1].r + q[2].r + q[3].r) / 4, (q[0].g + q[1].g + q[2].g + q[3].g) / 4,
                       (q[0].b + q[1].b + q[2].b + q[3].b + 2) / 4});
      }
      uint16_t* d = TargetPixel(t, x, y);
      if (m == 0x10) {
        *d = colour;
        continue;
      }
      auto lp = [&](int32_t col, int32_t row) {
        const int P = AlphaOf(b, col, r0 + row);
        return (P == 0 || L == 0) ? 0 : (P * L) >> 5;
      };
      const int boxAlpha = (lp(cl, rt) + lp(cr, rt) + lp(cl, rb) + lp(cr, rb) + 2) >> 2;
      *d = Blend(*d, colour, boxAlpha);
    }
  }
}

// Every pixel of the clip whose source offset from the frame's centre,
// truncated toward zero, lies strictly inside the half sizes.
inline void SpriteBlitRotated(const DrawTarget* t, Sprite* s, const BlitClip* c) {
  DropPixelAlphaWithoutPlane(s);
  const Bitmap* b = s->GetBitmap();
  const uint32_t m = s->flags & 0xFFF0F7;
  if (s->zoom <= 0 || !Draws(kRotatedModes, m)) return;
  const int64_t iz = (67108864u / uint32_t(s->zoom)) >> 8;
  const int32_t quarter = int32_t(int64_t(s->rotation) + 0x5A0000);
  const int64_t ux = (FixCos(s->rotation) / 256) * iz, uy = (FixCos(quarter) / 256) * iz;
  const int64_t vx = (FixSin(s->rotation) / 256) * iz, vy = (FixSin(quarter) / 256) * iz;
  const int32_t hw = s->w / 2, hh = s->h / 2;
  const int64_t cx = int64_t(s->x) - c->offsetX, cy = int64_t(s->y) - c->offsetY;
  for (int64_t y = c->top; y < c->bottom; ++y) {
    for (int64_t x = c->left; x < c->right; ++x) {
      const int64_t u = ux * (x - cx) + uy * (y - cy), v = vx * (x - cx) + vy * (y - cy);
      const int64_t tu = u / 65536, tv = v / 65536;  // C++ division truncates toward zero
      if (!(-hw < tu && tu < hw && -hh < tv && tv < hh)) continue;
      const int32_t col = int32_t(tu + hw), row = FirstRow(s) + int32_t(tv + hh);
      ApplyMode(m, TargetPixel(t, x, y), PixelOf(b, col, row), AlphaOf(b, col, row),
                s->alpha & 0xFF);
    }
  }
}

}  // namespace ref
