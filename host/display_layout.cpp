#include "host/display_layout.h"

namespace host {

namespace {

// The launcher's frame buffer: x step one pixel, y step one row. The module
// is told these steps in bytes (2 and 2 x width).
struct Screen {
  int32_t w, h;
  bool rotated;
};

DisplayLayout Refuse(const char* why) {
  DisplayLayout layout;
  layout.error = why;
  return layout;
}

DisplayLayout Plain(uint32_t pw, uint32_t ph, int64_t start, int32_t yStep) {
  DisplayLayout layout;
  layout.pictureWidth = pw;
  layout.pictureHeight = ph;
  layout.startPixel = start;
  layout.xStep = 1;
  layout.yStep = yStep;
  return layout;
}

// A portrait 320 x 480 screen held sideways. Flag 0: picture x runs down the
// rows and y from the right-hand column leftwards; the flag turns it the
// other way, x up from the bottom row and y rightwards.
DisplayLayout Sideways(const Screen& s, uint32_t pw, uint32_t ph, int64_t start) {
  DisplayLayout layout;
  layout.pictureWidth = pw;
  layout.pictureHeight = ph;
  layout.startPixel = start;
  layout.xStep = s.rotated ? -s.w : s.w;
  layout.yStep = s.rotated ? 1 : -1;
  layout.turn = s.rotated ? Turn::kCounterClockwise : Turn::kClockwise;
  return layout;
}

DisplayLayout LayoutL(const Screen& s) {
  if (s.w == 480) return Plain(480, uint32_t(s.h), 0, 480);
  // The module maps the pen for a turned 'L' only on a 320-wide screen.
  if (s.h != 480 || s.w != 320) return Refuse("mode L needs a 480-wide or a 320 x 480 screen");
  return Sideways(s, 480, uint32_t(s.w), s.rotated ? int64_t(s.h - 1) * s.w : s.w - 1);
}

DisplayLayout LayoutH(const Screen& s) {
  if (s.h == 480) {
    // Rows 80-399 hold the picture, in the first 320 columns.
    if (s.w < 320) return Refuse("mode H on a 480-high screen needs it at least 320 wide");
    return Sideways(s, 320, 320, s.rotated ? 399 * s.w : 80 * s.w + 319);
  }
  if (s.h == 320 && s.w == 480) return Plain(320, 320, 80, 480);
  if (s.h == 320 && s.w >= 320) return Plain(320, 320, 0, s.w);
  if (s.h == 160 && s.w >= 160) return Plain(160, 160, 0, s.w);
  return Refuse("mode H needs a screen 160 or 320 high (at least as wide), or 320 x 480");
}

DisplayLayout LayoutQ(const Screen& s) {
  if (s.w < 320) return Refuse("mode Q needs a screen at least 320 wide");
  return Plain(320, uint32_t(s.h), 0, s.w);
}

DisplayLayout Square(const Screen& s, int32_t side, const char* why) {
  if (s.w < side || s.h < side) return Refuse(why);
  return Plain(uint32_t(side), uint32_t(side), 0, s.w);
}

DisplayLayout LayoutP(const Screen& s) {
  return Square(s, 320, "mode P needs a screen of at least 320 x 320");
}
DisplayLayout LayoutS(const Screen& s) {
  return Square(s, 320, "mode S needs a screen of at least 320 x 320");
}
DisplayLayout Layout6(const Screen& s) {
  return Square(s, 160, "mode 6 needs a screen of at least 160 x 160");
}

struct ModeEntry {
  char letter;
  DisplayLayout (*layout)(const Screen&);
  uint32_t defaultWidth, defaultHeight;
};

const ModeEntry kModes[] = {
    {'P', LayoutP, 320, 320}, {'H', LayoutH, 480, 320}, {'L', LayoutL, 480, 320},
    {'Q', LayoutQ, 320, 480}, {'6', Layout6, 160, 160}, {'S', LayoutS, 320, 320},
};

const ModeEntry* FindMode(char mode) {
  for (const ModeEntry& entry : kModes) {
    if (entry.letter == mode) return &entry;
  }
  return nullptr;
}

}  // namespace

DisplayLayout LayoutDisplay(char mode, uint32_t width, uint32_t height, bool rotated) {
  const ModeEntry* entry = FindMode(mode);
  if (entry == nullptr) return Refuse("the display mode is one of P, H, L, Q, 6 and S");
  if (width == 0 || height == 0 || width > 4096 || height > 4096) {
    return Refuse("the screen is 1 to 4096 pixels each way");
  }
  DisplayLayout layout = entry->layout(Screen{int32_t(width), int32_t(height), rotated});
  // The flag also swaps the module's direction keys, so it is only offered
  // where it chooses which way the picture turns.
  if (layout.error == nullptr && rotated && layout.turn == Turn::kNone) {
    return Refuse("the rotation flag needs mode L or H on a 320 x 480 screen");
  }
  return layout;
}

void DefaultScreen(char mode, uint32_t* width, uint32_t* height) {
  const ModeEntry* entry = FindMode(mode);
  *width = entry ? entry->defaultWidth : 320;
  *height = entry ? entry->defaultHeight : 320;
}

std::vector<uint16_t> LogicalPicture(const uint16_t* fb, size_t fbPixels,
                                     const DisplayLayout& layout) {
  std::vector<uint16_t> picture(size_t(layout.pictureWidth) * layout.pictureHeight, 0);
  for (uint32_t y = 0; y < layout.pictureHeight; ++y) {
    for (uint32_t x = 0; x < layout.pictureWidth; ++x) {
      const int64_t i = PicturePixel(layout, x, y);
      if (i >= 0 && uint64_t(i) < fbPixels) picture[size_t(y) * layout.pictureWidth + x] = fb[i];
    }
  }
  return picture;
}

}  // namespace host
