// Writes an RGB565 picture to a PNG file (8 bits a channel, each channel
// widened by repeating its top bits so that white stays white).
#pragma once

#include <cstdint>
#include <string>

namespace host {

// `stride` is in pixels. Returns false when the file cannot be written.
bool WritePng565(const std::string& path, const uint16_t* pixels, uint32_t width,
                 uint32_t height, uint32_t stride);

}  // namespace host
