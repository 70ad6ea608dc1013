#include "gfx/display_mode.h"

// Each letter has a handler; any letter without one follows 'H', the mode
// that fits a 320 x 320 picture onto whatever screen the launcher has.

namespace {

constexpr int32_t kWide = 480;    // the wide side of the handheld's big screens
constexpr int32_t kSquare = 320;  // the classic picture
constexpr int32_t kSmall = 160;   // the low-resolution picture
constexpr int32_t kBarRows = 80;  // rows above and below a 320-high picture on 480

bool Holds(const LauncherScreen& s, int32_t w, int32_t h) { return s.width >= w && s.height >= h; }

DisplayMode Place(int32_t w, int32_t h, int32_t xStep, int32_t yStep, int64_t start) {
  DisplayMode m;
  m.supported = true;
  m.width = w;
  m.height = h;
  m.xStep = xStep;
  m.yStep = yStep;
  m.start = start;
  return m;
}

// The picture as the launcher's rows lie, from the first pixel.
DisplayMode Upright(const LauncherScreen& s, int32_t w, int32_t h) {
  if (!Holds(s, w, h)) return DisplayMode{};
  return Place(w, h, s.xStep, s.yStep, 0);
}

// A portrait screen held sideways. Rotation 0: picture x runs down the
// screen, y leftwards from column (firstColumn); otherwise x runs up from
// row (lastRow) and y rightwards.
DisplayMode Sideways(const LauncherScreen& s, int32_t w, int32_t h, int32_t firstRow,
                     int32_t firstColumn, int32_t lastRow) {
  if (s.rotation == 0) {
    return Place(w, h, s.yStep, -s.xStep,
                 int64_t(firstRow) * s.yStep + int64_t(firstColumn) * s.xStep);
  }
  return Place(w, h, -s.yStep, s.xStep, int64_t(lastRow) * s.yStep);
}

DisplayMode ModeL(const LauncherScreen& s) {
  // A direct 480-wide display: its own row length, whatever steps it reports.
  if (s.width == kWide) return s.height >= 1 ? Place(kWide, s.height, 2, 2 * kWide, 0) : DisplayMode{};
  if (s.height != kWide || s.width < 1) return DisplayMode{};
  return Sideways(s, kWide, s.width, 0, s.width - 1, s.height - 1);
}

DisplayMode ModeQ(const LauncherScreen& s) {
  if (s.height < 1) return DisplayMode{};
  return Upright(s, kSquare, s.height);
}
DisplayMode ModeP(const LauncherScreen& s) { return Upright(s, kSquare, kSquare); }
DisplayMode Mode6(const LauncherScreen& s) { return Upright(s, kSmall, kSmall); }

DisplayMode ModeS(const LauncherScreen& s) {
  DisplayMode m = Upright(s, kSquare, kSquare);
  if (m.supported) m.screenHeight = kSquare;
  return m;
}

DisplayMode ModeH(const LauncherScreen& s) {
  if (s.height == kWide) {
    if (s.width < kSquare) return DisplayMode{};
    DisplayMode m = Sideways(s, kSquare, kSquare, kBarRows, kSquare - 1, kBarRows + kSquare - 1);
    if (s.letter == 'H' && s.yStep > 0) m.barRowBytes = s.yStep;
    return m;
  }
  if (s.height == kSquare && s.width == kWide) {
    // Centred between two 80-pixel margins, in rows of the screen's width.
    return Place(kSquare, kSquare, s.xStep, 2 * kWide, 2 * ((kWide - kSquare) / 2));
  }
  if (s.height == kSquare) return Upright(s, kSquare, kSquare);
  if (s.height == kSmall) return Upright(s, kSmall, kSmall);
  return DisplayMode{};
}

struct ModeRow {
  char letter;
  DisplayMode (*place)(const LauncherScreen&);
};

constexpr ModeRow kModes[] = {
    {'L', ModeL}, {'Q', ModeQ}, {'P', ModeP}, {'6', Mode6}, {'S', ModeS},
};

}  // namespace

DisplayMode ChooseDisplayMode(const LauncherScreen& screen) {
  DisplayMode (*place)(const LauncherScreen&) = ModeH;
  for (const ModeRow& row : kModes) {
    if (row.letter == screen.letter) place = row.place;
  }
  DisplayMode m = place(screen);
  if (m.screenHeight == 0) m.screenHeight = screen.height;
  // The error screen and the debug text write unrotated rows: on a 480-wide
  // screen they are 480 pixels long whichever mode runs.
  m.debugRowWidth = screen.width == kWide ? kWide : kSquare;
  return m;
}
