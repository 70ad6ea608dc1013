// The end of the program after an unrecoverable failure: a fixed screen in
// the launcher's frame buffer (a grey panel with the title, the code, both
// message lines and the support address, drawn with the debug font), then
// control goes to the launcher's halt hook. Never returns. Either message
// may be null.
#pragma once

enum CriticalErrorCode : int {
  kErrorFatal = 1,          // FatalError: a fatal message
  kErrorOutOfMemory = 2,    // the heap is exhausted
  kErrorFileSystem = 3,     // the file pool or an archive refused
  kErrorSoundStart = 77,    // the sound kit did not start
  kErrorDisplayMode = 9001, // a display mode without a layout
};

[[noreturn]] void CriticalError(int code, const char* message1, const char* message2);
[[noreturn]] void FatalError(const char* message);
// "Failed to open file:\n%s\nexiting application."
[[noreturn]] void FailedToOpenFile(const char* name);
[[noreturn]] void PureVirtualCalled();

// Where the screen sends the player for help: the build's
// VARNOLT_SUPPORT_CONTACT setting.
const char* SupportContact();
