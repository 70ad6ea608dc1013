// The logical picture of a launcher's frame buffer (what the module drew,
// upright, cut out by the display layout) and its CRC-32, as both launchers
// print it for --hash: "frame N crc32 XXXXXXXX". Frames to hash are given as
// "3,10,last"; "last" is the picture before the shutdown.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "host/launcher.h"

namespace host {

struct Picture {
  std::vector<uint16_t> pixels;  // row by row
  uint32_t width = 0, height = 0;
};

// By the launcher's own screen size, not EngineGlobals' (mode 'S' rewrites
// the height there). A screen the layout refuses (tests may run one) gives
// the whole frame buffer.
Picture LauncherPicture(const Launcher& launcher);

// CRC-32 (zlib's) of the pixels as little-endian 16-bit words.
uint32_t PictureCrc(const Picture& picture);
// "frame N crc32 XXXXXXXX"
std::string HashLine(uint32_t frame, uint32_t crc);

struct HashFrames {
  std::set<uint32_t> frames;
  bool last = false;
  bool empty() const { return frames.empty() && !last; }
};

// "N[,N...]" where N is a frame number or "last"; false on anything else.
bool ParseHashFrames(const std::string& text, HashFrames* out);

}  // namespace host
