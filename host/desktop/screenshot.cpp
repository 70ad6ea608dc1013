#include "host/desktop/screenshot.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace desktop {

namespace {

void PutBE32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(v >> shift));
}

void PutChunk(std::vector<uint8_t>* out, const char type[4], const std::vector<uint8_t>& data) {
  PutBE32(out, uint32_t(data.size()));
  const size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  const uLong crc = crc32(0, out->data() + start, uInt(out->size() - start));
  PutBE32(out, uint32_t(crc));
}

// Scanlines with filter 0, three bytes a pixel.
std::vector<uint8_t> RawRows(const uint16_t* pixels, uint32_t width, uint32_t height) {
  std::vector<uint8_t> raw;
  raw.reserve(size_t(height) * (1 + size_t(width) * 3));
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    for (uint32_t x = 0; x < width; ++x) {
      const uint16_t p = pixels[size_t(y) * width + x];
      const uint8_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
      raw.push_back(uint8_t(r << 3 | r >> 2));
      raw.push_back(uint8_t(g << 2 | g >> 4));
      raw.push_back(uint8_t(b << 3 | b >> 2));
    }
  }
  return raw;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

}  // namespace

std::vector<uint16_t> LogicalPicture(const uint16_t* fb, size_t fbPixels,
                                     const host::DisplayLayout& layout) {
  std::vector<uint16_t> picture(size_t(layout.pictureWidth) * layout.pictureHeight, 0);
  for (uint32_t y = 0; y < layout.pictureHeight; ++y) {
    for (uint32_t x = 0; x < layout.pictureWidth; ++x) {
      const int64_t i = host::PicturePixel(layout, x, y);
      if (i >= 0 && uint64_t(i) < fbPixels) picture[size_t(y) * layout.pictureWidth + x] = fb[i];
    }
  }
  return picture;
}

std::vector<uint8_t> EncodePng(const uint16_t* pixels, uint32_t width, uint32_t height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> out(kSignature, kSignature + 8);

  std::vector<uint8_t> header;
  PutBE32(&header, width);
  PutBE32(&header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
  PutChunk(&out, "IHDR", header);

  const std::vector<uint8_t> raw = RawRows(pixels, width, height);
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_SPEED);
  packed.resize(packedSize);
  PutChunk(&out, "IDAT", packed);
  PutChunk(&out, "IEND", {});
  return out;
}

std::string ScreenshotPath(const std::string& saveDir, time_t when) {
  struct tm local {};
  localtime_r(&when, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string stem = saveDir + "/screenshots/varnolt-" + stamp;
  std::string path = stem + ".png";
  for (int n = 2; std::filesystem::exists(path); ++n) {
    path = stem + "-" + std::to_string(n) + ".png";
  }
  return path;
}

std::string SaveScreenshot(const std::string& saveDir, const uint16_t* fb, size_t fbPixels,
                           const host::DisplayLayout& layout, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(saveDir + "/screenshots", ec);
  if (ec) {
    *error = "cannot make " + saveDir + "/screenshots: " + ec.message();
    return "";
  }
  const std::string path = ScreenshotPath(saveDir, time(nullptr));
  const std::vector<uint16_t> picture = LogicalPicture(fb, fbPixels, layout);
  if (!WriteFile(path, EncodePng(picture.data(), layout.pictureWidth, layout.pictureHeight))) {
    *error = "cannot write " + path;
    return "";
  }
  return path;
}

}  // namespace desktop
