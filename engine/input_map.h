// The launcher's pen and key events in the picture's terms: pen kinds, key
// indices after the display-orientation remap, the held-key mask bits, and
// the mapping of frame-buffer pen points onto the surface. Pure functions
// over the display facts, plus the two that read them from EngineGlobals.
#pragma once

#include <cstdint>

enum PenKind : int32_t {
  kPenNone = -1,  // a launcher subtype that delivers nothing
  kPenMove = 3,
  kPenDown = 4,
  kPenUp = 5,
};

enum KeyIndex : int32_t {
  kKeyNone = -1,  // a launcher code that delivers nothing
  kKeyLeft = 0,
  kKeyRight = 1,
  kKeyUp = 2,
  kKeyDown = 3,
  kKeySelect = 6,
  kKeyHotkey1 = 8,
  kKeyHotkey2 = 9,
  kKeyHotkey3 = 10,
  kKeyBack = 11,
};

// What the remaps depend on: the display-mode letter, the rotation flag,
// the frame buffer's size and the surface's size, in pixels.
struct DisplayFacts {
  char letter;
  uint32_t rotated;
  int32_t fbWidth;
  int32_t fbHeight;
  int32_t surfaceWidth;
  int32_t surfaceHeight;
};

struct PenPoint {
  int32_t x;
  int32_t y;
};

PenKind PenKindFor(uint32_t launcherSubtype);
KeyIndex KeyIndexFor(uint32_t launcherCode, const DisplayFacts& display);
// The held-key mask bit of a key index; 0 for indices without one.
uint32_t KeyBit(int32_t keyIndex);
// The surface point under a launcher pen point, clamped to the surface.
PenPoint MapPenPoint(const DisplayFacts& display, int32_t x, int32_t y);

// The facts of the running launcher (EngineGlobals) and surface (may be null).
class VTPALMSURFACE;
DisplayFacts CurrentDisplay(const VTPALMSURFACE* surface);
PenPoint MapPenPoint(int32_t x, int32_t y);
