/*
 * Saves the logical picture as a PNG under a name built from the local time, making the folder
 * first; a failure there or in the write sets the error text and returns an empty path.
 */
#include "host/desktop/screenshot.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "host/png_writer.h"

namespace desktop {

std::string ScreenshotPath(const std::string& saveDir, time_t when) {
  struct tm local {};
  localtime_r(&when, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string stem = saveDir + "/screenshots/varnolt-" + stamp;
  std::string path = stem + ".png";
  // Shots of the same second share a stem, so the count climbs from 2 until a name is free.
  for (int n = 2; std::filesystem::exists(path); ++n) {
    path = stem + "-" + std::to_string(n) + ".png";
  }
  return path;
}

std::string SaveScreenshot(const std::string& saveDir, const uint16_t* fb, size_t fbPixels,
                           const host::DisplayLayout& layout, std::string* error) {
  std::error_code ec;
  // With an error_code this reports instead of throwing; a folder that already exists is no error.
  std::filesystem::create_directories(saveDir + "/screenshots", ec);
  if (ec) {
    *error = "cannot make " + saveDir + "/screenshots: " + ec.message();
    return "";
  }
  const std::string path = ScreenshotPath(saveDir, time(nullptr));
  const std::vector<uint16_t> picture = host::LogicalPicture(fb, fbPixels, layout);
  if (!host::WritePng565(path, picture.data(), layout.pictureWidth, layout.pictureHeight,
                         layout.pictureWidth)) {
    *error = "cannot write " + path;
    return "";
  }
  return path;
}

}  // namespace desktop
