// Where the module's picture lies in the launcher's frame buffer for a display
// mode letter and a launcher screen: the picture size, the pixel of its
// top-left corner and its steps (in pixels, for a frame buffer of rows of
// `width` pixels), and which way it is turned. The launchers use it to refuse
// screens the module cannot use, to show the picture upright and to cut the
// logical picture out of the frame buffer. Pure; no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// How the picture lies in the frame buffer: turned a quarter clockwise means
// its top runs down the right-hand column.
enum class Turn { kNone, kClockwise, kCounterClockwise };

struct DisplayLayout {
  const char* error = nullptr;  // why the screen is refused; null when usable
  uint32_t pictureWidth = 0;
  uint32_t pictureHeight = 0;
  int64_t startPixel = 0;  // frame buffer index of picture pixel (0, 0)
  int32_t xStep = 0;       // frame buffer pixels between picture columns
  int32_t yStep = 0;       // frame buffer pixels between picture rows
  Turn turn = Turn::kNone;
};

// The letters the launchers offer, in the order --help lists them.
constexpr const char kDisplayModes[] = "PHLQ6S";

// The layout of `mode` on a screen of width x height pixels with the
// rotation flag; a refused screen has `error` set and nothing else.
DisplayLayout LayoutDisplay(char mode, uint32_t width, uint32_t height, bool rotated);

// The screen a launcher gives a mode when none is asked for.
void DefaultScreen(char mode, uint32_t* width, uint32_t* height);

// Frame buffer index of picture pixel (x, y).
inline int64_t PicturePixel(const DisplayLayout& layout, uint32_t x, uint32_t y) {
  return layout.startPixel + int64_t(x) * layout.xStep + int64_t(y) * layout.yStep;
}

// The logical picture, row by row, cut out of a frame buffer of fbPixels
// pixels: what the module drew, upright, as the handheld's screen shows it.
// Pixels the layout puts outside the buffer (none, for an accepted layout)
// read as black.
std::vector<uint16_t> LogicalPicture(const uint16_t* fb, size_t fbPixels,
                                     const DisplayLayout& layout);

}  // namespace host
