#include "host/desktop/screenshot.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

uint32_t BE32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct Png {
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, colour = 0;
  std::vector<uint8_t> rows;  // inflated scanlines, filter bytes included
  bool crcOk = true;
};

// Enough of a PNG reader for our own files: chunks, CRCs, one IDAT.
Png Read(const std::vector<uint8_t>& file) {
  Png png;
  size_t at = 8;
  std::vector<uint8_t> idat;
  while (at + 12 <= file.size()) {
    const uint32_t n = BE32(&file[at]);
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const uint8_t* data = &file[at + 8];
    png.crcOk &= crc32(0, &file[at + 4], n + 4) == BE32(data + n);
    if (type == "IHDR") {
      png.width = BE32(data);
      png.height = BE32(data + 4);
      png.depth = data[8];
      png.colour = data[9];
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + n);
    }
    at += 12 + n;
  }
  uLongf size = uLongf(png.height) * (1 + png.width * 3);
  png.rows.resize(size);
  if (uncompress(png.rows.data(), &size, idat.data(), uLong(idat.size())) != Z_OK) png.rows.clear();
  return png;
}

TEST(ScreenshotTest, PngHoldsThePictureWidenedToEightBitsAChannel) {
  const std::vector<uint16_t> pixels = {0xF800, 0x07E0, 0x001F, 0x8410, 0xFFFF, 0x0000};
  const std::vector<uint8_t> file = desktop::EncodePng(pixels.data(), 3, 2);
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_TRUE(std::equal(signature.begin(), signature.end(), file.begin()));
  const Png png = Read(file);
  EXPECT_TRUE(png.crcOk);
  EXPECT_EQ(png.width, 3u);
  EXPECT_EQ(png.height, 2u);
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.colour, 2);
  const std::vector<uint8_t> expected = {
      0, 255, 0, 0, 0, 255, 0, 0, 0, 255,           // red, green, blue
      0, 132, 130, 132, 255, 255, 255, 0, 0, 0};  // grey, white, black
  EXPECT_EQ(png.rows, expected);
}

TEST(ScreenshotTest, LogicalPictureIsCutOutOfATurnedFrameBuffer) {
  const host::DisplayLayout layout = host::LayoutDisplay('H', 320, 480, false);
  std::vector<uint16_t> fb(320 * 480, 0x1234);  // the bars
  for (uint32_t y = 0; y < 320; ++y) {
    for (uint32_t x = 0; x < 320; ++x) fb[host::PicturePixel(layout, x, y)] = uint16_t(x ^ y);
  }
  const std::vector<uint16_t> picture = desktop::LogicalPicture(fb.data(), fb.size(), layout);
  ASSERT_EQ(picture.size(), 320u * 320u);
  bool same = true;
  for (uint32_t y = 0; y < 320; ++y) {
    for (uint32_t x = 0; x < 320; ++x) same &= picture[y * 320 + x] == uint16_t(x ^ y);
  }
  EXPECT_TRUE(same);
}

TEST(ScreenshotTest, ShotsGoIntoTheScreenshotsFolderAndNeverOverwrite) {
  const std::string dir = testing::TempDir() + "varnolt_shots_" +
                          testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::remove_all(dir);
  const host::DisplayLayout layout = host::LayoutDisplay('P', 320, 320, false);
  const std::vector<uint16_t> fb(320 * 320, 0xF800);
  std::string error;
  const std::string first = desktop::SaveScreenshot(dir, fb.data(), fb.size(), layout, &error);
  const std::string second = desktop::SaveScreenshot(dir, fb.data(), fb.size(), layout, &error);
  ASSERT_FALSE(first.empty()) << error;
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(dir + "/screenshots/varnolt-", 0), 0u) << first;
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  std::filesystem::remove_all(dir);
}

TEST(ScreenshotTest, AnUnwritableSaveDirectoryIsReported) {
  const std::string file = testing::TempDir() + "varnolt_not_a_dir";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  const host::DisplayLayout layout = host::LayoutDisplay('6', 160, 160, false);
  const std::vector<uint16_t> fb(160 * 160, 0);
  std::string error;
  EXPECT_EQ(desktop::SaveScreenshot(file, fb.data(), fb.size(), layout, &error), "");
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(file);
}

}  // namespace
