/*
 * Composites and enlarges pictures in memory with integer arithmetic. Paste hands each source
 * pixel to Image::Blend, which drops those outside the destination and passes the rest to
 * BlendOver. The scalers build a new picture and leave their source alone, ScaleSmooth choosing
 * between the EPX and nearest methods.
 */
#include "tools/data_builder/image.h"

namespace databuild {

uint32_t BlendOver(uint32_t dst, uint32_t src) {
  const uint32_t sa = AlphaOf(src);
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const uint32_t da = AlphaOf(dst);
  // Out alpha in 0..255*255, channels weighted by their share of it.
  const uint32_t dw = da * (255 - sa);
  // Here sa is 1..254, so ow is at least 255 and the divisions below cannot hit zero. White at
  // alpha 128 over opaque black gives sw 32640, dw 32385, channels of 128 and alpha 255.
  const uint32_t sw = sa * 255;
  const uint32_t ow = sw + dw;
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (src >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
    out |= ((sc * sw + dc * dw + ow / 2) / ow) << shift;
  }
  return out | (((ow + 127) / 255) << 24);
}

uint32_t Mix(uint32_t a, uint32_t b, int t, int den) {
  if (den <= 0) return a;
  if (t < 0) t = 0;
  if (t > den) t = den;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
    // Half of den is added in the direction of the change because integer division truncates
    // toward zero: 0 to 255 at 1 of 2 gives 128, 255 to 0 gives 127.
    const int c = ca + ((cb - ca) * t * 2 + (cb >= ca ? den : -den)) / (2 * den);
    out |= uint32_t(c & 0xFF) << shift;
  }
  return out;
}

uint32_t WithAlpha(uint32_t c, uint32_t a) {
  const uint32_t na = (AlphaOf(c) * a + 127) / 255;
  return (c & 0x00FFFFFFu) | (na << 24);
}

void Image::Blend(int x, int y, uint32_t c) {
  if (!Contains(x, y)) return;
  uint32_t& d = At(x, y);
  d = BlendOver(d, c);
}

void Paste(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) dst.Blend(x + i, y + j, src.At(i, j));
}

Image ScaleNearest(const Image& src, int factor) {
  if (factor <= 1) return src;
  Image out(src.width * factor, src.height * factor, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) out.Set(x, y, src.At(x / factor, y / factor));
  return out;
}

Image ScaleEpx2(const Image& src) {
  Image out(src.width * 2, src.height * 2, 0);
  auto px = [&](int x, int y) {
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    if (x >= src.width) x = src.width - 1;
    if (y >= src.height) y = src.height - 1;
    return src.At(x, y);
  };
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      const uint32_t p = src.At(x, y);
      const uint32_t a = px(x, y - 1), b = px(x + 1, y), c = px(x - 1, y), d = px(x, y + 1);
      uint32_t q1 = p, q2 = p, q3 = p, q4 = p;
      // A corner takes its two adjacent neighbours' colour only if they agree and both opposite
      // neighbours differ from it. At the border px repeats the edge pixel.
      if (c == a && c != d && a != b) q1 = a;
      if (a == b && a != c && b != d) q2 = b;
      if (d == c && d != b && c != a) q3 = c;
      if (b == d && b != a && d != c) q4 = d;
      out.Set(2 * x, 2 * y, q1);
      out.Set(2 * x + 1, 2 * y, q2);
      out.Set(2 * x, 2 * y + 1, q3);
      out.Set(2 * x + 1, 2 * y + 1, q4);
    }
  }
  return out;
}

Image ScaleSmooth(const Image& src, int factor) {
  Image out = src;
  // Factor 6 gets one EPX doubling and then a nearest enlargement by 3; factor 3 skips EPX.
  while (factor > 1 && factor % 2 == 0) {
    out = ScaleEpx2(out);
    factor /= 2;
  }
  return ScaleNearest(out, factor);
}

}  // namespace databuild
