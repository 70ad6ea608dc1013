#include "gfx/sprite_blit_rotated.h"

#include "engine/fixed_math.h"

void SpriteBlitRotated(Layer*, const DrawTarget*, Sprite*, const BlitClip*) {}

namespace {
struct Corner {
  int64_t x, y;  // 16.16
};

// Whole pixels, kept where the later sums cannot overflow.
int32_t Pixels(int64_t fixed) {
  const int64_t v = fixed / 65536, limit = int64_t(1) << 29;
  return int32_t(v < -limit ? -limit : v > limit ? limit : v);
}
}  // namespace

Rect RotatedBox(int32_t w, int32_t h, int32_t rotation, int32_t zoom) {
  // The coefficients scale by zoom / 4 (8.8, 256 at 100 %).
  const int64_t zf = zoom / 4;
  const int32_t quarter = int32_t(int64_t(rotation) + kFixQuarterTurn);
  const int64_t ux = (FixCos(rotation) / 256) * zf, uy = (FixCos(quarter) / 256) * zf;
  const int64_t vx = (FixSin(rotation) / 256) * zf, vy = (FixSin(quarter) / 256) * zf;
  const int64_t xn = -(int64_t(w) * 65536) / 2, xp = xn + int64_t(w) * 65536;
  const int64_t yn = -(int64_t(h) * 65536) / 2, yp = yn + int64_t(h) * 65536;
  const Corner corners[4] = {{xn, yn}, {xp, yn}, {xn, yp}, {xp, yp}};
  int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const int64_t cx = corners[i].x / 256, cy = corners[i].y / 256;
    const int64_t x = (ux / 256) * cx + (uy / 256) * cy;
    const int64_t y = (vx / 256) * cx + (vy / 256) * cy;
    if (i == 0 || x < minX) minX = x;
    if (i == 0 || x > maxX) maxX = x;
    if (i == 0 || y < minY) minY = y;
    if (i == 0 || y > maxY) maxY = y;
  }
  return Rect{Pixels(minX), Pixels(minY), Pixels(maxX), Pixels(maxY)};
}
