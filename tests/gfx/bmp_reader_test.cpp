/*
 * Builds BMP files in memory, loads them and compares pixels, alpha, band layout and refusals with
 * values worked out here. Pictures go through bmp::Encode, or through bmp::Write where a test sets
 * palette, row order or header fields itself; damaged files are good ones cut short or patched.
 * Load wraps the result in an owning pointer, so a bitmap is freed before the next case runs.
 * MakeColor is tested directly and then supplies the expected value for loads with flags.
 */
#include "gfx/bmp_reader.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/gfx/gfx_fixture.h"
#include "tools/bmp/bmp_writer.h"

namespace {

namespace lf = BitmapLoadFlags;

struct BitmapDeleter {
  void operator()(Bitmap* b) const { delete b; }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

BitmapPtr Load(const std::vector<uint8_t>& file, uint32_t flags = 0) {
  return BitmapPtr(LoadBmp(file.data(), uint32_t(file.size()), flags));
}

// Twelve colours that every depth keeps apart (channels multiples of 8).
const uint32_t kColours[12] = {0x000000, 0xF80000, 0x00F800, 0x0000F8, 0xF8F800, 0x00F8F8,
                               0xF800F8, 0x808080, 0x400818, 0x10C028, 0xC8B090, 0xF8F8F8};

// Moving on 5 colours per row starts rows 0 to 3 at indices 0, 5, 10 and 3, so even a picture one
// pixel wide shows a wrong row order.
bmp::Image Pattern(int w, int h) {
  bmp::Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.At(x, y) = 0xFF000000u | kColours[(x + 5 * y) % 12];
  }
  return image;
}

// What a file pixel becomes in RGB565: 16-bit files carry 5 bits of green.
uint16_t Expected(uint32_t argb, int bpp) {
  if (bpp != 16) return Rgb565(argb);
  const uint32_t v = bmp::ToX1R5G5B5(argb);
  // Green moves up by 6, not 5, which leaves the lowest of its six bits 0: full green 31 becomes
  // 62, not 63.
  return uint16_t(((v >> 10) & 31) << 11 | ((v >> 5) & 31) << 6 | (v & 31));
}

class BmpReaderTest : public GfxTest {};

TEST_F(BmpReaderTest, EveryDepthAndOddWidthDecodesBottomUpRows) {
  for (int bpp : {4, 8, 16, 24, 32}) {
    // At 24 bits these widths need 1, 2 or 3 padding bytes a row (5 pixels take 15 bytes plus 1),
    // and at 4 bits the odd ones end in half a byte.
    for (int w : {1, 2, 3, 5, 6, 7, 13}) {
      const bmp::Image image = Pattern(w, 4);
      BitmapPtr b = Load(bmp::Encode(image, bpp));
      ASSERT_NE(b, nullptr) << bpp << " bpp, width " << w;
      ASSERT_EQ(b->width, w);
      ASSERT_EQ(b->height, 4);
      EXPECT_EQ(b->HasAlpha(), bpp == 32);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < w; ++x) {
          ASSERT_EQ(b->PixelAt(x, y), Expected(image.At(x, y), bpp))
              << bpp << " bpp, width " << w << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(BmpReaderTest, SmallIndexedDepthsAndTopDownRowsDecode) {
  bmp::Raw raw;
  raw.width = 9;
  raw.height = 2;
  raw.bitsPerPixel = 1;
  raw.topDown = true;
  raw.palette = {0x000000, 0xFFFFFF};
  // Values run row by row from the top. The ninth pixel is the highest bit of a second byte, and
  // reading the rows bottom-up would turn pixel (0, 0) black.
  raw.values = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  BitmapPtr b = Load(bmp::Write(raw));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->PixelAt(0, 0), 0xFFFF);
  EXPECT_EQ(b->PixelAt(8, 0), 0xFFFF);
  EXPECT_EQ(b->PixelAt(1, 1), 0xFFFF);
  EXPECT_EQ(b->PixelAt(0, 1), 0x0000);
}

TEST_F(BmpReaderTest, AlphaOver250IsOpaqueElseDividedByEight) {
  // Division alone would give 31 for 255 as it does for 250, so 32 needs the step at 251. The
  // colour must survive even alpha 0.
  const struct { uint32_t a; uint8_t alpha; } cases[] = {
      {0, 0}, {7, 0}, {8, 1}, {250, 31}, {251, 32}, {255, 32}, {128, 16}};
  for (const auto& c : cases) {
    bmp::Image image(1, 1, (c.a << 24) | 0x102030);
    BitmapPtr b = Load(bmp::Encode(image, 32));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->AlphaRow(0)[0], c.alpha) << "A = " << c.a;
    EXPECT_EQ(b->PixelAt(0, 0), Rgb565(0x102030));
  }
}

TEST_F(BmpReaderTest, FlagsZeroDecodeAsRgb565AndX1R5G5B5KeepsGreenLowBitClear) {
  bmp::Raw raw;
  raw.width = 3;
  raw.height = 1;
  raw.bitsPerPixel = 16;
  raw.values = {0x7FFF, 0x0000, 0x4210};
  const std::vector<uint8_t> file = bmp::Write(raw);
  // 0x7FFF holds 31 in each channel and becomes 31 << 11 | 31 << 6 | 31 = 0xFFDF. FLIPHORZ is
  // expected to leave the pixels in the same places.
  for (uint32_t flags : {0u, lf::FORMAT_565, lf::FORMAT_565 | lf::FLIPHORZ, lf::COLORCORRECT}) {
    BitmapPtr b = Load(file, flags);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->PixelAt(0, 0), 0xFFDF) << std::hex << flags;
    EXPECT_EQ(b->PixelAt(1, 0), 0x0000);
    EXPECT_EQ(b->PixelAt(2, 0), 0x8410);
  }
}

TEST_F(BmpReaderTest, MakeColorAppliesDropInvertGreyThenPacks) {
  // A dropped channel stays 0 under INVERT, so black without green gives 0xF81F, not 0xFFFF.
  // Inversion precedes grey: 0xFF, 0xFF, 0 becomes 0, 0, 0xFF, whose grey is 0x3F. Both grey rows
  // fit (r + 2g + b) / 4; greying first would end at 0x40, which packs differently.
  const struct { uint32_t flags; uint32_t r, g, b; uint16_t pixel; } cases[] = {
      {lf::FORMAT_565, 0xFF, 0xFF, 0xFF, 0xFFFF},
      {lf::FORMAT_565, 0x07, 0x03, 0x07, 0x0000},
      {lf::FORMAT_565 | lf::INVERT, 0xFF, 0x00, 0xFF, 0x07E0},
      {lf::FORMAT_565 | lf::DROP_RED, 0xFF, 0xFF, 0xFF, 0x07FF},
      {lf::FORMAT_565 | lf::DROP_GREEN | lf::INVERT, 0x00, 0x00, 0x00, 0xF81F},
      {lf::FORMAT_565 | lf::DROP_BLUE, 0xFF, 0xFF, 0xFF, 0xFFE0},
      {lf::FORMAT_565 | lf::GRAYSCALE, 0x40, 0x80, 0xC0, Rgb565(0x808080)},
      {lf::FORMAT_565 | lf::GRAYSCALE | lf::INVERT, 0xFF, 0xFF, 0x00, Rgb565(0x3F3F3F)},
      {lf::FORMAT_555, 0xFF, 0x00, 0x80, 0x7C10},
      {lf::FORMAT_444, 0xF0, 0x10, 0x3F, 0x0F13},
      {0x100, 0xFF, 0xFF, 0xFF, 0x0000},
      {lf::GRAYSCALE, 0xFF, 0xFF, 0xFF, 0x0000},
      {lf::FORMAT_565 | lf::COLORCORRECT, 0x12, 0x34, 0x56, Rgb565(0x123456)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeColor(c.flags, c.r, c.g, c.b), c.pixel) << std::hex << c.flags;
  }
}

TEST_F(BmpReaderTest, LoadFlagsReachEveryDepth) {
  // Red 0xF8 survives the 5-bit channels of a 16-bit file, so one expected value serves every
  // depth: it inverts to 7, which packs to 0, leaving 0x07FF.
  const bmp::Image image(2, 1, 0xFFF80000);  // red
  for (int bpp : {4, 8, 16, 24, 32}) {
    BitmapPtr b = Load(bmp::Encode(image, bpp), lf::FORMAT_565 | lf::INVERT);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->PixelAt(1, 0), MakeColor(lf::FORMAT_565 | lf::INVERT, 0xF8, 0, 0)) << bpp;
  }
}

TEST_F(BmpReaderTest, FileBitmapsAreBandedWithAShortLastBand) {
  // The cases fit bands of at most 4096 pixel bytes, but never less than one row: 320 pixels take
  // 640 bytes, so 6 rows fit and 20 rows make three full bands and one of 2. A 3000-pixel row
  // takes 6000 bytes and still gets its own band.
  const struct { int w, h, rowsPerBand, bands, lastRows; } cases[] = {
      {320, 20, 6, 4, 2}, {3000, 3, 1, 3, 1}, {10, 5, 5, 1, 5}, {2048, 2, 1, 2, 1}, {1, 4096, 2048, 2, 2048},
  };
  for (const auto& c : cases) {
    BitmapPtr b = Load(bmp::Encode(bmp::Image(c.w, c.h), 24));
    ASSERT_NE(b, nullptr) << c.w << "x" << c.h;
    EXPECT_EQ(b->rowsPerBand, c.rowsPerBand) << c.w << "x" << c.h;
    EXPECT_EQ(b->bandCount, c.bands) << c.w << "x" << c.h;
    EXPECT_EQ(b->RowsInBand(c.bands - 1), c.lastRows);
    // The last band must be sized for its own rows; the slack below 16 bytes leaves room for
    // rounding.
    const size_t lastBytes = MemSize(b->bandPixels[c.bands - 1]);
    EXPECT_GE(lastBytes, size_t(c.lastRows * c.w * 2));
    EXPECT_LT(lastBytes, size_t(c.lastRows * c.w * 2) + 16);
    EXPECT_EQ(b->pixels, nullptr);
  }
}

// Every file here must fail cleanly: null and nothing left allocated.
TEST_F(BmpReaderTest, MalformedFilesAreRefused) {
  const std::vector<uint8_t> good = bmp::Encode(Pattern(5, 3), 24);
  const std::vector<uint8_t> indexed = bmp::Encode(Pattern(5, 3), 8);
  struct Damage {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<Damage> cases;
  auto patched = [](std::vector<uint8_t> f, size_t at, uint32_t v) { bmp::Put32(f, at, v); return f; };
  cases.push_back({"no magic", patched(good, 0, 0x4D42 << 8)});
  cases.push_back({"empty", {}});
  cases.push_back({"magic only", {'B', 'M'}});
  cases.push_back({"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 53)});
  cases.push_back({"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  cases.push_back({"truncated palette", std::vector<uint8_t>(indexed.begin(), indexed.begin() + 60)});
  cases.push_back({"width 0", patched(good, bmp::kOffWidth, 0)});
  cases.push_back({"width negative", patched(good, bmp::kOffWidth, uint32_t(-5))});
  cases.push_back({"width 4097", patched(good, bmp::kOffWidth, 4097)});
  cases.push_back({"height 0", patched(good, bmp::kOffHeight, 0)});
  // This height has no positive counterpart in 32 bits, so negating it for top-down rows would
  // overflow.
  cases.push_back({"height most negative", patched(good, bmp::kOffHeight, 0x80000000u)});
  cases.push_back({"height lies", patched(good, bmp::kOffHeight, 4)});
  cases.push_back({"compression 3", patched(good, bmp::kOffCompression, 3)});
  cases.push_back({"compression 1", patched(indexed, bmp::kOffCompression, 1)});
  // Put32 writes four bytes, covering the 16-bit depth and the low half of the compression field
  // after it, which becomes 0.
  cases.push_back({"depth 7", patched(good, bmp::kOffBitsPerPixel, 7)});
  cases.push_back({"depth 0", patched(good, bmp::kOffBitsPerPixel, 0)});
  cases.push_back({"core header", patched(good, bmp::kOffInfoSize, 12)});
  cases.push_back({"huge info header", patched(good, bmp::kOffInfoSize, 0xFFFFFFF0u)});
  for (const Damage& d : cases) {
    EXPECT_EQ(Load(d.file), nullptr) << d.what;
    EXPECT_EQ(HeapAllocated(), 0u) << d.what;
  }
}

TEST_F(BmpReaderTest, PaletteIndicesPastTheColoursUsedGiveBlack) {
  bmp::Raw raw;
  raw.width = 4;
  raw.height = 1;
  raw.bitsPerPixel = 4;
  raw.palette = {0xFFFFFF, 0xF80000};
  raw.colorsUsed = 2;
  raw.values = {0, 1, 2, 15};
  BitmapPtr b = Load(bmp::Write(raw));
  ASSERT_NE(b, nullptr);
  const uint16_t expected[] = {0xFFFF, 0xF800, 0x0000, 0x0000};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(b->PixelAt(x, 0), expected[x]) << x;
}

TEST_F(BmpReaderTest, HugeColoursUsedIsClampedToTheDepth) {
  const bmp::Image image = Pattern(3, 2);
  std::vector<uint8_t> file = bmp::Encode(image, 8);
  bmp::Put32(file, bmp::kOffColorsUsed, 0xFFFFFFFFu);
  EXPECT_EQ(Load(file), nullptr);  // 256 entries claimed, 12 present: too short
  // Padded out to a full palette, the same claim loads.
  bmp::Raw raw;
  raw.width = 3;
  raw.height = 1;
  raw.bitsPerPixel = 8;
  raw.palette.assign(256, 0x0000F8);
  // Cut to 256, the claim matches the palette written; taken literally, 100000 entries would run
  // past the end of the file.
  raw.colorsUsed = 100000;
  raw.values = {0, 255, 7};
  BitmapPtr b = Load(bmp::Write(raw));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->PixelAt(1, 0), 0x001F);
}

}  // namespace
