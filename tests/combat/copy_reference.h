// A slow transcription of what the copy effects must paint, written from
// their rules pixel by pixel and independent of the module's helpers: the
// target's frame read straight from its bitmap's blocks or bands, the
// luminance tints, the wave's row shifts, the outline scan and the
// stretch. Pictures are plain vectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/fixed_math.h"
#include "gfx/bitmap.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

namespace copyref {

constexpr uint16_t kKey = 0xF81F;

struct Image {
  int32_t w = 0, h = 0;
  std::vector<uint16_t> px;
  Image() = default;
  Image(int32_t width, int32_t height, uint16_t fill = kKey) : w(width), h(height), px(size_t(w) * h, fill) {}
  uint16_t At(int32_t x, int32_t y) const { return px[size_t(y) * w + x]; }
  uint16_t& At(int32_t x, int32_t y) { return px[size_t(y) * w + x]; }
};

inline uint16_t BitmapPixel(const Bitmap* b, int32_t x, int32_t y, uint8_t* alpha) {
  if (b->bandCount == 0) {
    if (alpha != nullptr) *alpha = b->alpha != nullptr ? b->alpha[y * b->width + x] : 32;
    return b->pixels[y * b->width + x];
  }
  const int32_t band = y / b->rowsPerBand, at = (y % b->rowsPerBand) * b->width + x;
  if (alpha != nullptr) *alpha = b->bandAlpha != nullptr ? b->bandAlpha[band][at] : 32;
  return b->bandPixels[band][at];
}

// Frame f of the sprite (rows f x h .. of its bitmap), w x h as the sprite
// says; an alpha of 0 reads as the key when the sprite is drawn by its
// alpha plane.
inline Image FrameOf(const Sprite* s, int32_t f) {
  const Bitmap* b = s->GetBitmap();
  Image out(s->w, s->h);
  const bool byAlpha = (s->flags & SpriteFlags::ALPHA_PIXEL) && b->HasAlpha();
  for (int32_t y = 0; y < s->h; ++y) {
    for (int32_t x = 0; x < s->w; ++x) {
      uint8_t a = 32;
      const uint16_t p = BitmapPixel(b, x, f * s->h + y, &a);
      out.At(x, y) = byAlpha && a == 0 ? kKey : p;
    }
  }
  return out;
}

inline Image CopyOf(const Sprite* copy) {
  const Bitmap* b = copy->GetBitmap();
  Image out(b->width, b->height);
  for (int32_t y = 0; y < b->height; ++y) {
    for (int32_t x = 0; x < b->width; ++x) out.At(x, y) = BitmapPixel(b, x, y, nullptr);
  }
  return out;
}

inline int32_t L(uint16_t p) {
  const int32_t r8 = (p >> 8) & 248, g8 = (p >> 3) & 252, b8 = (p << 3) & 255;
  return (r8 * 30 + g8 * 59 + b8 * 11) / 100;
}

inline uint16_t Grey(uint16_t p) {
  if (p == kKey) return p;
  const int32_t l = L(p);
  return uint16_t(((l * 27 / 256) & 31) << 11 | ((l * 54 / 256) & 63) << 5 | ((l * 32 / 256) & 31));
}

// The colour changer's table; codes outside 0..3 take the grey.
inline uint16_t Tint(uint16_t p, int32_t color) {
  if (p == kKey) return p;
  const int32_t l = L(p);
  int32_t r5 = l * 32 / 256, g6 = l * 64 / 256, b5 = l * 32 / 256;
  if (color == 1) g6 = b5 = 0;
  if (color == 2) r5 = b5 = 0;
  return uint16_t(r5 << 11 | g6 << 5 | b5);
}

template <class Fn>
Image Map(Image img, Fn fn) {
  for (uint16_t& p : img.px) p = fn(p);
  return img;
}

inline Image Paint(const Image& img, uint16_t colour) {
  return Map(img, [colour](uint16_t p) { return p == kKey ? kKey : colour; });
}

// The row shift: s = FixSin((freq x y + phase) degrees, taken modulo 360),
// off = half + ((s / 256) x (half x 256)) / 65536.
inline int32_t Off(int32_t half, int32_t freq, int32_t phase, int32_t y) {
  const int64_t degrees = (int64_t(freq) * y + phase) % 360;
  const Fixed16 s = FixSin(Fixed16(degrees * 65536));
  return int32_t(half + (int64_t(s / 256) * (half * 256)) / 65536);
}

// Each row placed from column 2 half - off; key elsewhere.
inline Image Wave(const Image& f, int32_t half, int32_t freq, int32_t phase, bool wave = true) {
  Image out(f.w + 2 * half, f.h);
  for (int32_t y = 0; y < f.h; ++y) {
    const int32_t start = 2 * half - (wave ? Off(half, freq, phase, y) : 0);
    for (int32_t x = 0; x < f.w; ++x) out.At(start + x, y) = f.At(x, y);
  }
  return out;
}

inline Image Outline(const Image& f, uint16_t colour) {
  Image out(f.w, f.h);
  for (int32_t y = 0; y < f.h; ++y) {
    bool inside = false;
    for (int32_t x = 0; x < f.w; ++x) {
      const uint16_t p = f.At(x, y);
      if (!inside && p != kKey) {
        out.At(x, y) = colour;
        inside = true;
      } else if (inside && p == kKey) {
        out.At(x, y) = colour;
        inside = false;
      }
    }
  }
  return out;
}

// The resize step: the source advances one pixel per copied column, except
// at columns k with k mod steps = 0, where it stays (grow) or skips one
// (back); the copy is twice as wide. *written: columns filled per row.
inline Image Stretch(const Image& f, int32_t steps, bool back, int32_t* written) {
  Image out(2 * f.w, f.h);
  *written = f.w;
  for (int32_t y = 0; y < f.h; ++y) {
    int32_t j = 0, k = 0;
    while (k < out.w && j < f.w) {
      out.At(k, y) = f.At(j, y);
      j += k % steps != 0 ? 1 : back ? 2 : 0;
      ++k;
    }
    *written = k;
  }
  return out;
}

// A picture as rows of hex, for messages.
inline std::string Text(const Image& img) {
  std::string out;
  char cell[8];
  for (int32_t y = 0; y < img.h; ++y) {
    for (int32_t x = 0; x < img.w; ++x) {
      snprintf(cell, sizeof cell, "%04X ", img.At(x, y));
      out += cell;
    }
    out += "\n";
  }
  return out;
}

inline bool operator==(const Image& a, const Image& b) { return a.w == b.w && a.h == b.h && a.px == b.px; }

}  // namespace copyref
