// The words forms and screens speak: the event codes a screen gives a form
// (UiEvent), the result codes that come back (UiResult), and the packing of
// a pen point into an event's param. A param is pointer-sized: event 256
// carries a variable reference. A command comes back through a command slot
// (const char**): the form empties it to "" before each event and a
// control points it at its own command text, which stays valid until that
// text is replaced or the form is deleted.
#pragma once

#include <cstdint>

enum UiEvent : int {
  kUiKey = 1,          // param: the key code (screens send it on release)
  kUiCanFocus = 2,     // may this control take the focus? 4 = yes
  kUiFocusLost = 3,
  kUiTap = 4,          // param: UiPoint, in target-layer coordinates
  kUiPenMove = 5,      // pressed or moved: the focus follows the pen
  kUiDropFocus = 6,
  kUiVarChanged = 256, // param: the variable's reference (int32_t*)
};

enum UiResult : int {
  kUiNotHandled = 1,
  kUiCommand = 3,       // the command text is in the slot
  kUiHandled = 4,       // redraw the form
  kUiOptionImage = 5,   // a SELECTION's option image is in the slot (pages turn it into 4)
  kUiFocusMoved = 6,    // redraw the form
};

// Key codes a form understands.
enum UiKey : int {
  kUiKeyLeft = 0,
  kUiKeyRight = 1,
  kUiKeyUp = 2,
  kUiKeyDown = 3,
  kUiKeySelect = 6,
  kUiKeyHotkeyA = 8,
  kUiKeyHotkeyB = 9,
};

enum UiAlign : int32_t {
  kUiAlignLeft = 1,
  kUiAlignCentre = 2,
  kUiAlignRight = 3,
  kUiAlignJustify = 4,
};

enum UiControlKind : int32_t {
  kUiKindSelect = 0,  // SELECTION and SELECTLINE
  kUiKindBitmap = 1,  // BITMAP and RULER
  kUiKindButton = 2,
  kUiKindCheck = 3,
  kUiKindEmpty = 4,
  kUiKindText = 6,
  kUiKindSlider = 7,
};

// x in the low 16 bits, y in the high 16 bits. Each coordinate keeps only
// its own 16 bits, so a negative x cannot spill into y (it reads as a large
// x that lies in no box).
inline intptr_t UiPoint(int32_t x, int32_t y) {
  return intptr_t((uint32_t(x) & 0xFFFFu) | ((uint32_t(y) & 0xFFFFu) << 16));
}
inline uint32_t UiPointX(intptr_t point) { return uint32_t(point) & 0xFFFFu; }
inline uint32_t UiPointY(intptr_t point) { return (uint32_t(point) >> 16) & 0xFFFFu; }
