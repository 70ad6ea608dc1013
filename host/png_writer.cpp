/*
 * Converts RGB565 pixels to 8-bit RGB one row at a time and streams them through libpng, so only a
 * single converted row is held in memory.
 */
#include "host/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace host {

bool WritePng565(const std::string& path, const uint16_t* pixels, uint32_t width,
                 uint32_t height, uint32_t stride) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back here, so the calls below need no checks of their own.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(width) * 3);
  for (uint32_t y = 0; y < height; ++y) {
    const uint16_t* src = pixels + size_t(y) * stride;
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = src[x];
      const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      // Red 31 becomes 248 | 7 = 255, and red 16 becomes 128 | 4 = 132.
      row[x * 3 + 0] = png_byte(r << 3 | r >> 2);
      row[x * 3 + 1] = png_byte(g << 2 | g >> 4);
      row[x * 3 + 2] = png_byte(b << 3 | b >> 2);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so closing can still fail.
  return fclose(file) == 0;
}

}  // namespace host
