/*
 * Turns launcher event codes and pen positions into key indices and surface points. Unknown
 * subtypes and codes become kPenNone or kKeyNone. Key and pen mapping both depend on a
 * DisplayFacts value; the two-argument MapPenPoint builds one from the launcher globals and the
 * current app's surface, so LauncherBind must have run before it.
 */
#include "engine/input_map.h"

#include "engine/application.h"
#include "engine/launcher.h"
#include "gfx/vt_palm_surface.h"

namespace {
// Key indices by launcher code 1..10 for the three orientations: the
// landscape picture held unrotated, the same with the rotation flag, and
// every portrait picture.
constexpr int kOrientations = 3;
constexpr KeyIndex kKeyTable[10][kOrientations] = {
    {kKeyLeft, kKeyRight, kKeyUp},                   // 1
    {kKeyRight, kKeyLeft, kKeyDown},                 // 2
    {kKeyDown, kKeyUp, kKeyLeft},                    // 3
    {kKeyUp, kKeyDown, kKeyRight},                   // 4
    {kKeySelect, kKeySelect, kKeySelect},            // 5
    {kKeyNone, kKeyNone, kKeyNone},                  // 6 has no key
    {kKeyHotkey1, kKeyHotkey1, kKeyHotkey1},         // 7
    {kKeyHotkey2, kKeyHotkey2, kKeyHotkey2},         // 8
    {kKeyHotkey3, kKeyHotkey3, kKeyHotkey3},         // 9
    {kKeyBack, kKeyBack, kKeyBack},                  // 10
};

int OrientationOf(const DisplayFacts& d) {
  // Letter H is landscape only with a 480-high frame buffer; launcher code 1 then means left, or
  // right when rotated, but up in portrait.
  const bool landscape = d.letter == 'L' || (d.letter == 'H' && d.fbHeight == 480);
  if (!landscape) return 2;
  return d.rotated ? 1 : 0;
}

int32_t Clamp(int32_t v, int32_t size) {
  // Without a surface CurrentDisplay reports size 0, and the coordinate passes unclamped instead
  // of becoming -1.
  if (size <= 0) return v;
  return v < 0 ? 0 : (v >= size ? size - 1 : v);
}

// The inverse of the surface's mapping onto the frame buffer.
PenPoint UnrotatedPoint(const DisplayFacts& d, int32_t x, int32_t y) {
  if (d.letter == 'H' && d.fbWidth == 480) return {x - 80, y};
  // The two cases are half a turn apart: pen (10, 100) gives (299, 10) rotated and (20, 309)
  // otherwise. A y below 80 lands outside 0 to 319 until MapPenPoint clamps it.
  if (d.letter == 'H' && d.fbHeight == 480) return d.rotated ? PenPoint{399 - y, x} : PenPoint{y - 80, 319 - x};
  if (d.letter == 'L' && d.fbWidth == 320) return d.rotated ? PenPoint{479 - y, x} : PenPoint{y, 319 - x};
  return {x, y};
}
}  // namespace

PenKind PenKindFor(uint32_t subtype) {
  switch (subtype) {
    case kPenSubtypeDown: return kPenDown;
    case kPenSubtypeUp: return kPenUp;
    case kPenSubtypeMove: return kPenMove;
    default: return kPenNone;
  }
}

KeyIndex KeyIndexFor(uint32_t code, const DisplayFacts& display) {
  if (code < 1 || code > 10) return kKeyNone;
  return kKeyTable[code - 1][OrientationOf(display)];
}

uint32_t KeyBit(int32_t keyIndex) {
  if (keyIndex >= 0 && keyIndex <= 19) return 1u << keyIndex;
  if (keyIndex == 21) return 1u << 21;
  // Indices 24 to 29 take bits 22 to 27, clear of bit 21; 20, 22, 23 and kKeyNone get 0.
  if (keyIndex >= 24 && keyIndex <= 29) return 1u << (keyIndex - 2);
  return 0;
}

PenPoint MapPenPoint(const DisplayFacts& display, int32_t x, int32_t y) {
  const PenPoint p = UnrotatedPoint(display, x, y);
  return {Clamp(p.x, display.surfaceWidth), Clamp(p.y, display.surfaceHeight)};
}

DisplayFacts CurrentDisplay(const VTPALMSURFACE* surface) {
  DisplayFacts d;
  d.letter = DisplayModeLetter();
  d.rotated = GlobalU32(eg::kRotation);
  d.fbWidth = GlobalI32(eg::kScreenWidth);
  d.fbHeight = GlobalI32(eg::kScreenHeight);
  d.surfaceWidth = surface ? surface->Width() : 0;
  d.surfaceHeight = surface ? surface->Height() : 0;
  return d;
}

PenPoint MapPenPoint(int32_t x, int32_t y) {
  return MapPenPoint(CurrentDisplay(gCurrentApp ? gCurrentApp->Surface() : nullptr), x, y);
}
