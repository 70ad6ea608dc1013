// The test-side BMP writer: file layout checked against hand-computed sizes,
// so that the reader's round trips cannot hide a shared padding mistake.
#include <gtest/gtest.h>

#include "tools/bmp/bmp_writer.h"

namespace {

uint32_t Get32(const std::vector<uint8_t>& f, size_t o) {
  return uint32_t(f[o]) | uint32_t(f[o + 1]) << 8 | uint32_t(f[o + 2]) << 16 | uint32_t(f[o + 3]) << 24;
}

struct RowCase {
  int bpp, width;
  size_t rowBytes;
};

TEST(BmpWriter, RowsArePaddedToFourBytes) {
  const RowCase cases[] = {
      {4, 1, 4}, {4, 8, 4}, {4, 9, 8}, {8, 3, 4}, {8, 5, 8},
      {16, 1, 4}, {16, 2, 4}, {16, 3, 8}, {24, 1, 4}, {24, 4, 12},
      {24, 5, 16}, {32, 3, 12}, {1, 33, 8},
  };
  for (const RowCase& c : cases) {
    bmp::Raw raw;
    raw.width = c.width;
    raw.height = 3;
    raw.bitsPerPixel = c.bpp;
    if (c.bpp <= 8) raw.palette.assign(2, 0);
    const std::vector<uint8_t> f = bmp::Write(raw);
    const size_t palette = c.bpp <= 8 ? 8 : 0;
    EXPECT_EQ(f.size(), 54 + palette + 3 * c.rowBytes) << c.bpp << " bpp, width " << c.width;
    EXPECT_EQ(Get32(f, bmp::kOffPixelOffset), 54 + palette);
  }
}

TEST(BmpWriter, BottomRowComesFirstAndChannelsAreBgr) {
  bmp::Image image(1, 2);
  image.At(0, 0) = 0xFF112233;
  image.At(0, 1) = 0xFF445566;
  const std::vector<uint8_t> f = bmp::Encode(image, 24);
  ASSERT_EQ(f.size(), 54u + 8u);
  EXPECT_EQ(f[54], 0x66);  // bottom row, blue first
  EXPECT_EQ(f[56], 0x44);
  EXPECT_EQ(f[58], 0x33);  // top row
  EXPECT_EQ(f[60], 0x11);
  EXPECT_EQ(int32_t(Get32(f, bmp::kOffHeight)), 2);
}

TEST(BmpWriter, IndexedEncodingBuildsAPaletteOrRefuses) {
  bmp::Image image(3, 1);
  image.At(0, 0) = 0xFF0000FF;
  image.At(1, 0) = 0xFF00FF00;
  image.At(2, 0) = 0xFF0000FF;
  const std::vector<uint8_t> f = bmp::Encode(image, 4);
  EXPECT_EQ(Get32(f, bmp::kOffColorsUsed), 2u);
  EXPECT_EQ(f[54 + 8], 0x01);  // indices 0, 1 in one byte
  EXPECT_EQ(f[54 + 9], 0x00);  // index 0, then the unused low nibble
  EXPECT_TRUE(bmp::Encode(image, 1).size() > 0);
  image.At(2, 0) = 0xFFFF0000;
  EXPECT_TRUE(bmp::Encode(image, 1).empty());
}

}  // namespace
