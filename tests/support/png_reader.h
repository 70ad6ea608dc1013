// Test helper: reads a PNG back through libpng as 8-bit RGB, and narrows it
// to RGB565 again (exact for the launchers' PNGs, whose channels are widened
// by repeating their top bits).
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// Three bytes a pixel, rows top down; empty when the file cannot be read.
inline std::vector<uint8_t> ReadPngRgb(const std::string& path, uint32_t* w, uint32_t* h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  *w = image.width;
  *h = image.height;
  png_image_free(&image);
  return rgb;
}

inline std::vector<uint16_t> ReadPng565(const std::string& path, uint32_t* w, uint32_t* h) {
  const std::vector<uint8_t> rgb = ReadPngRgb(path, w, h);
  std::vector<uint16_t> picture;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    picture.push_back(uint16_t((rgb[i] >> 3) << 11 | (rgb[i + 1] >> 2) << 5 | rgb[i + 2] >> 3));
  }
  return picture;
}
