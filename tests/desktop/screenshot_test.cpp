/*
 * Saves real screenshots under the test's temporary directory, reads one back with libpng, and
 * checks that a save which cannot succeed returns an empty path and an error text.
 */
#include "host/desktop/screenshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>

namespace {

TEST(ScreenshotTest, ShotsGoIntoTheScreenshotsFolderAndNeverOverwrite) {
  const std::string dir = testing::TempDir() + "varnolt_shots_" +
                          testing::UnitTest::GetInstance()->current_test_info()->name();
  // A run stopped by a failed ASSERT skips the cleanup at the end, so leftovers are cleared here
  // first.
  std::filesystem::remove_all(dir);
  const host::DisplayLayout layout = host::LayoutDisplay('P', 320, 320, false);
  const std::vector<uint16_t> fb(320 * 320, 0xF800);
  std::string error;
  const std::string first = desktop::SaveScreenshot(dir, fb.data(), fb.size(), layout, &error);
  const std::string second = desktop::SaveScreenshot(dir, fb.data(), fb.size(), layout, &error);
  ASSERT_FALSE(first.empty()) << error;
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(first.rfind(dir + "/screenshots/varnolt-", 0), 0u) << first;
  png_image image{};
  // libpng requires the version to be set before the read begins.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, first.c_str()));
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 320u);
  png_image_free(&image);
  EXPECT_TRUE(std::filesystem::exists(second));
  std::filesystem::remove_all(dir);
}

TEST(ScreenshotTest, AnUnwritableSaveDirectoryIsReported) {
  // A plain file stands where the directory should be, so no screenshots folder can be made below
  // it.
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
