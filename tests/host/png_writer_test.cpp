/*
 * Writes small 565 pictures with host::WritePng565 and reads them back to compare size and
 * colours, then checks that a failed write returns false.
 */
#include "host/png_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/png_reader.h"

namespace {

TEST(PngWriterTest, PngHoldsThePictureWidenedToEightBitsAChannel) {
  // Rows of 4 pixels in memory, 3 of them written: the stride is honoured.
  const std::vector<uint16_t> pixels = {0xF800, 0x07E0, 0x001F, 0x1234,
                                        0x8410, 0xFFFF, 0x0000, 0x1234};
  const std::string path = testing::TempDir() + "/varnolt_png_writer.png";
  ASSERT_TRUE(host::WritePng565(path, pixels.data(), 3, 2, 4));
  uint32_t w = 0, h = 0;
  const std::vector<uint8_t> rgb = ReadPngRgb(path, &w, &h);
  EXPECT_EQ(w, 3u);
  EXPECT_EQ(h, 2u);
  // Grey is 0x8410, with red and blue 16 of 31 and green 32 of 63. Scaled to 255 these give 132
  // and 130, so the channels differ slightly.
  const std::vector<uint8_t> expected = {
      255, 0, 0, 0, 255, 0, 0, 0, 255,           // red, green, blue
      132, 130, 132, 255, 255, 255, 0, 0, 0};  // grey, white, black
  EXPECT_EQ(rgb, expected);
  std::remove(path.c_str());
}

TEST(PngWriterTest, AnUnwritablePathIsReported) {
  const uint16_t pixel = 0;
  EXPECT_FALSE(host::WritePng565("/nonexistent-dir/x.png", &pixel, 1, 1, 1));
}

}  // namespace
