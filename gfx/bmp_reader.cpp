/*
 * Turns the bytes of a BMP file into a Bitmap of 16-bit pixels. LoadBmpFile fetches the bytes and
 * LoadBmp decodes them: header checks come first, then the palette, converted once to target
 * colours, then a size check over all rows, and only then is a bitmap created and filled by the
 * row decoder for the depth. Colours pass through MakeColor or, under plain RGB565 flags, a
 * shorter direct path.
 */
#include "gfx/bmp_reader.h"

#include <cstring>

#include "engine/byte_order.h"
#include "engine/file_system.h"
#include "engine/heap.h"
#include "gfx/pixel_ops.h"

namespace lf = BitmapLoadFlags;

namespace {

// Engine brightness and contrast; neutral, so COLORCORRECT changes nothing.
constexpr int kBrightness = 128;
constexpr int kContrast = 128;

uint32_t Channel(uint32_t c, uint32_t flags, uint32_t dropBit) {
  // Tested before INVERT, so a dropped channel is 0 and not 255.
  if (flags & dropBit) return 0;
  return (flags & lf::INVERT) ? 255 - c : c;
}

struct Header {
  uint32_t infoSize;
  int32_t width;
  int32_t height;  // negative: rows stored top-down
  uint32_t bitsPerPixel;
  uint32_t compression;
  uint32_t colorsUsed;
};

Header ReadHeader(const uint8_t* f) {
  return Header{LoadLE32(f + 14), int32_t(LoadLE32(f + 18)), int32_t(LoadLE32(f + 22)),
                LoadLE16(f + 28),  LoadLE32(f + 30),         LoadLE32(f + 46)};
}

bool IndexedDepth(uint32_t bpp) { return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8; }
bool KnownDepth(uint32_t bpp) { return IndexedDepth(bpp) || bpp == 16 || bpp == 24 || bpp == 32; }

// Stored row length: the depth's bytes padded to a multiple of 4.
uint64_t RowBytes(uint32_t width, uint32_t bpp) { return (uint64_t(width) * bpp + 31) / 32 * 4; }

struct Decode {
  uint32_t flags;
  bool fast;               // flags exactly RGB565: convert inline
  uint16_t palette[256];   // converted entries; indices past the file's palette give 0
  uint32_t bitsPerPixel;
};

uint16_t Convert(const Decode& d, uint32_t r, uint32_t g, uint32_t b) {
  return d.fast ? Pack565(r, g, b) : MakeColor(d.flags, r, g, b);
}

using RowDecoder = void (*)(const Decode& d, const uint8_t* src, int width, uint16_t* dst, uint8_t* alpha);

void DecodeIndexed8(const Decode& d, const uint8_t* src, int width, uint16_t* dst, uint8_t*) {
  for (int x = 0; x < width; ++x) dst[x] = d.palette[src[x]];
}

void DecodeIndexed4(const Decode& d, const uint8_t* src, int width, uint16_t* dst, uint8_t*) {
  for (int x = 0; x < width; ++x) dst[x] = d.palette[(x & 1) ? src[x / 2] & 15 : src[x / 2] >> 4];
}

// 1 and 2 bits: the leftmost pixel in the high bits.
void DecodeIndexedSmall(const Decode& d, const uint8_t* src, int width, uint16_t* dst, uint8_t*) {
  // At 2 bits, pixel 5 lies in byte 1 with shift 8 - 2 x (1 + 1) = 4, that is bits 4 and 5.
  const uint32_t bpp = d.bitsPerPixel, perByte = 8 / bpp, mask = (1u << bpp) - 1;
  for (int x = 0; x < width; ++x) {
    const uint32_t shift = 8 - bpp * (uint32_t(x) % perByte + 1);
    dst[x] = d.palette[(src[uint32_t(x) / perByte] >> shift) & mask];
  }
}

void Decode16(const Decode& d, const uint8_t* src, int width, uint16_t* dst, uint8_t*) {
  for (int x = 0; x < width; ++x) {
    const uint32_t v = LoadLE16(src + 2 * x);
    // Red and green move up one bit and blue stays, which leaves green's new lowest bit 0: 0x7FFF
    // becomes 0xFFDF.
    dst[x] = d.fast ? uint16_t((v & 0x1F) | ((v & 0x7FE0) << 1))
                    : MakeColor(d.flags, (v >> 7) & 0xF8, (v >> 2) & 0xF8, (v & 0x1F) << 3);
  }
}

void Decode24(const Decode& d, const uint8_t* src, int width, uint16_t* dst, uint8_t*) {
  for (int x = 0; x < width; ++x, src += 3) dst[x] = Convert(d, src[2], src[1], src[0]);
}

void Decode32(const Decode& d, const uint8_t* src, int width, uint16_t* dst, uint8_t* alpha) {
  for (int x = 0; x < width; ++x, src += 4) {
    dst[x] = Convert(d, src[2], src[1], src[0]);
    // Scales to weights 0..32: a plain shift ends at 31, so 251 and up are lifted to 32.
    alpha[x] = src[3] > 250 ? 32 : uint8_t(src[3] >> 3);
  }
}

RowDecoder DecoderFor(uint32_t bpp) {
  switch (bpp) {
    case 8: return DecodeIndexed8;
    case 4: return DecodeIndexed4;
    case 16: return Decode16;
    case 24: return Decode24;
    case 32: return Decode32;
    default: return DecodeIndexedSmall;
  }
}

// Reads the palette into d; returns the file offset after it, or 0 when the
// file is too short to hold it.
uint64_t ReadPalette(Decode& d, const uint8_t* f, uint32_t size, uint64_t start, const Header& h) {
  memset(d.palette, 0, sizeof d.palette);
  if (!IndexedDepth(h.bitsPerPixel)) return start;
  const uint32_t maxEntries = 1u << h.bitsPerPixel;
  // A count of 0 or one too large means the full palette, 16 entries at 4 bits. The rows start
  // right after it, so this count also places the pixels.
  const uint32_t entries = (h.colorsUsed == 0 || h.colorsUsed > maxEntries) ? maxEntries : h.colorsUsed;
  const uint64_t end = start + 4 * uint64_t(entries);
  // 0 can mark failure because a real offset is at least 54. The sum is 64-bit, so a huge infoSize
  // cannot wrap past this test.
  if (end > size) return 0;
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* e = f + start + 4 * i;  // blue, green, red, reserved
    d.palette[i] = Convert(d, e[2], e[1], e[0]);
  }
  return end;
}

bool HeaderAcceptable(const Header& h) {
  if (h.infoSize < 40 || h.compression != 0 || !KnownDepth(h.bitsPerPixel)) return false;
  // Widened before the sign change, as the lowest int32_t has no positive counterpart; the limit
  // below then keeps LoadBmp's own negation in range.
  const int64_t rows = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
  return h.width >= 1 && h.width <= kMaxBmpSide && rows >= 1 && rows <= kMaxBmpSide;
}

}  // namespace

uint16_t MakeColor(uint32_t flags, uint32_t r, uint32_t g, uint32_t b) {
  if (flags == lf::FORMAT_565) return Pack565(r, g, b);
  if (flags & lf::CHANNEL_MASK) {
    r = Channel(r, flags, lf::DROP_RED);
    g = Channel(g, flags, lf::DROP_GREEN);
    b = Channel(b, flags, lf::DROP_BLUE);
    // Works on channels already inverted or dropped; 200, 100, 40 give (200 + 200 + 40) >> 2 =
    // 110.
    if (flags & lf::GRAYSCALE) r = g = b = (r + 2 * g + b) >> 2;
  }
  // With several format bits set, 565 wins over 555 and 555 over 444.
  if (flags & lf::FORMAT_565) return Pack565(r, g, b);
  if (flags & lf::FORMAT_555) return uint16_t(((g & 0xF8) << 2) | ((r & 0xF8) << 7) | (b >> 3));
  if (flags & lf::FORMAT_444) return uint16_t((g & 0xF0) | ((r & 0xF0) << 4) | (b >> 4));
  return 0;
}

Bitmap* LoadBmp(const void* file, uint32_t size, uint32_t flags) {
  const uint8_t* f = static_cast<const uint8_t*>(file);
  if (f == nullptr || size < 2 || f[0] != 'B' || f[1] != 'M') return nullptr;
  if ((flags & lf::FORMAT_MASK) == 0) flags |= lf::FORMAT_565;
  // 14 bytes of file header and 40 of info header, which covers the fields ReadHeader loads.
  if (size < 54) return nullptr;
  const Header h = ReadHeader(f);
  if (!HeaderAcceptable(h)) return nullptr;
  if ((flags & lf::COLORCORRECT) && kBrightness == 128 && kContrast == 128) flags &= ~lf::COLORCORRECT;

  Decode d;
  d.flags = flags;
  // Compares the flags after both adjustments above, so a file loaded with no format bit or with
  // COLORCORRECT alone still takes the fast path.
  d.fast = flags == lf::FORMAT_565;
  d.bitsPerPixel = h.bitsPerPixel;
  // The palette follows the info header and the rows follow the palette;
  // the file's pixel-offset field is not trusted.
  const uint64_t pixelStart = ReadPalette(d, f, size, 14 + uint64_t(h.infoSize), h);
  const int width = h.width;
  const int height = h.height < 0 ? -h.height : h.height;
  const uint64_t rowBytes = RowBytes(uint32_t(width), h.bitsPerPixel);
  // The decoders do no bounds checks of their own, so the rows must all lie within the file before
  // the first is decoded.
  if (pixelStart == 0 || pixelStart + rowBytes * uint64_t(height) > size) return nullptr;

  const bool withAlpha = h.bitsPerPixel == 32;
  const uint32_t layout = Bitmap::kBanded | Bitmap::kExactLastBand | (withAlpha ? Bitmap::kWithAlpha : 0);
  Bitmap* bitmap = Bitmap::Create(width, height, layout);
  const RowDecoder decode = DecoderFor(h.bitsPerPixel);
  for (int k = 0; k < height; ++k) {
    // A positive height stores the bottom row first: of 3 rows, stored row 0 becomes row 2.
    const int y = h.height < 0 ? k : height - 1 - k;
    decode(d, f + pixelStart + rowBytes * uint64_t(k), width, bitmap->Row(y), bitmap->AlphaRow(y));
  }
  return bitmap;
}

Bitmap* LoadBmpFile(FileSystem* fileSystem, const char* name, uint32_t flags) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (fileSystem == nullptr || fileSystem->LoadFile(name, &buffer, &size) != 0) return nullptr;
  Bitmap* bitmap = LoadBmp(buffer, size, flags);
  // The bitmap holds converted pixels, not pointers into the buffer, so the buffer can go whether
  // or not decoding succeeded.
  MemFree(buffer);
  return bitmap;
}
