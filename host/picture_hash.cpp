/*
 * Cuts the logical picture out of the frame buffer, reduces pictures to a checksum, and formats or
 * parses the text around it. Pixels go through PictureCrc to HashLine as plain values, with no
 * state kept between calls.
 */
#include "host/picture_hash.h"

#include <zlib.h>

#include <cstdio>
#include <sstream>

#include "host/display_layout.h"
#include "host/launcher_flags.h"

namespace host {

Picture LauncherPicture(const Launcher& launcher) {
  const LauncherOptions& o = launcher.options();
  const uint16_t* fb = launcher.FrameBuffer();
  const size_t fbPixels = size_t(o.screenWidth) * o.screenHeight;
  const DisplayLayout layout = LayoutDisplay(o.displayMode, o.screenWidth, o.screenHeight, o.rotated);
  if (layout.error != nullptr) return Picture{{fb, fb + fbPixels}, o.screenWidth, o.screenHeight};
  return Picture{LogicalPicture(fb, fbPixels, layout), layout.pictureWidth, layout.pictureHeight};
}

uint32_t PictureCrc(const Picture& picture) {
  std::vector<uint8_t> bytes;
  bytes.reserve(picture.pixels.size() * 2);
  // Splitting by hand, low byte first, gives the same checksum on any host byte order.
  for (uint16_t p : picture.pixels) {
    bytes.push_back(uint8_t(p));
    bytes.push_back(uint8_t(p >> 8));
  }
  return uint32_t(crc32(0, bytes.data(), uInt(bytes.size())));
}

std::string HashLine(uint32_t frame, uint32_t crc) {
  char line[48];
  snprintf(line, sizeof line, "frame %u crc32 %08X", frame, crc);
  return line;
}

bool ParseHashFrames(const std::string& text, HashFrames* out) {
  std::istringstream in(text);
  HashFrames frames;
  for (std::string item; std::getline(in, item, ',');) {
    uint32_t frame = 0;
    if (item == "last") frames.last = true;
    else if (ParseNumber(item.c_str(), 0, 0x7FFFFFFF, &frame)) frames.frames.insert(frame);
    else return false;
  }
  // getline yields no item after a final comma, so "3," needs its own test. Empty text stops at
  // the first test, before back().
  if (frames.empty() || text.back() == ',') return false;
  *out = std::move(frames);
  return true;
}

}  // namespace host
