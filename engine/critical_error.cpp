#include "engine/critical_error.h"

#include <cstdio>

#include "engine/launcher.h"

// The screen itself is drawn by the debug-text routines; until they exist
// the launcher's halt hook reports the code and both lines.
void CriticalError(int code, const char* message1, const char* message2) {
  const HaltArgs args{code, message1, message2};
  CallLauncher(kSelectorHalt, &args, sizeof args);
  for (;;) {
  }
}

void FatalError(const char* message) { CriticalError(1, message, nullptr); }

void FailedToOpenFile(const char* name) {
  char text[320];
  snprintf(text, sizeof text, "Failed to open file:\n%s\nexiting application.", name);
  FatalError(text);
}

void PureVirtualCalled() { FatalError("Pure virtual method called"); }

extern "C" void __cxa_pure_virtual() { PureVirtualCalled(); }
