/*
 * Paints a failure screen and stops the program. FatalError, FailedToOpenFile and
 * PureVirtualCalled all end in CriticalError, which draws first because the halt hook may not
 * return, then passes the same code and messages to the launcher.
 */
#include "engine/critical_error.h"

#include <cstdio>

#include "engine/debug_text.h"
#include "engine/launcher.h"

// Set by the build (engine/CMakeLists.txt); no silent default here.
#ifndef VARNOLT_SUPPORT_CONTACT
#error "VARNOLT_SUPPORT_CONTACT is set by the build"
#endif

namespace {

constexpr int kFillRows = 113;      // the grey panel
constexpr int kRuleRows = 3;        // the white rule under it
constexpr uint16_t kFillPixel = 0x3333;
constexpr uint16_t kRulePixel = 0xFFFF;
constexpr int kTextX = 4;

// Needs no clipping of its own, since Put drops pixels outside the buffer.
void FillRows(const DebugCanvas& canvas, int firstRow, int rows, uint16_t pixel) {
  for (int y = firstRow; y < firstRow + rows; ++y) {
    for (int x = 0; x < canvas.width; ++x) canvas.Put(x, y, pixel);
  }
}

void DrawScreen(int code, const char* message1, const char* message2) {
  const DebugCanvas canvas = DebugCanvas::Current();
  FillRows(canvas, 0, kFillRows, kFillPixel);
  FillRows(canvas, kFillRows, kRuleRows, kRulePixel);
  DebugPrintAt(kTextX, 4, "Varnolt:QAL PalmOS Extender v2.0");
  DebugPrintAt(kTextX, 16, "Critical error.");
  // A long message wraps to a row 12 pixels lower, so this one can use rows 28 and 40 before m2
  // starts at 52.
  if (message1 != nullptr) DebugPrintAt(kTextX, 28, "msg:%s", message1);
  if (message2 != nullptr) DebugPrintAt(kTextX, 52, "m2:%s", message2);
  DebugPrintAt(kTextX, 76, "Error code: #%d", code);
  DebugPrintAt(kTextX, 88, "Please contact Tessarn support at:");
  DebugPrintAt(kTextX, 100, "%s . Press reset!", SupportContact());
}

}  // namespace

const char* SupportContact() { return VARNOLT_SUPPORT_CONTACT; }

void CriticalError(int code, const char* message1, const char* message2) {
  DrawScreen(code, message1, message2);
  const HaltArgs args{code, message1, message2};
  CallLauncher(kSelectorHalt, &args, sizeof args);
  // A launcher without a halt hook returns: the screen stays until reset.
  for (;;) {
  }
}

void FatalError(const char* message) { CriticalError(kErrorFatal, message, nullptr); }

void FailedToOpenFile(const char* name) {
  char text[320];
  // snprintf cuts an overlong text to 319 characters and its NUL, so a very long name loses the
  // closing line.
  snprintf(text, sizeof text, "Failed to open file:\n%s\nexiting application.",
           name != nullptr ? name : "");
  FatalError(text);
}

void PureVirtualCalled() { FatalError("Pure virtual method called"); }

// The C++ runtime calls this unmangled symbol when a pure virtual slot is reached.
extern "C" void __cxa_pure_virtual() { PureVirtualCalled(); }
